#include "common/heif_screen.h"

#include <map>
#include <set>
#include <vector>

namespace {

// Far more than a phone's picture has (a 48-megapixel HEIC has some 200
// items); a file beyond these is refused rather than walked.
constexpr std::size_t kMostBoxes = 100'000;
constexpr std::size_t kMostExtents = 100'000;

constexpr std::uint32_t FourCc(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// A range of the file's bytes, [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t Size() const { return end - begin; }
};

// Big-endian fields read in order from a span; a read past its end leaves
// the reader failed and gives 0.
class FieldReader {
public:
    FieldReader(const unsigned char* data, Span span) : data_(data), at_(span.begin), end_(span.end) {}

    std::uint64_t Read(unsigned bytes)
    {
        if (!ok_ || bytes > end_ - at_) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i)
            value = value << 8 | data_[at_ + i];
        at_ += bytes;
        return value;
    }
    void Skip(std::size_t bytes)
    {
        if (!ok_ || bytes > end_ - at_)
            ok_ = false;
        else
            at_ += bytes;
    }
    bool Ok() const { return ok_; }
    std::size_t At() const { return at_; }
    Span Rest() const { return {at_, end_}; }

private:
    const unsigned char* data_;
    std::size_t at_;
    std::size_t end_;
    bool ok_ = true;
};

struct Box {
    std::uint32_t type = 0;
    Span body;
};

// The boxes that fill span, each within it; false when one overruns.
bool ChildBoxes(const unsigned char* data, Span span, std::vector<Box>& boxes)
{
    FieldReader reader(data, span);
    while (reader.Ok() && reader.At() < span.end) {
        const std::size_t start = reader.At();
        std::uint64_t size = reader.Read(4);
        const auto type = static_cast<std::uint32_t>(reader.Read(4));
        if (size == 1)
            size = reader.Read(8);
        else if (size == 0)
            size = span.end - start;
        const std::size_t header = reader.At() - start;
        if (!reader.Ok() || size < header || size > span.end - start || boxes.size() >= kMostBoxes)
            return false;
        boxes.push_back({type, {reader.At(), start + static_cast<std::size_t>(size)}});
        reader.Skip(static_cast<std::size_t>(size) - header);
    }
    return reader.Ok();
}

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct Item {
    std::uint32_t type = 0;
    std::uint64_t constructionMethod = 0;
    std::uint64_t baseOffset = 0;
    std::vector<Extent> extents;
};

// What the meta box says about the file's items.
struct Meta {
    std::map<std::uint32_t, Item> items;
    std::map<std::uint32_t, std::vector<std::uint32_t>> tiles;     // a grid's "dimg" references
    std::map<std::uint32_t, std::vector<std::uint32_t>> auxiliary; // "auxl": the pictures of an item's alpha
    std::vector<Box> properties;                                   // the "ipco" boxes, in order
    std::map<std::uint32_t, std::vector<std::size_t>> associated;  // "ipma": an item's properties, from 1
    Span itemData;                                                 // the "idat" box's body
};

bool ReadItemInfo(const unsigned char* data, Span body, Meta& meta)
{
    FieldReader reader(data, body);
    const std::uint64_t version = reader.Read(1);
    reader.Skip(3);
    reader.Read(version == 0 ? 2 : 4); // the entry count; the boxes themselves are what counts
    std::vector<Box> entries;
    if (!reader.Ok() || !ChildBoxes(data, reader.Rest(), entries))
        return false;
    for (const Box& entry : entries) {
        if (entry.type != FourCc("infe"))
            continue;
        FieldReader fields(data, entry.body);
        const std::uint64_t entryVersion = fields.Read(1);
        fields.Skip(3);
        if (entryVersion < 2)
            continue; // no item type: never a picture
        const auto id = static_cast<std::uint32_t>(fields.Read(entryVersion == 2 ? 2 : 4));
        fields.Skip(2);
        const auto type = static_cast<std::uint32_t>(fields.Read(4));
        if (!fields.Ok())
            return false;
        Item& item = meta.items[id];
        if (item.type != 0 && item.type != type)
            return false;
        item.type = type;
    }
    return true;
}

