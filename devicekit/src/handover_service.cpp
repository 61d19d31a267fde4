// The content service table: contacts, messages, notes and bookmarks of a
// device as linked records. Each list lives in its own arena, kept by the
// record store until its head comes back to the matching Free* entry.

#include "devicekit/devicekit.h"

#include "device_locator.h"
#include "record_store.h"

#include <memory>

namespace devicekit {

namespace {

// Runs read for the device with this id (the open one when it is open);
// null and a count of 0 for a device that is not listed now.
template <typename Record, typename Read>
Record* ReadRecords(const char* deviceId, int* count, Read read)
{
    int ignored = 0;
    if (!count)
        count = &ignored;
    *count = 0;
    const std::shared_ptr<DeviceSource> source = DeviceLocator::Acquire(deviceId);
    if (!source)
        return nullptr;
    auto arena = std::make_unique<RecordArena>();
    Record* head = read(*source, arena.get(), count);
    return RecordStore::Keep(head, std::move(arena));
}

HandoverContact* GetContacts(void*, const char* deviceId, int* count)
{
    return ReadRecords<HandoverContact>(
        deviceId, count,
        [](const DeviceSource& source, RecordArena* arena, int* n) { return source.Contacts(arena, n); });
}

HandoverConversation* GetMessages(void*, const char* deviceId, int* count, HandoverContact* contacts)
{
    return ReadRecords<HandoverConversation>(deviceId, count,
                                             [contacts](const DeviceSource& source, RecordArena* arena, int* n) {
                                                 return source.Messages(arena, n, contacts);
                                             });
}

HandoverNote* GetNotes(void*, const char* deviceId, int* count)
{
    return ReadRecords<HandoverNote>(deviceId, count, [](const DeviceSource& source, RecordArena* arena, int* n) {
        return source.Notes(arena, n);
    });
}

HandoverBookmark* GetBookmarks(void*, const char* deviceId, int* count)
{
    return ReadRecords<HandoverBookmark>(
        deviceId, count,
        [](const DeviceSource& source, RecordArena* arena, int* n) { return source.Bookmarks(arena, n); });
}

HandoverCall* GetCalls(void*, const char* deviceId, int* count, HandoverContact* contacts)
{
    return ReadRecords<HandoverCall>(deviceId, count,
                                     [contacts](const DeviceSource& source, RecordArena* arena, int* n) {
                                         return source.Calls(arena, n, contacts);
                                     });
}

void FreeContacts(HandoverContact* head)
{
    RecordStore::Release(head);
}
void FreeMessages(HandoverConversation* head)
{
    RecordStore::Release(head);
}
void FreeNotes(HandoverNote* head)
{
    RecordStore::Release(head);
}
void FreeBookmarks(HandoverBookmark* root)
{
    RecordStore::Release(root);
}
void FreeCalls(HandoverCall* head)
{
    RecordStore::Release(head);
}

} // namespace

} // namespace devicekit

extern "C" HandoverService* CreateHandoverService(void)
{
    using namespace devicekit;
    return new HandoverService{GetContacts,  GetMessages, GetNotes,      GetBookmarks, FreeContacts,
                               FreeMessages, FreeNotes,   FreeBookmarks, GetCalls,     FreeCalls};
}

extern "C" void FreeHandoverService(HandoverService* service)
{
    delete service;
}
