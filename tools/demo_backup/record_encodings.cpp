/*
 * Builds the byte forms in which message and note texts are stored. AttributedBody places the
 * class name, type header and a length-prefixed text between the fixed ArchiveHead and
 * ArchiveTail. NoteData nests the text in protobuf messages built from the varint and field
 * helpers, then gzips the result. The head and tail are built once, as function statics, and
 * returned by reference.
 */
#include "record_encodings.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Lengths under 0x80 take one byte. Lengths up to 0xffff take a 0x81 marker and two little-endian
// bytes; larger ones take 0x82 and four bytes. For example, 300 gives 81 2C 01.
std::string LengthBytes(std::size_t length)
{
    if (length < 0x80)
        return std::string(1, static_cast<char>(length));
    if (length <= 0xffff)
        return std::string{'\x81', static_cast<char>(length & 0xff), static_cast<char>(length >> 8)};
    return std::string{'\x82', static_cast<char>(length & 0xff), static_cast<char>((length >> 8) & 0xff),
                       static_cast<char>((length >> 16) & 0xff), static_cast<char>(length >> 24)};
}

} // namespace

// The byte pieces are built with explicit lengths because some of them contain zero bytes, which
// would cut a plain literal short.
const std::string& RecordEncodings::ArchiveHead()
{
    // The signature, the system's version, NSAttributedString and NSObject.
    static const std::string head = std::string("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40\x84\x84\x84\x12",
                                                17) +
                                    "NSAttributedString" + std::string("\x00\x84\x84\x08", 4) + "NSObject" +
                                    std::string("\x00\x85\x92\x84\x84\x84", 6);
    return head;
}

const std::string& RecordEncodings::ArchiveTail()
{
    // The attribute runs and their dictionary.
    static const std::string tail = std::string("\x86\x84\x02iI\x01\x05\x92\x84\x84\x84\x0c", 12) +
                                    "NSDictionary" + std::string("\x00\x94\x84\x01i\x01\x92\x84\x96\x96\x1d", 11) +
                                    "__kIMMessagePartAttributeName";
    return tail;
}

std::string RecordEncodings::AttributedBody(const std::string& text, const std::string& className,
                                            const std::string& typeHeader)
{
    // A single byte holds the class name's length, while the text's length goes through
    // LengthBytes.
    return ArchiveHead() + static_cast<char>(className.size()) + className + typeHeader +
           LengthBytes(text.size()) + text + ArchiveTail();
}

std::string RecordEncodings::NoteProtobuf(const std::string& text)
{
    // The note keeps its text with a run of formatting after it, and the
    // document a version before it.
    const std::string note = BytesField(2, text) + BytesField(5, VarintField(1, text.size()) + VarintField(2, 1));
    // The document wraps the note as field 3, after field 2 set to 0, and the outer message puts
    // field 1 set to 0 before the document. For "hi", the note part is 12 02 68 69 2A 04 08 02 10
    // 01.
    const std::string document = VarintField(2, 0) + BytesField(3, note);
    return VarintField(1, 0) + BytesField(2, document);
}

std::string RecordEncodings::NoteData(const std::string& text)
{
    return Gzip(NoteProtobuf(text));
}

// Each byte carries seven bits, lowest first, with the top bit set on every byte except the last;
// 300 gives AC 02.
std::string RecordEncodings::Varint(std::uint64_t value)
{
    std::string bytes;
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    bytes += static_cast<char>(value);
    return bytes;
}

// The key is the field number shifted left three bits, with the wire type in the low bits; field 2
// with wire type 2 gives 0x12.
std::string RecordEncodings::Key(std::uint32_t number, int wireType)
{
    return Varint(std::uint64_t(number) << 3 | static_cast<unsigned>(wireType));
}

std::string RecordEncodings::VarintField(std::uint32_t number, std::uint64_t value)
{
    return Key(number, 0) + Varint(value);
}

std::string RecordEncodings::BytesField(std::uint32_t number, const std::string& value)
{
    return Key(number, 2) + Varint(value.size()) + value;
}

std::string RecordEncodings::Gzip(const std::string& data)
{
    z_stream stream{};
    // Passing 16 + MAX_WBITS asks zlib for a gzip header and trailer instead of a zlib one. A
    // failed init ends the program.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::fprintf(stderr, "demo_backup: zlib failed\n");
        std::exit(1);
    }
    // deflateBound gives the most bytes the output can take, so one Z_FINISH call has room for all
    // of it. The string is then cut to total_out.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