bool ReadItemLocations(const unsigned char* data, Span body, Meta& meta)
{
    FieldReader reader(data, body);
    const std::uint64_t version = reader.Read(1);
    reader.Skip(3);
    const std::uint64_t sizes = reader.Read(2);
    const unsigned offsetSize = sizes >> 12 & 0xF;
    const unsigned lengthSize = sizes >> 8 & 0xF;
    const unsigned baseOffsetSize = sizes >> 4 & 0xF;
    const unsigned indexSize = version == 1 || version == 2 ? sizes & 0xF : 0;
    for (const unsigned size : {offsetSize, lengthSize, baseOffsetSize, indexSize})
        if (size != 0 && size != 4 && size != 8)
            return false;
    if (version > 2)
        return false;
    const std::uint64_t itemCount = reader.Read(version < 2 ? 2 : 4);
    std::size_t extentsSeen = 0;
    for (std::uint64_t i = 0; i < itemCount && reader.Ok(); ++i) {
        const auto id = static_cast<std::uint32_t>(reader.Read(version < 2 ? 2 : 4));
        Item& item = meta.items[id];
        item.constructionMethod = version == 0 ? 0 : reader.Read(2) & 0xF;
        reader.Skip(2); // data reference index
        item.baseOffset = reader.Read(baseOffsetSize);
        const std::uint64_t extentCount = reader.Read(2);
        extentsSeen += extentCount;
        if (extentsSeen > kMostExtents)
            return false;
        item.extents.clear();
        for (std::uint64_t e = 0; e < extentCount && reader.Ok(); ++e) {
            reader.Skip(indexSize);
            Extent extent;
            extent.offset = reader.Read(offsetSize);
            extent.length = reader.Read(lengthSize);
            item.extents.push_back(extent);
        }
    }
    return reader.Ok();
}

bool ReadItemReferences(const unsigned char* data, Span body, Meta& meta)
{
    FieldReader reader(data, body);
    const std::uint64_t version = reader.Read(1);
    reader.Skip(3);
    std::vector<Box> references;
    if (!reader.Ok() || !ChildBoxes(data, reader.Rest(), references))
        return false;
    const unsigned idSize = version == 0 ? 2 : 4;
    for (const Box& reference : references) {
        const bool tile = reference.type == FourCc("dimg");
        if (!tile && reference.type != FourCc("auxl"))
            continue;
        FieldReader fields(data, reference.body);
        const auto from = static_cast<std::uint32_t>(fields.Read(idSize));
        const std::uint64_t count = fields.Read(2);
        for (std::uint64_t i = 0; i < count && fields.Ok(); ++i) {
            const auto to = static_cast<std::uint32_t>(fields.Read(idSize));
            if (tile)
                meta.tiles[from].push_back(to);
            else
                meta.auxiliary[to].push_back(from);
        }
        if (!fields.Ok())
            return false;
    }
    return true;
}

bool ReadProperties(const unsigned char* data, Span body, Meta& meta)
{
    std::vector<Box> boxes;
    if (!ChildBoxes(data, body, boxes))
        return false;
    for (const Box& box : boxes) {
        if (box.type == FourCc("ipco") && !ChildBoxes(data, box.body, meta.properties))
            return false;
        if (box.type != FourCc("ipma"))
            continue;
        FieldReader reader(data, box.body);
        const std::uint64_t version = reader.Read(1);
        const std::uint64_t flags = reader.Read(3);
        const std::uint64_t entries = reader.Read(4);
        for (std::uint64_t e = 0; e < entries && reader.Ok(); ++e) {
            const auto id = static_cast<std::uint32_t>(reader.Read(version < 1 ? 2 : 4));
            const std::uint64_t count = reader.Read(1);
            std::vector<std::size_t>& associated = meta.associated[id];
            for (std::uint64_t a = 0; a < count && reader.Ok(); ++a) {
                const std::uint64_t association = reader.Read((flags & 1) != 0 ? 2 : 1);
                associated.push_back((flags & 1) != 0 ? association & 0x7FFF : association & 0x7F);
            }
        }
        if (!reader.Ok())
            return false;
    }
    return true;
}

