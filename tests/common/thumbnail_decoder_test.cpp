// The thumbnail decoders on a camera's pictures and films: the kind told by
// the first bytes, JPEGs turned upright and their Exif previews, HEIC with
// and without an embedded thumbnail (made by heif-enc at build time), MOV and
// MP4 films (made by ffmpeg), and damaged files of each kind.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/heif_thumbnail.h"
#include "common/jpeg_thumbnail.h"
#include "common/picture_format.h"
#include "common/thumbnail_decoder.h"
#include "support/exif_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// Fixture names are appended directly, hence the trailing slash.
const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

// Reads the whole fixture into memory. A file that cannot be opened gives empty bytes rather than
// an error here, which the size and format checks then catch.
Bytes ReadFixture(const std::string& name)
{
    std::ifstream in(kFixtures + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The check first keeps repeated calls from several tests from registering a second PNG handler.
// Loading card.png as a PNG needs it.
void AddPngHandler()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
}

// The size is 100, which is why every thumbnail below is expected at 100 by 100. The source cap is
// 64 << 20 = 67,108,864 bytes, and the budget is 50 million pixels.
ThumbnailLimits Limits()
{
    ThumbnailLimits limits;
    limits.size = 100;
    limits.maxSourceBytes = 64u << 20;
    limits.pixelBudget = 50'000'000;
    return limits;
}

// Colour names the quarters of EncodeQuarterJpeg: with orientation 1 the top left reads red, top
// right green, bottom left blue and bottom right white.
enum Colour { kRed, kGreen, kBlue, kWhite };

// The colour a pixel of the quarter picture is closest to.
Colour ColourAt(const wxImage& image, int x, int y)
{
    // Thresholds of 200 absorb JPEG error. White needs all three channels above 200; otherwise red
    // above 200 gives red, green above 200 gives green, and anything else, dark pixels included,
    // reads as blue.
    const int r = image.GetRed(x, y);
    const int g = image.GetGreen(x, y);
    const int b = image.GetBlue(x, y);
    if (r > 200 && g > 200 && b > 200)
        return kWhite;
    if (r > 200)
        return kRed;
    return g > 200 ? kGreen : kBlue;
}

} // namespace

