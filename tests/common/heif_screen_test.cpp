// The look at a HEIF file's claims before libheif reads it: a phone's kind of
// HEIC (a grid of H.265 tiles, built here from the test card heif-enc made)
// passes and decodes, while a grid, a sequence parameter set or a box that
// claims more than it may is refused before anything is allocated.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/heif_screen.h"
#include "common/heif_thumbnail.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint64_t kBudget = 50'000'000;

// The files here have their picture as item 1.
bool Fits(const unsigned char* data, std::size_t size, std::uint64_t budget)
{
    return HeifItemFitsBudget(data, size, 1, budget);
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void Put(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Box(const char* type, const Bytes& body)
{
    Bytes box;
    Put(box, 8 + body.size(), 4);
    box.insert(box.end(), type, type + 4);
    Put(box, body);
    return box;
}

Bytes FullBox(const char* type, int version, const Bytes& body)
{
    Bytes full;
    Put(full, static_cast<std::uint64_t>(version) << 24, 4);
    Put(full, body);
    return Box(type, full);
}

Bytes Infe(int id, const char* type)
{
    Bytes body;
    Put(body, id, 2);
    Put(body, 0, 2);
    body.insert(body.end(), type, type + 4);
    body.push_back(0);
    return FullBox("infe", 2, body);
}

Bytes Ispe(int width, int height)
{
    Bytes body;
    Put(body, width, 4);
    Put(body, height, 4);
    return FullBox("ispe", 0, body);
}

// The body of the first box of this type in a file made by heif-enc (which
// writes one picture, one hvcC and one mdat).
Bytes FirstBoxBody(const Bytes& file, const char* type)
{
    const std::string text(file.begin(), file.end());
    const std::size_t at = text.find(type);
    if (at == std::string::npos || at < 4)
        return {};
    const std::size_t size = std::size_t{file[at - 4]} << 24 | std::size_t{file[at - 3]} << 16 |
                             std::size_t{file[at - 2]} << 8 | file[at - 1];
    return Bytes(file.begin() + at + 4, file.begin() + at - 4 + size);
}

// An H.265 sequence parameter set that says the picture is width by height,
// with its emulation prevention bytes.
Bytes SequenceParameterSet(std::uint32_t width, std::uint32_t height)
{
    std::vector<bool> bits;
    auto put = [&bits](std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    auto golomb = [&put](std::uint64_t value) {
        const std::uint64_t coded = value + 1;
        int length = 0;
        while ((coded >> length) > 1)
            ++length;
        put(0, length);
        put(coded, length + 1);
    };
    put(0x4201, 16);            // NAL unit type 33
    put(0x01, 8);               // video parameter set 0, one sub-layer, nesting
    put(0x01, 8);               // profile space, tier, Main profile
    put(0x60000000, 32);        // compatibility flags
    put(0x900000000000ull, 48); // constraint flags
    put(0x5A, 8);               // level
    golomb(0);                  // sequence parameter set 0
    golomb(1);                  // 4:2:0
    golomb(width);
    golomb(height);
    put(1, 1); // the end of the payload
    while (bits.size() % 8 != 0)
        bits.push_back(false);
    Bytes raw;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned char byte = 0;
        for (int b = 0; b < 8; ++b)
            byte = static_cast<unsigned char>(byte << 1 | (bits[i + b] ? 1 : 0));
        raw.push_back(byte);
    }
    Bytes nal;
    int zeros = 0;
    for (const unsigned char byte : raw) {
        if (zeros >= 2 && byte <= 3) {
            nal.push_back(3);
            zeros = 0;
        }
        nal.push_back(byte);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return nal;
}

// An hvcC property holding one sequence parameter set.
Bytes ConfigurationWith(const Bytes& sps)
{
    Bytes body(22, 0);
    body[0] = 1;
    body[21] = 3; // four-byte NAL lengths
    body.push_back(1);
    body.push_back(0x80 | 33);
    Put(body, 1, 2);
    Put(body, sps.size(), 2);
    Put(body, sps);
    return Box("hvcC", body);
}

struct GridFile {
    // The grid's descriptor as it sits in the item data box.
    Bytes descriptor;
    // The properties of the tile (an hvcC and its ispe).
    Bytes tileConfiguration;
    Bytes tileData;
    int tileWidth = 0;
    int tileHeight = 0;
    // What the grid's "dimg" reference points at (the tile twice by default).
    std::vector<int> tiles = {2, 2};
    const char* tileType = "hvc1";
    // An extra item of this type, when given.
    const char* extraType = nullptr;
};

Bytes GridDescriptor(int rows, int columns, std::uint32_t width, std::uint32_t height)
{
    const bool wide = width > 0xFFFF || height > 0xFFFF;
    Bytes descriptor = {0, static_cast<unsigned char>(wide ? 1 : 0), static_cast<unsigned char>(rows - 1),
                        static_cast<unsigned char>(columns - 1)};
    Put(descriptor, width, wide ? 4 : 2);
    Put(descriptor, height, wide ? 4 : 2);
    return descriptor;
}

// A HEIC laid out as a phone writes one: the primary picture is a grid
// (item 1, its descriptor in the item data box) of H.265 tiles (item 2).
Bytes BuildGrid(const GridFile& grid)
{
    const Bytes ftyp = Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'});
    auto meta = [&](std::uint32_t tileOffset) {
        Bytes hdlr(4, 0);
        hdlr.insert(hdlr.end(), {'p', 'i', 'c', 't'});
        hdlr.insert(hdlr.end(), 13, 0);
        Bytes pitm;
        Put(pitm, 1, 2);
        Bytes iinf;
        Put(iinf, grid.extraType != nullptr ? 3 : 2, 2);
        Put(iinf, Infe(1, "grid"));
        Put(iinf, Infe(2, grid.tileType));
        if (grid.extraType != nullptr)
            Put(iinf, Infe(3, grid.extraType));
        Bytes dimg;
        Put(dimg, 1, 2);
        Put(dimg, grid.tiles.size(), 2);
        for (const int tile : grid.tiles)
            Put(dimg, tile, 2);
        Bytes ipco;
        Put(ipco, grid.tileConfiguration);
        Put(ipco, Ispe(grid.tileWidth, grid.tileHeight));
        Put(ipco, Ispe(grid.tileWidth * 2, grid.tileHeight));
        Bytes ipma;
        Put(ipma, 2, 4);
        Put(ipma, Bytes{0, 1, 1, 0x83});
        Put(ipma, Bytes{0, 2, 2, 0x81, 0x82});
        Bytes iprp = Box("ipco", ipco);
        Put(iprp, FullBox("ipma", 0, ipma));
        Bytes iloc = {0x44, 0x00};
        Put(iloc, 2, 2);
        Put(iloc, Bytes{0, 1, 0, 1, 0, 0, 0, 1}); // item 1 in the item data box
        Put(iloc, 0, 4);
        Put(iloc, grid.descriptor.size(), 4);
        Put(iloc, Bytes{0, 2, 0, 0, 0, 0, 0, 1}); // item 2 in the file
        Put(iloc, tileOffset, 4);
        Put(iloc, grid.tileData.size(), 4);
        Bytes body = FullBox("hdlr", 0, hdlr);
        Put(body, FullBox("pitm", 0, pitm));
        Put(body, FullBox("iinf", 0, iinf));
        Put(body, FullBox("iref", 0, Box("dimg", dimg)));
        Put(body, Box("iprp", iprp));
        Put(body, FullBox("iloc", 1, iloc));
        Put(body, Box("idat", grid.descriptor));
        return FullBox("meta", 0, body);
    };
    const std::size_t metaSize = meta(0).size();
    Bytes file = ftyp;
    Put(file, meta(static_cast<std::uint32_t>(ftyp.size() + metaSize + 8)));
    Put(file, Box("mdat", grid.tileData));
    return file;
}

class HeifScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        card_ = ReadFile(HANDOVER_THUMBNAIL_FIXTURES "/card.heic");
        ASSERT_FALSE(card_.empty());
        phoneLike_.descriptor = GridDescriptor(1, 2, 640, 240);
        phoneLike_.tileConfiguration = Box("hvcC", FirstBoxBody(card_, "hvcC"));
        phoneLike_.tileData = FirstBoxBody(card_, "mdat");
        phoneLike_.tileWidth = 320;
        phoneLike_.tileHeight = 240;
        ASSERT_GT(phoneLike_.tileConfiguration.size(), 30u);
        ASSERT_FALSE(phoneLike_.tileData.empty());
    }

    Bytes card_;
    GridFile phoneLike_;
};

} // namespace