bool ReadMeta(const unsigned char* data, Span body, Meta& meta)
{
    FieldReader reader(data, body);
    reader.Skip(4); // version and flags
    std::vector<Box> boxes;
    if (!reader.Ok() || !ChildBoxes(data, reader.Rest(), boxes))
        return false;
    for (const Box& box : boxes) {
        bool ok = true;
        if (box.type == FourCc("iinf"))
            ok = ReadItemInfo(data, box.body, meta);
        else if (box.type == FourCc("iloc"))
            ok = ReadItemLocations(data, box.body, meta);
        else if (box.type == FourCc("iref"))
            ok = ReadItemReferences(data, box.body, meta);
        else if (box.type == FourCc("iprp"))
            ok = ReadProperties(data, box.body, meta);
        else if (box.type == FourCc("idat"))
            meta.itemData = box.body;
        if (!ok)
            return false;
    }
    return true;
}

// The item's bytes, its extents one after the other; false when one lies
// outside the file (or the item data box), is built from other items, or
// when the bytes read for the file so far would pass allowance (items may
// all claim the same bytes; a file's real items share none).
bool ItemBytes(const unsigned char* data, std::size_t size, const Meta& meta, const Item& item,
               std::uint64_t& allowance, std::vector<unsigned char>& bytes)
{
    Span within;
    if (item.constructionMethod == 0)
        within = {0, size};
    else if (item.constructionMethod == 1)
        within = meta.itemData;
    else
        return false;
    bytes.clear();
    for (const Extent& extent : item.extents) {
        const std::uint64_t offset = item.baseOffset + extent.offset;
        if (offset < item.baseOffset || offset > within.Size())
            return false;
        const std::uint64_t length = extent.length == 0 ? within.Size() - offset : extent.length;
        if (length > within.Size() - offset || length > allowance)
            return false;
        allowance -= length;
        const unsigned char* start = data + within.begin + offset;
        bytes.insert(bytes.end(), start, start + length);
    }
    return true;
}

