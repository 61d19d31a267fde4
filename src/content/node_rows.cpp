/*
 * Maps a navigation node's content variant to the row builder of its alternative, and reads the
 * current device's songs under the table's mutex.
 */
#include "content/node_rows.h"

#include "content/media_rows.h"
#include "content/record_rows.h"
#include "device/device_table.h"

std::vector<ContentRow> BuildNodeRows(Category kind, const NodeContent& content)
{
    using Rows = std::vector<ContentRow>;
    if (HoldsNothing(content))
        return Rows();
    // Plist content goes through BuildCategoryRows with the node's kind, which gives no rows for a
    // category that is not a media list.
    return std::visit(
        Overloaded{
            [](std::monostate) { return Rows(); },
            [kind](plist_t list) { return BuildCategoryRows(kind, list); },
            [](const std::vector<HandoverContact*>* contacts) { return BuildContactRows(*contacts); },
            [](const HandoverConversation* head) { return BuildConversationRows(head); },
            [](const HandoverNote* head) { return BuildNoteRows(head); },
            [](const HandoverBookmark* root) { return BuildBookmarkRows(root); },
            [](const HandoverCall* head) { return BuildCallRows(head); },
        },
        content);
}

std::vector<ContentRow> CurrentDeviceMusicRows(DeviceTable& table)
{
    // The lock covers both the slot lookup and the row building, so slot->music is only read while
    // the mutex is held.
    wxMutexLocker lock(table.deviceTableMutex);
    const DeviceSlot* slot = CurrentSlot(table);
    return slot != nullptr ? BuildNodeRows(Category::Music, slot->music) : std::vector<ContentRow>();
}