TEST_F(HeifScreenTest, APhonesKindOfHeicPassesAndDecodes)
{
    // heif-enc's files: the sizes are read, not guessed, so each item fits
    // its own size and not a smaller budget. A coded picture may be up to a
    // coding block larger each way than the one shown (the 64 x 48
    // thumbnail is coded as 64 x 64).
    const struct {
        const char* file;
        std::uint32_t item;
        std::uint64_t fits;
        std::uint64_t refused;
    } items[] = {
        {"card.heic", 1, 320 * 240, (320 - 64) * (240 - 64) - 1}, // the picture, 320 x 240
        {"card-thumbnail.heic", 1, 320 * 240, (320 - 64) * (240 - 64) - 1},
        {"card-thumbnail.heic", 3, 64 * 48, 64 * 48 - 1}, // its thumbnail, a grid of one tile
    };
    for (const auto& item : items) {
        const Bytes file = ReadFile(std::string(HANDOVER_THUMBNAIL_FIXTURES "/") + item.file);
        EXPECT_TRUE(HeifItemFitsBudget(file.data(), file.size(), item.item, item.fits)) << item.file;
        EXPECT_FALSE(HeifItemFitsBudget(file.data(), file.size(), item.item, item.refused)) << item.file;
    }

    const Bytes grid = BuildGrid(phoneLike_);
    EXPECT_TRUE(Fits(grid.data(), grid.size(), kBudget));
    wxImage picture;
    bool embedded = true;
    ASSERT_TRUE(DecodeHeifThumbnail(grid.data(), grid.size(), kBudget, picture, &embedded));
    EXPECT_EQ(picture.GetWidth(), 640);
    EXPECT_EQ(picture.GetHeight(), 240);
    EXPECT_FALSE(embedded);
}