// The bits of an H.265 parameter set with its emulation prevention bytes
// (the 3 of 00 00 03) taken out.
class BitReader {
public:
    BitReader(const unsigned char* nal, std::size_t size)
    {
        int zeros = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (zeros >= 2 && nal[i] == 3) {
                zeros = 0;
                continue;
            }
            zeros = nal[i] == 0 ? zeros + 1 : 0;
            bytes_.push_back(nal[i]);
        }
    }

    std::uint32_t Bits(unsigned count)
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i) {
            if (at_ >= bytes_.size() * 8) {
                ok_ = false;
                return 0;
            }
            value = value << 1 | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1u);
            ++at_;
        }
        return value;
    }
    // An unsigned Exp-Golomb number.
    std::uint64_t Golomb()
    {
        unsigned zeros = 0;
        while (ok_ && Bits(1) == 0)
            if (++zeros > 31) {
                ok_ = false;
                return 0;
            }
        return (std::uint64_t{1} << zeros) - 1 + Bits(zeros);
    }
    bool Ok() const { return ok_; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

constexpr unsigned kSequenceParameterSet = 33;

unsigned NalType(const unsigned char* nal)
{
    return nal[0] >> 1 & 0x3F;
}

// The picture size a sequence parameter set gives, as far as the decoder
// reads it before it allocates; false when the set ends before that.
bool SequencePictureSize(const unsigned char* nal, std::size_t size, std::uint64_t& width, std::uint64_t& height)
{
    BitReader bits(nal, size);
    bits.Bits(16); // the NAL unit header
    bits.Bits(4);  // video parameter set
    const unsigned subLayers = bits.Bits(3);
    bits.Bits(1);
    // The profile, tier and level: the general part, then each sub-layer's
    // presence flags, padded to eight, then what they say is present.
    bits.Bits(96);
    std::vector<bool> profilePresent(subLayers);
    std::vector<bool> levelPresent(subLayers);
    for (unsigned i = 0; i < subLayers; ++i) {
        profilePresent[i] = bits.Bits(1) != 0;
        levelPresent[i] = bits.Bits(1) != 0;
    }
    if (subLayers > 0)
        bits.Bits(2 * (8 - subLayers));
    for (unsigned i = 0; i < subLayers; ++i) {
        if (profilePresent[i])
            bits.Bits(88);
        if (levelPresent[i])
            bits.Bits(8);
    }
    bits.Golomb(); // sequence parameter set id
    if (bits.Golomb() == 3)
        bits.Bits(1); // separate colour planes
    width = bits.Golomb();
    height = bits.Golomb();
    return bits.Ok();
}

bool WithinBudget(std::uint64_t width, std::uint64_t height, std::uint64_t pixelBudget)
{
    return width > 0 && height > 0 && width <= pixelBudget && height <= pixelBudget / width;
}

// A coded picture is the shown one rounded up to whole coding blocks, at
// most 64 pixels more each way (a 64 x 48 thumbnail is coded as 64 x 64);
// the budget is for the shown picture.
constexpr std::uint64_t kCodingBlock = 64;

bool SequenceFits(const unsigned char* nal, std::size_t size, std::uint64_t pixelBudget)
{
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (!SequencePictureSize(nal, size, width, height) || width == 0 || height == 0)
        return false;
    const auto shown = [](std::uint64_t coded) { return coded > kCodingBlock ? coded - kCodingBlock : 1; };
    return WithinBudget(shown(width), shown(height), pixelBudget);
}

// Every sequence parameter set of an "hvcC" property.
bool ConfigurationFits(const unsigned char* data, Span body, std::uint64_t pixelBudget)
{
    FieldReader reader(data, body);
    reader.Skip(22);
    const std::uint64_t arrays = reader.Read(1);
    for (std::uint64_t a = 0; a < arrays && reader.Ok(); ++a) {
        reader.Skip(1);
        const std::uint64_t units = reader.Read(2);
        for (std::uint64_t u = 0; u < units && reader.Ok(); ++u) {
            const auto length = static_cast<std::size_t>(reader.Read(2));
            const std::size_t at = reader.At();
            reader.Skip(length);
            if (!reader.Ok() || length < 2)
                return false;
            if (NalType(data + at) == kSequenceParameterSet && !SequenceFits(data + at, length, pixelBudget))
                return false;
        }
    }
    return reader.Ok();
}

// Every sequence parameter set sent inside an H.265 item's own bytes, which
// hold NAL units each after a four-byte length, as the decoder reads them.
bool CodedDataFits(const std::vector<unsigned char>& bytes, std::uint64_t pixelBudget)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return false;
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        at += 4;
        if (length > bytes.size() - at)
            return false;
        if (length >= 2 && NalType(&bytes[at]) == kSequenceParameterSet &&
            !SequenceFits(&bytes[at], length, pixelBudget))
            return false;
        at += length;
    }
    return true;
}

bool GridFits(const std::vector<unsigned char>& bytes, std::uint64_t pixelBudget)
{
    if (bytes.size() < 4)
        return false;
    const unsigned fieldSize = (bytes[1] & 1) != 0 ? 4 : 2;
    if (bytes.size() < 4 + 2 * fieldSize)
        return false;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    for (unsigned i = 0; i < fieldSize; ++i) {
        width = width << 8 | bytes[4 + i];
        height = height << 8 | bytes[4 + fieldSize + i];
    }
    return WithinBudget(width, height, pixelBudget);
}

