#ifndef DEVICEKIT_RECORD_ARENA_H
#define DEVICEKIT_RECORD_ARENA_H
// Owns every record and text of one list handed out by the content service.
// Deques keep the addresses of their elements, so records can link to each
// other while the list is being built. Texts are packed one after another
// into large blocks: a list of a few hundred thousand short texts then costs
// little more than their bytes (a string object each cost twice that).

#include "devicekit/devicekit.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace devicekit {

class RecordArena {
public:
    // A stable copy of text.
    const char* Keep(const std::string& text) { return Keep(text.data(), text.size()); }
    const char* Keep(const char* text, std::size_t length);
    // The text of a string member of a dict, or null when it is missing or
    // not a string.
    const char* Text(plist_t dict, const char* key);

    HandoverContact* NewContact() { return &contacts_.emplace_back(); }
    HandoverProperty* NewProperty() { return &properties_.emplace_back(); }
    HandoverConversation* NewConversation() { return &conversations_.emplace_back(); }
    HandoverMessage* NewMessage() { return &messages_.emplace_back(); }
    HandoverNote* NewNote() { return &notes_.emplace_back(); }
    HandoverBookmark* NewBookmark() { return &bookmarks_.emplace_back(); }
    HandoverCall* NewCall() { return &calls_.emplace_back(); }
    // A stable copy of bytes that are not text (a contact's picture).
    const unsigned char* KeepBytes(const std::string& bytes)
    {
        return reinterpret_cast<const unsigned char*>(Keep(bytes.data(), bytes.size()));
    }

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;    // short texts, packed
    std::size_t blockUsed_ = kBlockBytes;            // of the last block; full before the first
    std::vector<std::unique_ptr<char[]>> longTexts_; // one each
    std::deque<HandoverContact> contacts_;
    std::deque<HandoverProperty> properties_;
    std::deque<HandoverConversation> conversations_;
    std::deque<HandoverMessage> messages_;
    std::deque<HandoverNote> notes_;
    std::deque<HandoverBookmark> bookmarks_;
    std::deque<HandoverCall> calls_;
};

} // namespace devicekit

#endif
