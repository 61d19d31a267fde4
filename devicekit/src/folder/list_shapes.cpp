/*
 * Rewrites a parsed plist into one of a few fixed shapes, keeping only known keys, each present
 * and of one type. One walk, Write, serves two ends through ShapeWriter: Build runs it making real
 * nodes, Measure runs it making none and only counting nodes and text bytes, so the size a budget
 * checks is exactly what Build would make.
 */
#include "folder/list_shapes.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace devicekit {

namespace {

using Keys = std::initializer_list<const char*>;

// The keys an item keeps: texts become strings, numbers become unsigned integers.
struct ItemKeys {
    Keys texts;
    Keys numbers;
};

const ItemKeys kMediaItem = {{"title", "genre", "artist", "album", "path"}, {"time", "size"}};
const ItemKeys kBookItem = {{"title", "genre", "artist", "album", "path"}, {}};
const ItemKeys kVoiceMemoItem = {{"name", "title", "path"}, {"time", "size"}};
const ItemKeys kPictureItem = {{"path", "time"}, {"size"}};

bool IsType(plist_t node, plist_type type)
{
    return node && plist_get_node_type(node) == type;
}

// The text of a string member as plist_new_string copies it, or "".
const char* TextOf(plist_t dict, const char* key)
{
    plist_t node = PlistFile::GetTyped(dict, key, PLIST_STRING);
    uint64_t length = 0;
    const char* text = node ? plist_get_string_ptr(node, &length) : nullptr;
    return text ? text : "";
}

// Makes the nodes of a reshaped list, or only counts them: one walk serves
// both, so the measure is exactly what the build makes.
class ShapeWriter {
public:
    explicit ShapeWriter(bool build) : build_(build) {}

    // In counting mode each New returns null and Set and Append ignore it, so nothing is
    // allocated.
    plist_t NewDict() { return Count(build_ ? plist_new_dict() : nullptr); }
    plist_t NewArray() { return Count(build_ ? plist_new_array() : nullptr); }
    plist_t NewUint(std::uint64_t value) { return Count(build_ ? plist_new_uint(value) : nullptr); }
    plist_t NewString(const char* text)
    {
        size_.textBytes += std::strlen(text);
        return Count(build_ ? plist_new_string(text) : nullptr);
    }
    // A dict member is a key node and its value.
    void Set(plist_t dict, const char* key, plist_t value)
    {
        // Counts the key node; the value was counted when it was made. A media item with its five
        // texts and two numbers is 1 + 5×2 + 2×2 = 15 nodes.
        ++size_.nodes;
        if (build_)
            plist_dict_set_item(dict, key, value);
    }
    void Append(plist_t array, plist_t value)
    {
        if (build_)
            plist_array_append_item(array, value);
    }
    const ListSize& Size() const { return size_; }

private:
    plist_t Count(plist_t node)
    {
        ++size_.nodes;
        return node;
    }

    bool build_;
    ListSize size_;
};

// One item with every wanted key present and typed.
plist_t CleanItem(ShapeWriter& writer, plist_t source, const ItemKeys& keys)
{
    plist_t item = writer.NewDict();
    for (const char* key : keys.texts)
        writer.Set(item, key, writer.NewString(TextOf(source, key)));
    for (const char* key : keys.numbers) {
        std::uint64_t value = 0;
        // GetUint's result is ignored, so every item carries every numeric key, starting from 0;
        // missing texts likewise come out as "" through TextOf.
        PlistFile::GetUint(source, key, &value);
        writer.Set(item, key, writer.NewUint(value));
    }
    return item;
}

// Fills target with "number" and "item" from the "item" array of source (an
// absent or mistyped array gives no items).
void AddItems(ShapeWriter& writer, plist_t target, plist_t source, const ItemKeys& keys)
{
    plist_t items = writer.NewArray();
    // "number" is the count actually appended; a media list of two items measures 1 + 1 + 2×15 + 2
    // + 1 = 35 nodes.
    std::uint64_t kept = 0;
    PlistFile::ForEachDict(PlistFile::GetTyped(source, "item", PLIST_ARRAY), [&](plist_t element) {
        writer.Append(items, CleanItem(writer, element, keys));
        ++kept;
    });
    writer.Set(target, "number", writer.NewUint(kept));
    writer.Set(target, "item", items);
}

plist_t ItemDict(ShapeWriter& writer, plist_t source, const ItemKeys& keys)
{
    // A source of the wrong type gives null, which Build passes on and GetList returns as an
    // unusable list.
    if (!IsType(source, PLIST_DICT))
        return nullptr;
    plist_t result = writer.NewDict();
    AddItems(writer, result, source, keys);
    return result;
}

// An array of named groups (playlists, book shelves), each holding items.
plist_t GroupArray(ShapeWriter& writer, plist_t source, const char* nameKey, const ItemKeys& keys)
{
    if (!IsType(source, PLIST_ARRAY))
        return nullptr;
    plist_t result = writer.NewArray();
    PlistFile::ForEachDict(source, [&](plist_t element) {
        plist_t group = writer.NewDict();
        // Each group keeps its name under the shape's key ("name" for playlists, "catalog" for
        // books), empty when absent.
        writer.Set(group, nameKey, writer.NewString(TextOf(element, nameKey)));
        AddItems(writer, group, element, keys);
        writer.Append(result, group);
    });
    return result;
}

plist_t DeviceInfo(ShapeWriter& writer, plist_t source)
{
    plist_t result = writer.NewDict();
    for (const char* key : {"DeviceName", "Type", "Version", "SerialNumber"}) {
        // Unlike items, the information keeps a key only when the source has it with the right
        // type; nothing is filled in.
        if (PlistFile::HasString(source, key))
            writer.Set(result, key, writer.NewString(TextOf(source, key)));
    }
    for (const char* key : {"Catacity", "Audio", "Video", "Photos", "Others", "Available"}) {
        std::uint64_t value = 0;
        if (PlistFile::GetUint(source, key, &value))
            writer.Set(result, key, writer.NewUint(value));
    }
    return result;
}

plist_t Write(ShapeWriter& writer, ListShapes::Shape shape, plist_t source)
{
    switch (shape) {
    case ListShapes::Shape::Media:
        return ItemDict(writer, source, kMediaItem);
    case ListShapes::Shape::Playlists:
        return GroupArray(writer, source, "name", kMediaItem);
    case ListShapes::Shape::Books:
        return GroupArray(writer, source, "catalog", kBookItem);
    case ListShapes::Shape::VoiceMemos:
        return ItemDict(writer, source, kVoiceMemoItem);
    case ListShapes::Shape::Pictures:
        return ItemDict(writer, source, kPictureItem);
    case ListShapes::Shape::DeviceInfo:
        return DeviceInfo(writer, source);
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

} // namespace

PlistPtr ListShapes::Build(Shape shape, plist_t source)
{
    ShapeWriter writer(true);
    return PlistPtr(Write(writer, shape, source));
}

ListSize ListShapes::Measure(Shape shape, plist_t source)
{
    ShapeWriter writer(false);
    // The result is null in counting mode and is dropped; only the tally matters.
    Write(writer, shape, source);
    return writer.Size();
}

} // namespace devicekit
