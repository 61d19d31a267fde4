/*
 * Builds media files byte by byte. It makes a silent MP3 with an ID3v2.4 tag, MPEG-4 and QuickTime
 * shells padded to a chosen size by their mdat box, and a one-page PDF with an exact
 * cross-reference table. It also makes an EPUB package. Every file goes out through WriteFile,
 * which creates missing parent folders. Epub builds the package in a scratch folder, stamps fixed
 * times on it, packs it with PackFolder and deletes the scratch folder again.
 */
#include "media_writer.h"

#include "devicekit/devicekit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Seven bits per byte, most significant first, with the top bit always clear: 300 becomes 00 00 02
// 2C. Bits above the 28th are lost.
std::string SyncSafe(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0x7f);
        value >>= 7;
    }
    return bytes;
}

std::string BigEndian32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
        value >>= 8;
    }
    return bytes;
}

// An ID3v2.4 frame: a 4-character id, the syncsafe body size, two zero flag bytes, then the body.
// The size counts the encoding byte, so "Song" gives 5.
std::string Id3TextFrame(const char* id, const std::string& text)
{
    const std::string body = std::string(1, '\x03') + text; // encoding 3: UTF-8
    return std::string(id, 4) + SyncSafe(static_cast<std::uint32_t>(body.size())) + std::string(2, '\0') + body;
}

// Covers text inside elements and double-quoted attributes. Apostrophes pass through unchanged.
std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Gives every entry of a tree the same modification time (2024-01-01), so
// an archive packed from it is the same on every run.
bool SetFixedTimes(const std::string& folder)
{
    const timespec times[2] = {{1704067200, 0}, {1704067200, 0}};
    // The folder itself is stamped following links. Entries use AT_SYMLINK_NOFOLLOW, so a link
    // gets the time rather than its target.
    bool ok = utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        ok = utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 && ok;
    return ok && !error;
}

} // namespace

bool MediaWriter::WriteFile(const std::string& path, const std::string& bytes)
{
    // This overload of create_directories throws std::filesystem::filesystem_error instead of
    // returning false when it cannot make the folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool MediaWriter::Mp3(const std::string& path, double seconds, const std::string& title, const std::string& artist,
                      const std::string& album, const std::string& genre)
{
    const std::string frames = Id3TextFrame("TIT2", title) + Id3TextFrame("TPE1", artist) +
                               Id3TextFrame("TALB", album) + Id3TextFrame("TCON", genre);
    // Tag header: "ID3", version 4.0, no flags, then the syncsafe size of the frames, which
    // excludes these 10 bytes.
    std::string file = std::string("ID3\x04\x00\x00", 6) + SyncSafe(static_cast<std::uint32_t>(frames.size())) +
                       frames;
    // 128 kbit/s, 44.1 kHz, joint stereo: 417 or 418 bytes per 1152 samples.
    // All-zero side information decodes as silence.
    const long frameCount = static_cast<long>(seconds * 44100.0 / 1152.0);
    long remainder = 0;
    for (long i = 0; i < frameCount; ++i) {
        // Frames are 18432000 / 44100 = 417 bytes with 42300 left over. That remainder
        // accumulates, and each time it reaches 44100 the frame gets one padding byte, whose flag
        // is set in the third header byte. So the first frame is 417 bytes and the next two are
        // 418.
        remainder += 144 * 128000 % 44100;
        const bool padding = remainder >= 44100;
        if (padding)
            remainder -= 44100;
        std::string frame(static_cast<size_t>(144 * 128000 / 44100 + (padding ? 1 : 0)), '\0');
        frame[0] = '\xff';
        frame[1] = '\xfb';
        frame[2] = static_cast<char>(0x90 | (padding ? 0x02 : 0x00));
        frame[3] = '\x44';
        file += frame;
    }
    return WriteFile(path, file);
}

bool MediaWriter::Mpeg4(const std::string& path, const char brand[4], std::uint64_t totalBytes)
{
    const std::string brandText(brand, 4);
    // Major brand, minor version 0, then the brand and "isom" as compatible brands. With its
    // 4-byte size the box is 24 bytes.
    std::string ftyp = "ftyp" + brandText + BigEndian32(0) + brandText + "isom";
    ftyp = BigEndian32(static_cast<std::uint32_t>(ftyp.size() + 4)) + ftyp;
    // The mdat size includes its 8-byte header, so 614400 gives a 614376-byte mdat and a file of
    // exactly totalBytes. At 32 or less the file is just ftyp and an empty mdat.
    const std::uint64_t mdatBytes = totalBytes > ftyp.size() + 8 ? totalBytes - ftyp.size() : 8;
    std::string file = ftyp + BigEndian32(static_cast<std::uint32_t>(mdatBytes)) + "mdat";
    file.resize(ftyp.size() + mdatBytes, '\0');
    return WriteFile(path, file);
}

