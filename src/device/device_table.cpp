/*
 * Holds the single DeviceTable and releases what its slots own: each open device is closed through
 * the device service, each plist and record list is freed, and the slot's pointers end null and
 * its counts zero. CurrentSlot checks currentIndex against both deviceCount and the slot array
 * before handing out a slot.
 */
#include "device/device_table.h"

#include "device/device_services.h"

DeviceTable deviceTable;

namespace {

void FreePlist(plist_t& node)
{
    if (node != nullptr)
        plist_free(node);
    node = nullptr;
}

} // namespace

void DeviceTable::ReleaseContent()
{
    PodDeviceService* devices = GetPodDeviceService();
    HandoverService* content = GetHandoverService();
    // deviceCount is clamped to kSlotCount, so with deviceCount 12 only slots 0 to 9 are visited.
    const int used = deviceCount < kSlotCount ? deviceCount : kSlotCount;
    for (int i = 0; i < used; ++i) {
        DeviceSlot& slot = slots[i];
        if (slot.device != nullptr && devices != nullptr)
            devices->CloseDevice(slot.device);
        slot.device = nullptr;

        for (plist_t* node :
             {&slot.deviceInfo, &slot.music, &slot.movies, &slot.tvShows, &slot.podcasts, &slot.audiobooks,
              &slot.books, &slot.ringtones, &slot.playlists, &slot.voiceMemos, &slot.cameraRoll, &slot.photos})
            FreePlist(*node);

        // The record lists go too: the navigation pane has emptied its selector
        // and tree before a detection starts, so nothing points into them.
        slot.sortedContacts.clear();
        if (content != nullptr) {
            content->FreeMessages(slot.messages);
            content->FreeContacts(slot.contacts);
            content->FreeNotes(slot.notes);
            content->FreeBookmarks(slot.bookmarks);
            // FreeCalls may be absent from the table, so it is checked, while the other free
            // entries are called without a check.
            if (content->FreeCalls != nullptr)
                content->FreeCalls(slot.calls);
        }
        slot.messages = nullptr;
        slot.contacts = nullptr;
        slot.notes = nullptr;
        slot.bookmarks = nullptr;
        slot.calls = nullptr;
        slot.contactCount = slot.messageCount = slot.noteCount = slot.bookmarkCount = slot.callCount = 0;
    }
}

DeviceSlot* CurrentSlot(DeviceTable& table)
{
    // An index of -1, or one at or past the number of listed devices, gives null rather than a
    // stale slot.
    if (table.currentIndex < 0 || table.currentIndex >= table.deviceCount ||
        table.currentIndex >= DeviceTable::kSlotCount)
        return nullptr;
    DeviceSlot* slot = &table.slots[table.currentIndex];
    return slot->inUse ? slot : nullptr;
}
