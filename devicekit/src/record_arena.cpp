/*
 * Copies text into memory the arena owns, so the pointers it returns stay valid as long as the
 * arena does; Text takes a plist dict's string member through the same copy.
 */
#include "record_arena.h"

#include "plist_file.h"

#include <cstring>

namespace devicekit {

const char* RecordArena::Keep(const char* text, std::size_t length)
{
    const std::size_t bytes = length + 1;
    char* copy = nullptr;
    // Texts over a quarter block get their own allocation, so moving to a fresh block leaves less
    // than 16 KiB unused at the old one's end.
    if (bytes > kBlockBytes / 4) {
        copy = longTexts_.emplace_back(std::make_unique<char[]>(bytes)).get();
    } else {
        if (bytes > kBlockBytes - blockUsed_) {
            blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
            blockUsed_ = 0;
        }
        copy = blocks_.back().get() + blockUsed_;
        blockUsed_ += bytes;
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

const char* RecordArena::Text(plist_t dict, const char* key)
{
    plist_t node = PlistFile::GetTyped(dict, key, PLIST_STRING);
    if (!node)
        return nullptr;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? Keep(text, static_cast<std::size_t>(length)) : nullptr;
}

} // namespace devicekit