TEST_F(HeifScreenTest, ClaimsBeyondTheBudgetOrTheFileAreRefused)
{
    struct Case {
        const char* what;
        void (*change)(GridFile&);
    };
    const Case cases[] = {
        {"a grid of 40000 x 40000 pixels",
         [](GridFile& grid) { grid.descriptor = GridDescriptor(1, 2, 40000, 40000); }},
        {"a grid as wide as 32-bit fields allow",
         [](GridFile& grid) { grid.descriptor = GridDescriptor(1, 2, 0xFFFFFFFF, 240); }},
        {"a grid of no pixels", [](GridFile& grid) { grid.descriptor = GridDescriptor(1, 2, 0, 240); }},
        {"a grid descriptor cut short", [](GridFile& grid) { grid.descriptor.resize(5); }},
        {"a grid that is its own tile",
         [](GridFile& grid) {
             grid.tiles = {1, 2};
         }},
        {"a tile of a kind not checked", [](GridFile& grid) { grid.tileType = "av01"; }},
        {"an overlay beside the grid", [](GridFile& grid) { grid.extraType = "iovl"; }},
        {"an hvcC whose sequence claims 20000 x 20000",
         [](GridFile& grid) { grid.tileConfiguration = ConfigurationWith(SequenceParameterSet(20000, 20000)); }},
        {"a sequence in the tile's own data that claims 65535 x 65535",
         [](GridFile& grid) {
             const Bytes sps = SequenceParameterSet(65535, 65535);
             Bytes data;
             Put(data, sps.size(), 4);
             Put(data, sps);
             Put(data, grid.tileData);
             grid.tileData = data;
         }},
        {"a NAL unit longer than the tile's data",
         [](GridFile& grid) { grid.tileData[0] = static_cast<unsigned char>(grid.tileData[0] + 1); }},
    };
    for (const Case& c : cases) {
        GridFile grid = phoneLike_;
        c.change(grid);
        const Bytes file = BuildGrid(grid);
        EXPECT_FALSE(Fits(file.data(), file.size(), kBudget)) << c.what;
        wxImage picture;
        EXPECT_FALSE(DecodeHeifThumbnail(file.data(), file.size(), kBudget, picture)) << c.what;
    }

    // A sequence within the budget is read as such.
    GridFile modest = phoneLike_;
    modest.tileConfiguration = ConfigurationWith(SequenceParameterSet(4032, 3024));
    const Bytes file = BuildGrid(modest);
    EXPECT_TRUE(Fits(file.data(), file.size(), kBudget));

    // The file the fuzz stage found: a 1 KB HEIC whose grid claims gigabytes.
    const Bytes found = ReadFile(HANDOVER_SOURCE_DIR
                                 "/fuzz/corpus/thumbnail_decoder/regressions/heic-claims-gigabytes");
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(Fits(found.data(), found.size(), kBudget));
}

TEST_F(HeifScreenTest, DamagedStructureIsRefusedWithoutReadingPastTheEnd)
{
    const Bytes grid = BuildGrid(phoneLike_);
    // Every cut of the file: each is refused or passed without a read beyond
    // its end (the sanitizer stage watches), and the full file passes.
    for (std::size_t size = 0; size < grid.size(); size += 7) {
        const Bytes cut(grid.begin(), grid.begin() + static_cast<std::ptrdiff_t>(size));
        (void)Fits(cut.data(), cut.size(), kBudget);
    }

    // A box that claims more than the file holds: the media data, last.
    Bytes overrun = grid;
    const std::size_t mdat = grid.size() - phoneLike_.tileData.size() - 8;
    overrun[mdat + 2] = static_cast<unsigned char>(overrun[mdat + 2] + 1);
    EXPECT_FALSE(Fits(overrun.data(), overrun.size(), kBudget));

    // No meta box at all.
    const Bytes bare = Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0});
    EXPECT_FALSE(Fits(bare.data(), bare.size(), kBudget));
    EXPECT_FALSE(Fits(nullptr, 0, kBudget));
}