TEST(SniffPictureFormat, TellsTheKindByTheFirstBytes)
{
    // Builds a 24-byte box: a big-endian size of 24, "ftyp", a 4-byte major brand, a zero minor
    // version, then 8 bytes holding two compatible brands. Exactly 8 bytes are copied, so literals
    // with embedded zeros keep them.
    const auto ftyp = [](const char* major, const char* compatible) {
        Bytes box = {0, 0, 0, 24, 'f', 't', 'y', 'p'};
        box.insert(box.end(), major, major + 4);
        box.insert(box.end(), {0, 0, 0, 0});
        box.insert(box.end(), compatible, compatible + 8);
        return box;
    };
    // The major brand decides when it is known. Otherwise a known compatible brand decides, and
    // "avif" with "miaf" matches neither kind. "text" has "ftyp" at offset 0 instead of 4, and FF
    // D8 alone is too short, so both are unknown.
    const struct {
        const char* name;
        Bytes bytes;
        PictureFormat format;
    } cases[] = {
        {"JPEG", EncodeJpeg(8, 8, false), PictureFormat::Jpeg},
        {"PNG", BlackPng(8, 8), PictureFormat::Png},
        {"heic", ftyp("heic", "mif1heic"), PictureFormat::Heif},
        {"heix", ftyp("heix", "mif1heix"), PictureFormat::Heif},
        {"mif1", ftyp("mif1", "heicmiaf"), PictureFormat::Heif},
        {"msf1", ftyp("msf1", "iso8hevc"), PictureFormat::Heif},
        {"QuickTime", ftyp("qt  ", "qt  \0\0\0\0"), PictureFormat::Video},
        {"isom", ftyp("isom", "iso2mp41"), PictureFormat::Video},
        {"mp4x", ftyp("mp4x", "\0\0\0\0\0\0\0\0"), PictureFormat::Video},
        {"M4V", ftyp("M4V ", "M4V mp42"), PictureFormat::Video},
        {"HEIF among the compatible brands", ftyp("abcd", "isommif1"), PictureFormat::Heif},
        {"video among the compatible brands", ftyp("abcd", "wxyzmp42"), PictureFormat::Video},
        {"unknown brands", ftyp("avif", "avifmiaf"), PictureFormat::Unknown},
        {"heif-enc", ReadFixture("card.heic"), PictureFormat::Heif},
        {"ffmpeg MOV", ReadFixture("clip.mov"), PictureFormat::Video},
        {"ffmpeg MP4", ReadFixture("clip.mp4"), PictureFormat::Video},
        {"cut signature", Bytes{0xFF, 0xD8}, PictureFormat::Unknown},
        {"text", Bytes{'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}, PictureFormat::Unknown},
        {"empty", Bytes{}, PictureFormat::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SniffPictureFormat(c.bytes.data(), c.bytes.size()), c.format) << c.name;
}

// A picture stored in the camera's orientation, with each Exif Orientation:
// the decoded picture has the size and the corners the eye expects.
TEST(DecodeJpegThumbnail, TurnsAndMirrorsThePictureUpright)
{
    // The stored picture is 400 by 300. Orientations 5 to 8 swap the sides to 300 by 400, and
    // orientation 0 behaves as 1. For example, orientation 6 turns the picture a quarter
    // clockwise: the new top row is the old left column read upwards, so blue sits top left and
    // red top right.
    const Bytes stored = EncodeQuarterJpeg(400, 300);
    const struct {
        int orientation;
        wxSize size;
        Colour topLeft, topRight;
    } cases[] = {
        {0, {400, 300}, kRed, kGreen},  {1, {400, 300}, kRed, kGreen},   {2, {400, 300}, kGreen, kRed},
        {3, {400, 300}, kWhite, kBlue}, {4, {400, 300}, kBlue, kWhite},  {5, {300, 400}, kRed, kBlue},
        {6, {300, 400}, kBlue, kRed},   {7, {300, 400}, kWhite, kGreen}, {8, {300, 400}, kGreen, kWhite},
    };
    JpegThumbnailRequest request;
    request.pixelBudget = 50'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        ExifBlock exif;
        exif.orientation = c.orientation;
        const Bytes jpeg = WithExif(stored, exif);
        wxImage picture;
        ASSERT_TRUE(DecodeJpegThumbnail(jpeg.data(), jpeg.size(), request, picture));
        EXPECT_EQ(picture.GetSize(), c.size);
        // Corners are sampled 5 pixels in from the edges, well inside each quarter.
        EXPECT_EQ(ColourAt(picture, 5, 5), c.topLeft);
        EXPECT_EQ(ColourAt(picture, picture.GetWidth() - 6, 5), c.topRight);
    }
}

// The stored picture is 1600 by 1200. A 160 by 120 preview is used, and with orientation 6 it is
// turned to 120 by 160. A 160 by 90 preview counts as too small, and a preview cut to 100 bytes
// does not decode; both fall back to the picture decoded at half, 800 by 600.
TEST(DecodeJpegThumbnail, UsesTheExifPreviewWhenItIsLargeEnough)
{
    const Bytes stored = EncodeQuarterJpeg(1600, 1200);
    Bytes broken = EncodeJpeg(160, 120, false);
    broken.resize(100);
    const struct {
        const char* name;
        Bytes preview;
        int orientation;
        bool used;
        wxSize size;
    } cases[] = {
        {"large enough", EncodeJpeg(160, 120, false), 1, true, {160, 120}},
        {"turned as the picture", EncodeJpeg(160, 120, false), 6, true, {120, 160}},
        {"too small: the picture at a half", EncodeJpeg(160, 90, false), 1, false, {800, 600}},
        {"does not decode", broken, 1, false, {800, 600}},
    };
    JpegThumbnailRequest request;
    request.pixelBudget = 50'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBlock exif;
        exif.orientation = c.orientation;
        exif.preview = c.preview;
        const Bytes jpeg = WithExif(stored, exif);
        wxImage picture;
        // It starts as the opposite of the expected answer, so the check passes only if the call
        // writes it.
        bool used = !c.used;
        ASSERT_TRUE(DecodeJpegThumbnail(jpeg.data(), jpeg.size(), request, picture, &used));
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(picture.GetSize(), c.size);
    }
}

// The budgets sit on either side of each image's pixel count. 320·240 − 1 is one pixel short of
// the primary, 64·48 exactly admits the thumbnail, and 64·48 − 1 admits neither.
TEST(DecodeHeifThumbnail, UsesTheEmbeddedThumbnailElseThePictureWithinTheBudget)
{
    AddPngHandler();
    const Bytes plain = ReadFixture("card.heic");
    const Bytes withThumbnail = ReadFixture("card-thumbnail.heic");
    const struct {
        const char* name;
        const Bytes* heif;
        std::uint64_t budget;
        bool decodes;
        bool embedded;
        wxSize size;
        // Cases that omit it try the embedded thumbnail first. With Primary the picture is tried
        // first, and the thumbnail is used when the picture is over the budget.
        HeifFirst first = HeifFirst::Embedded;
    } cases[] = {
        {"no thumbnail", &plain, 50'000'000, true, false, {320, 240}},
        {"embedded thumbnail", &withThumbnail, 50'000'000, true, true, {64, 48}},
        {"picture over the budget", &plain, 320 * 240 - 1, false, false, {}},
        {"only the thumbnail within", &withThumbnail, 64 * 48, true, true, {64, 48}},
        {"neither within", &withThumbnail, 64 * 48 - 1, false, false, {}},
        {"the picture first", &withThumbnail, 50'000'000, true, false, {320, 240}, HeifFirst::Primary},
        {"the picture first, only the thumbnail within",
         &withThumbnail,
         64 * 48,
         true,
         true,
         {64, 48},
         HeifFirst::Primary},
        {"the picture first, without a thumbnail",
         &plain,
         50'000'000,
         true,
         false,
         {320, 240},
         HeifFirst::Primary},
    };
    wxImage card;
    ASSERT_TRUE(card.LoadFile(wxString::FromUTF8(kFixtures + "card.png"), wxBITMAP_TYPE_PNG));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage picture;
        // Set to the opposite of the expectation so that only a write by the call can pass the
        // check.
        bool embedded = !c.embedded;
        EXPECT_EQ(DecodeHeifThumbnail(c.heif->data(), c.heif->size(), c.budget, picture, &embedded, c.first),
                  c.decodes);
        if (!c.decodes)
            continue;
        EXPECT_EQ(embedded, c.embedded);
        // ASSERT stops here on a size mismatch, before the loop reads pixels at the expected size.
        ASSERT_EQ(picture.GetSize(), c.size);
        // The pixels are the test card's (lossy, so only near), in RGB order.
        const wxImage expected = card.Scale(c.size.x, c.size.y, wxIMAGE_QUALITY_HIGH);
        long difference = 0;
        for (int y = 0; y < c.size.y; ++y)
            for (int x = 0; x < c.size.x; ++x)
                difference += std::abs(picture.GetRed(x, y) - expected.GetRed(x, y)) +
                              std::abs(picture.GetGreen(x, y) - expected.GetGreen(x, y)) +
                              std::abs(picture.GetBlue(x, y) - expected.GetBlue(x, y));
        // The mean absolute difference per channel against the scaled card, truncated by integer
        // division, must stay under 24 levels.
        EXPECT_LT(difference / (3 * c.size.x * c.size.y), 24);
    }
}