// The claims of the items libheif would decode, read from a file's meta box.
class ItemScreen {
public:
    ItemScreen(const unsigned char* data, std::size_t size, const Meta& meta, std::uint64_t pixelBudget)
        : data_(data), size_(size), meta_(meta), pixelBudget_(pixelBudget), allowance_(2 * std::uint64_t{size})
    {
    }

    // An item and what libheif decodes with it: a grid's tiles, each an
    // H.265 picture (a grid of grids would have libheif decode its way round
    // a loop), and the pictures of its alpha.
    bool ItemFits(std::uint32_t id, bool withAuxiliary = true)
    {
        const auto item = meta_.items.find(id);
        if (item == meta_.items.end())
            return false;
        if (item->second.type == FourCc("hvc1")) {
            if (!CodedItemFits(id))
                return false;
        } else if (item->second.type == FourCc("grid")) {
            std::vector<unsigned char> bytes;
            if (!ItemBytes(data_, size_, meta_, item->second, allowance_, bytes) || !GridFits(bytes, pixelBudget_))
                return false;
            const auto tiles = meta_.tiles.find(id);
            if (tiles != meta_.tiles.end()) {
                for (const std::uint32_t tile : tiles->second) {
                    const auto tileItem = meta_.items.find(tile);
                    if (tileItem == meta_.items.end() || tileItem->second.type != FourCc("hvc1") ||
                        !CodedItemFits(tile))
                        return false;
                }
            }
        } else {
            return false;
        }
        const auto auxiliary = meta_.auxiliary.find(id);
        if (withAuxiliary && auxiliary != meta_.auxiliary.end())
            for (const std::uint32_t picture : auxiliary->second)
                if (!ItemFits(picture, false))
                    return false;
        return true;
    }

private:
    // An H.265 picture: the sequence parameter sets of its hvcC properties
    // and of its own bytes, each item read once (a grid names its tiles as
    // often as it likes).
    bool CodedItemFits(std::uint32_t id)
    {
        if (!checked_.insert(id).second)
            return true;
        const auto associated = meta_.associated.find(id);
        if (associated != meta_.associated.end()) {
            for (const std::size_t index : associated->second) {
                if (index == 0 || index > meta_.properties.size())
                    continue;
                const Box& property = meta_.properties[index - 1];
                if (property.type == FourCc("hvcC") && !ConfigurationFits(data_, property.body, pixelBudget_))
                    return false;
            }
        }
        std::vector<unsigned char> bytes;
        return ItemBytes(data_, size_, meta_, meta_.items.at(id), allowance_, bytes) &&
               CodedDataFits(bytes, pixelBudget_);
    }

    const unsigned char* data_;
    std::size_t size_;
    const Meta& meta_;
    std::uint64_t pixelBudget_;
    std::uint64_t allowance_;
    std::set<std::uint32_t> checked_;
};

} // namespace

bool HeifItemFitsBudget(const unsigned char* data, std::size_t size, std::uint32_t itemId,
                        std::uint64_t pixelBudget)
{
    if (data == nullptr)
        return false;
    std::vector<Box> top;
    if (!ChildBoxes(data, {0, size}, top))
        return false;
    Meta meta;
    bool sawMeta = false;
    for (const Box& box : top) {
        if (box.type != FourCc("meta"))
            continue;
        if (sawMeta || !ReadMeta(data, box.body, meta))
            return false;
        sawMeta = true;
    }
    if (!sawMeta)
        return false;
    // Kinds of picture libheif decodes whose claims are not read here.
    for (const auto& entry : meta.items) {
        const std::uint32_t type = entry.second.type;
        if (type == FourCc("iden") || type == FourCc("iovl") || type == FourCc("av01") || type == FourCc("vvc1"))
            return false;
    }
    return ItemScreen(data, size, meta, pixelBudget).ItemFits(itemId);
}
