#pragma once
// What the navigation nodes and the list rows point at, typed: a node's
// content and a row's record. Neither owns anything; the DeviceTable owns
// every plist and record list (the contact vector is the selector entry's
// slot copy) until the next detection starts.

#include <type_traits>
#include <variant>
#include <vector>

#include <devicekit/devicekit.h>
#include <plist/plist.h>

// A node's content: the device information or a category's plist (a list
// dict, the array of shelves or playlists, one shelf or playlist dict), the
// slot's contacts sorted by name, or the head of a record list.
using NodeContent =
    std::variant<std::monostate, plist_t, const std::vector<HandoverContact*>*, const HandoverConversation*,
                 const HandoverNote*, const HandoverBookmark*, const HandoverCall*>;

// The record a row of the contact, conversation, note, bookmark or call list
// shows; empty for media and picture rows.
using RowRecord = std::variant<std::monostate, const HandoverContact*, const HandoverConversation*,
                               const HandoverNote*, const HandoverBookmark*, const HandoverCall*>;

// True when a node's content or a row's record holds nothing or a null pointer.
template <class Variant>
bool HoldsNothing(const Variant& content)
{
    return std::visit(
        [](auto pointer) {
            if constexpr (std::is_same_v<decltype(pointer), std::monostate>)
                return true;
            else
                return pointer == nullptr;
        },
        content);
}

// The record of a row if it is a Record, else null.
template <class Record>
const Record* RecordAs(const RowRecord& record)
{
    const Record* const* held = std::get_if<const Record*>(&record);
    return held != nullptr ? *held : nullptr;
}

// The plist of a node's content, null for any other content.
inline plist_t PlistOf(const NodeContent& content)
{
    const plist_t* held = std::get_if<plist_t>(&content);
    return held != nullptr ? *held : nullptr;
}

// Calls one of several lambdas by the alternative a variant holds.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