// Every kind through the one entry point the loaders call, named so that the
// name cannot have chosen the decoder; then each kind cut short and filled
// with noise after its signature.
TEST(DecodeThumbnailFile, DecodesEveryKindAndRefusesDamagedFiles)
{
    AddPngHandler();
    const std::string folder = MakeTempFolder("thumbnail-decoder");
    ExifBlock turned;
    turned.orientation = 6;
    const struct {
        const char* name;
        Bytes bytes;
        bool film;
    } pictures[] = {
        {"turned.jpeg-named.png", WithExif(EncodeQuarterJpeg(400, 300), turned), false},
        {"card.png", ReadFixture("card.png"), false},
        {"card.heic", ReadFixture("card.heic"), false},
        {"card-thumbnail.heic", ReadFixture("card-thumbnail.heic"), false},
        {"clip.mov", ReadFixture("clip.mov"), true},
        {"clip.mp4", ReadFixture("clip.mp4"), true},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 200u);
        // The ".bin" suffix keeps the extension from choosing the decoder, and the first entry is
        // a JPEG named like a PNG.
        const std::string file = folder + "/" + c.name + ".bin";
        WriteBytes(file, c.bytes);
        wxImage thumbnail;
        std::int64_t duration = 0;
        // Every kind, whatever its own size, is expected as 100 by 100. The duration reads 1 for
        // these films and -1 for stills.
        ASSERT_TRUE(DecodeThumbnailFile(file, Limits(), thumbnail, &duration));
        EXPECT_EQ(thumbnail.GetSize(), wxSize(100, 100));
        EXPECT_EQ(duration, c.film ? 1 : -1);
        if (c.film) {
            // The film mark's black frame in the corner.
            EXPECT_EQ(thumbnail.GetRed(3, 3) + thumbnail.GetGreen(3, 3) + thumbnail.GetBlue(3, 3), 0);
            ThumbnailLimits noFilms = Limits();
            noFilms.videos = false;
            // With videos turned off, the same film is refused.
            EXPECT_FALSE(DecodeThumbnailFile(file, noFilms, thumbnail));
        }

        // The same kind, damaged. A JPEG cut inside its scan still shows
        // what arrived, so it is cut inside its tables here.
        std::srand(7);
        // The first 32 bytes keep the signature; random bytes then fill the file back to its
        // original length. Every source must exceed 200 bytes, so the 40-byte and 150-byte cuts
        // always fall inside it.
        Bytes noise(c.bytes.begin(), c.bytes.begin() + 32);
        while (noise.size() < c.bytes.size())
            noise.push_back(static_cast<unsigned char>(std::rand()));
        // Only the JPEG's name starts with 't'. It is cut at 150 bytes, inside its tables; every
        // other kind is cut at half its length.
        const size_t half = c.name[0] == 't' ? 150 : c.bytes.size() / 2;
        const struct {
            const char* damage;
            Bytes bytes;
        } damaged[] = {
            {"signature only", Bytes(c.bytes.begin(), c.bytes.begin() + 40)},
            {"cut short", Bytes(c.bytes.begin(), c.bytes.begin() + static_cast<long>(half))},
            {"noise after the signature", noise},
        };
        for (const auto& d : damaged) {
            const std::string damagedFile = folder + "/" + d.damage + "-" + c.name;
            WriteBytes(damagedFile, d.bytes);
            EXPECT_FALSE(DecodeThumbnailFile(damagedFile, Limits(), thumbnail)) << d.damage;
        }
    }

    // A link to a picture, an empty file, one over the size limit, a folder.
    fs::create_symlink(folder + "/card.png.bin", folder + "/link.png");
    WriteBytes(folder + "/empty.png", Bytes());
    ThumbnailLimits small = Limits();
    // card.png is over 200 bytes, so a 100-byte cap refuses it.
    small.maxSourceBytes = 100;
    wxImage thumbnail;
    // The link is refused even though its target decodes with the same limits.
    EXPECT_FALSE(DecodeThumbnailFile(folder + "/link.png", Limits(), thumbnail));
    EXPECT_FALSE(DecodeThumbnailFile(folder + "/empty.png", Limits(), thumbnail));
    EXPECT_FALSE(DecodeThumbnailFile(folder + "/card.png.bin", small, thumbnail));
    // A folder and a path that does not exist are both refused.
    EXPECT_FALSE(DecodeThumbnailFile(folder, Limits(), thumbnail));
    EXPECT_FALSE(DecodeThumbnailFile(folder + "/missing", Limits(), thumbnail));
}