bool MediaWriter::QuickTimeMovie(const std::string& path, std::int64_t createdUtc, int seconds,
                                 std::uint64_t totalBytes)
{
    constexpr std::uint32_t kScale = 600;
    // The size counts the 8 header bytes, and type must be four characters.
    const auto box = [](const char* type, const std::string& content) {
        return BigEndian32(static_cast<std::uint32_t>(content.size() + 8)) + type + content;
    };
    // Version 0: times from 1904, the scale, the duration, then the rate,
    // volume, matrix and next track id a movie header always holds.
    const std::uint32_t created = static_cast<std::uint32_t>(createdUtc + 2'082'844'800);
    // Duration is in units of 600 per second, so 10 seconds is 6000. Rate and volume are 1.0 in
    // fixed point.
    std::string mvhd = std::string(4, '\0') + BigEndian32(created) + BigEndian32(created) + BigEndian32(kScale) +
                       BigEndian32(static_cast<std::uint32_t>(seconds) * kScale) + BigEndian32(0x00010000) +
                       std::string("\x01\x00", 2) + std::string(10, '\0');
    const std::uint32_t matrix[] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (std::uint32_t value : matrix)
        mvhd += BigEndian32(value);
    // The header content totals 100 bytes, so the head (ftyp 20, moov 116) is 136 bytes.
    mvhd += std::string(24, '\0') + BigEndian32(2);
    const std::string head = box("ftyp", "qt  " + BigEndian32(0) + "qt  ") + box("moov", box("mvhd", mvhd));
    const std::uint64_t mdatBytes = totalBytes > head.size() + 8 ? totalBytes - head.size() : 8;
    std::string file = head + BigEndian32(static_cast<std::uint32_t>(mdatBytes)) + "mdat";
    file.resize(head.size() + mdatBytes, '\0');
    return WriteFile(path, file);
}

bool MediaWriter::Pdf(const std::string& path, const std::string& title, const std::string& author)
{
    // Backslash-escapes the characters that would end or break a PDF literal string.
    auto pdfText = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    };
    const std::string content = "BT /F1 28 Tf 72 700 Td (" + pdfText(title) + ") Tj 0 -40 Td /F1 16 Tf (" +
                                pdfText(author) + ") Tj ET";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Title (" + pdfText(title) + ") /Author (" + pdfText(author) + ") >>",
    };
    std::string file = "%PDF-1.4\n";
    // Seven entries: the free entry 0 and objects 1 to 6. Each entry is exactly 20 bytes, as the
    // line format guarantees.
    std::string xref = "xref\n0 7\n0000000000 65535 f \n";
    int number = 1;
    for (const std::string& object : objects) {
        char offset[32];
        // The offset is taken before the object is appended, so it points at that object's "N 0
        // obj" line.
        std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", file.size());
        xref += offset;
        file += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const size_t xrefOffset = file.size();
    file += xref + "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xrefOffset) +
            "\n%%EOF\n";
    return WriteFile(path, file);
}

bool MediaWriter::EpubFolder(const std::string& folder, const EpubBook& book)
{
    bool ok = WriteFile(folder + "/mimetype", "application/epub+zip");
    // The && chain stops writing further files after the first failure.
    ok = ok && WriteFile(folder + "/META-INF/container.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                         "  <rootfiles>\n"
                         "    <rootfile full-path=\"OEBPS/content.opf\"\n"
                         "              media-type=\"application/oebps-package+xml\"/>\n"
                         "  </rootfiles>\n"
                         "</container>\n");
    std::string manifest = "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
                           "properties=\"nav\"/>\n";
    std::string spine;
    std::string navItems;
    for (size_t i = 0; i < book.chapters.size(); ++i) {
        const std::string id = "chapter" + std::to_string(i + 1);
        manifest += "    <item id=\"" + id + "\" href=\"" + id +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"" + id + "\"/>\n";
        navItems += "      <li><a href=\"" + id + ".xhtml\">Chapter " + std::to_string(i + 1) + "</a></li>\n";
        // book.language is inserted unescaped, while chapter text is escaped.
        ok = ok && WriteFile(folder + "/OEBPS/" + id + ".xhtml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" +
                                 book.language +
                                 "\">\n"
                                 "<head><title>Chapter " +
                                 std::to_string(i + 1) +
                                 "</title></head>\n"
                                 "<body><h1>Chapter " +
                                 std::to_string(i + 1) + "</h1>\n<p>" + XmlEscaped(book.chapters[i]) +
                                 "</p></body>\n</html>\n");
    }
    ok = ok &&
         WriteFile(folder + "/OEBPS/nav.xhtml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
                   "<head><title>Contents</title></head>\n<body>\n  <nav epub:type=\"toc\">\n    <ol>\n" +
                       navItems + "    </ol>\n  </nav>\n</body>\n</html>\n");
    ok = ok &&
         WriteFile(folder + "/OEBPS/content.opf",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">\n"
                   "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                   "    <dc:identifier id=\"id\">urn:corvane:demo:" +
                       XmlEscaped(book.title) +
                       "</dc:identifier>\n"
                       "    <dc:title>" +
                       XmlEscaped(book.title) +
                       "</dc:title>\n"
                       "    <dc:creator>" +
                       XmlEscaped(book.author) +
                       "</dc:creator>\n"
                       "    <dc:language>" +
                       book.language +
                       "</dc:language>\n"
                       "    <meta property=\"dcterms:modified\">2024-01-01T00:00:00Z</meta>\n"
                       "  </metadata>\n  <manifest>\n" +
                       manifest + "  </manifest>\n  <spine>\n" + spine + "  </spine>\n</package>\n");
    return ok;
}

bool MediaWriter::Epub(const std::string& path, const EpubBook& book)
{
    const std::string folder = path + ".unpacked";
    std::error_code ignored;
    // Clearing first keeps files from an earlier run out of the archive. The folder is removed
    // again whatever the outcome.
    std::filesystem::remove_all(folder, ignored);
    bool ok = EpubFolder(folder, book) && SetFixedTimes(folder) && PackFolder(folder.c_str(), path.c_str()) == 0;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}
