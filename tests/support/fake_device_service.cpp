/*
 * Answers the library's device, content, backup and event function tables from one process-wide
 * FakeDeviceWorld, so tests steer results through its specs and hooks and then read back what the
 * program called. InstallFakeDeviceServices resets the world and the unlocked ids, then hands all
 * three tables to the program. OpenDevice copies a spec into a FakePodDevice, and Initialize and
 * GetDeviceInfo downcast the pointer the library passes back to reach that copy. UnlockBackup runs
 * on a worker and Initialize consults what it unlocked, so both share unlockMutex; the event
 * callback and its context share eventMutex with FireFakeDeviceEvent.
 */
#include "support/fake_device_service.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "device/device_services.h"

namespace {

// Reassigned fresh by each install; the table functions read it directly because plain function
// pointers carry no context.
FakeDeviceWorld world;
// Guards the unlock state and attempts: UnlockBackup runs on a worker.
std::mutex unlockMutex;
// Ids whose backup took the right password (or had none); Initialize checks it, and entries
// survive until the next install.
std::set<std::string> unlockedIds;

// Calls since install; listingsNow rises and falls around each ListDevices call, and
// mostListingsAtOnce keeps its peak.
std::atomic<int> listingCount{0};
std::atomic<int> listingsNow{0};
std::atomic<int> mostListingsAtOnce{0};

// The program's device-event subscription; the mutex is held while the
// callback runs, so an unsubscribe waits for it as the library's does.
std::mutex eventMutex;
PodDeviceEventCallback eventCallback = nullptr; // guarded by eventMutex
void* eventContext = nullptr;                   // guarded by eventMutex

// Only OpenDevice creates these, so the downcast from PodDevice* holds for every device this file
// hands out.
struct FakePodDevice : PodDevice {
    // A copy taken at open, so later edits to world.devices do not reach a device already open.
    FakeDeviceSpec config;
};

struct FakeContacts {
    std::vector<HandoverContact> records;
};
// A std::list keeps each record vector at a fixed address while other nodes are added or removed,
// so the head and next pointers handed out stay valid until FreeContacts drops that node.
std::list<FakeContacts> contactLists;

// Linear search by id; the pointer refers into world.devices, so it becomes invalid if that vector
// grows or the world is replaced.
const FakeDeviceSpec* FindSpec(const char* id)
{
    for (const FakeDeviceSpec& config : world.devices) {
        if (config.id == id)
            return &config;
    }
    return nullptr;
}

// The count goes in "number" while "item" stays empty; MediaList(2) reports two items and lists
// none.
plist_t MediaList(int count)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "number", plist_new_uint(count));
    plist_dict_set_item(dict, "item", plist_new_array());
    return dict;
}

// Logs every folder, null as empty, before answering. A spec with a password answers
// POD_INIT_PASSWORD_NEEDED until its id is in unlockedIds; otherwise, or once unlocked, its
// initResult.
int Initialize(PodDevice* device, const char* folder)
{
    world.initFolders.push_back(folder ? folder : "");
    const FakeDeviceSpec& config = static_cast<FakePodDevice*>(device)->config;
    if (!config.password.empty()) {
        std::lock_guard<std::mutex> lock(unlockMutex);
        if (unlockedIds.count(config.id) == 0)
            return POD_INIT_PASSWORD_NEEDED;
    }
    return config.initResult;
}

// A backup (backupDate set) gets version, serial and backup fields, with BackupEncrypted true
// exactly when a password is set; a connected device (connection set) gets fixed storage figures.
// With both set, the connection's Version is set after the backup's and replaces it.
plist_t GetDeviceInfo(PodDevice* device)
{
    const FakeDeviceSpec& config = static_cast<FakePodDevice*>(device)->config;
    plist_t dict = plist_new_dict();
    if (!config.name.empty())
        plist_dict_set_item(dict, "DeviceName", plist_new_string(config.name.c_str()));
    // model, when set, stands in for the listed type.
    plist_dict_set_item(dict, "Type",
                        plist_new_string((config.model.empty() ? config.type : config.model).c_str()));
    if (!config.backupDate.empty()) {
        plist_dict_set_item(dict, "Version", plist_new_string("17.2"));
        plist_dict_set_item(dict, "SerialNumber", plist_new_string("F2LXK0AAHG7F"));
        plist_dict_set_item(dict, "BackupDate", plist_new_string(config.backupDate.c_str()));
        plist_dict_set_item(dict, "BackupComplete", plist_new_bool(config.backupComplete ? 1 : 0));
        plist_dict_set_item(dict, "BackupEncrypted", plist_new_bool(config.password.empty() ? 0 : 1));
        plist_dict_set_item(dict, "BackupSize", plist_new_uint(config.backupSize));
    }
    if (!config.connection.empty()) {
        // Figures in units of 2^30 bytes: 64 in all, 8+12+20+8 = 48 used and 16 available.
        const uint64_t gigabyte = uint64_t{1} << 30;
        plist_dict_set_item(dict, "Version", plist_new_string("17.3.1"));
        plist_dict_set_item(dict, "SerialNumber", plist_new_string("F2LXK0AAHG7F"));
        plist_dict_set_item(dict, "Catacity", plist_new_uint(64 * gigabyte));
        plist_dict_set_item(dict, "Audio", plist_new_uint(8 * gigabyte));
        plist_dict_set_item(dict, "Video", plist_new_uint(12 * gigabyte));
        plist_dict_set_item(dict, "Photos", plist_new_uint(20 * gigabyte));
        plist_dict_set_item(dict, "Others", plist_new_uint(8 * gigabyte));
        plist_dict_set_item(dict, "Available", plist_new_uint(16 * gigabyte));
        plist_dict_set_item(dict, "Connection", plist_new_string(config.connection.c_str()));
        if (!config.recordsBackupDate.empty())
            plist_dict_set_item(dict, "RecordsBackupDate", plist_new_string(config.recordsBackupDate.c_str()));
    }
    return dict;
}

// Every media kind and range gets the same dictionary reporting one item; playlists and books get
// an empty array.
plist_t GetList(PodDevice*, int, int)
{
    return MediaList(1);
}
plist_t GetArrayList(PodDevice*, int, int)
{
    return plist_new_array();
}
plist_t GetPhotos(PodDevice*)
{
    return MediaList(2);
}
// The progress hook wins over copyFile and runs on the calling thread; with neither set every copy
// answers POD_COPY_FAILED.
int Copy(PodDevice*, const char* devicePath, const char* localPath, PodProgressCallback progress)
{
    if (world.copyFileWithProgress)
        return world.copyFileWithProgress(devicePath, localPath, progress);
    return world.copyFile ? world.copyFile(devicePath, localPath) : POD_COPY_FAILED;
}
int CopyThumbnail(PodDevice*, const char* devicePath, const char* localPath)
{
    return world.copyThumbnail ? world.copyThumbnail(devicePath, localPath) : POD_COPY_FAILED;
}
// No device path is ever a folder.
int IsFolder(PodDevice*, const char*)
{
    return 0;
}

// Counts the calls running at once while it lives.
struct ListingInProgress {
    ListingInProgress()
    {
        ++listingCount;
        const int now = ++listingsNow;
        int most = mostListingsAtOnce.load();
        // On failure compare_exchange_weak reloads most, so the loop ends once the stored peak is
        // at least now or this thread stored it: peak 1 and now 2 swaps in 2, but if another
        // thread stored 3 first, most becomes 3 and the loop stops.
        while (now > most && !mostListingsAtOnce.compare_exchange_weak(most, now)) {
        }
    }
    ~ListingInProgress() { --listingsNow; }
};

// The hook runs inside the counted span, so a test can hold one detection there while another
// starts. listIsNull then answers null; otherwise one {type, value} dictionary per spec, in world
// order.
plist_t ListDevices()
{
    const ListingInProgress listing;
    if (world.duringListing)
        world.duringListing();
    if (world.listIsNull)
        return nullptr;
    plist_t array = plist_new_array();
    for (const FakeDeviceSpec& config : world.devices) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "type", plist_new_string(config.type.c_str()));
        plist_dict_set_item(entry, "value", plist_new_string(config.id.c_str()));
        plist_array_append_item(array, entry);
    }
    return array;
}

PodDevice* OpenDevice(const char* id, const char* /*type*/)
{
    // Every requested id is logged, including unknown ones and ones whose open fails, which answer
    // null.
    world.opened.push_back(id);
    const FakeDeviceSpec* config = FindSpec(id);
    if (config == nullptr || config->openFails)
        return nullptr;
    auto* device = new FakePodDevice;
    device->impl = nullptr;
    device->config = *config;
    device->Initialize = &Initialize;
    device->GetDeviceInfo = &GetDeviceInfo;
    // Files and folders share the same copy function.
    device->CopyFileToLocal = &Copy;
    device->CopyFolderToLocal = &Copy;
    device->GetMusic = device->GetMovies = device->GetPodcasts = device->GetTvShows = &GetList;
    device->GetAudiobooks = device->GetVoiceMemos = device->GetRingtones = device->GetCameraRoll = &GetList;
    device->GetPlaylists = device->GetBooks = &GetArrayList;
    device->GetPhotos = &GetPhotos;
    device->IsFolder = &IsFolder;
    // Decided at open, so a thumbnail hook set later does not show on a device already open.
    device->CopyThumbnailToLocal = world.copyThumbnail ? &CopyThumbnail : nullptr;
    return device;
}

void CloseDevice(PodDevice* device)
{
    auto* fake = static_cast<FakePodDevice*>(device);
    // Logs the id from the device's own copy of its spec, then frees what OpenDevice allocated.
    world.closed.push_back(fake->config.id);
    delete fake;
}

// Each call builds a fresh chain in its own list node; unknown ids and specs without names give
// null and a count of 0. Names {"A", nullptr} give two records, the first linking to the second
// and the second's next null.
HandoverContact* GetContacts(void*, const char* id, int* count)
{
    const FakeDeviceSpec* config = FindSpec(id);
    *count = 0;
    if (config == nullptr || config->contactNames.empty())
        return nullptr;
    contactLists.emplace_back();
    auto& records = contactLists.back().records;
    records.resize(config->contactNames.size());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].name = config->contactNames[i];
        records[i].properties = nullptr;
        records[i].next = i + 1 < records.size() ? &records[i + 1] : nullptr;
    }
    *count = static_cast<int>(records.size());
    return records.data();
}

// The test's own records and count are handed back as they are; FreeMessages and FreeNotes do
// nothing because the test owns them.
HandoverConversation* GetMessages(void*, const char* id, int* count, HandoverContact*)
{
    const FakeDeviceSpec* config = FindSpec(id);
    *count = config != nullptr ? config->messageCount : 0;
    return config != nullptr ? config->messages : nullptr;
}
HandoverNote* GetNotes(void*, const char* id, int* count)
{
    const FakeDeviceSpec* config = FindSpec(id);
    *count = config != nullptr ? config->noteCount : 0;
    return config != nullptr ? config->notes : nullptr;
}
// Never any bookmarks.
HandoverBookmark* GetBookmarks(void*, const char*, int* count)
{
    *count = 0;
    return nullptr;
}
void FreeContacts(HandoverContact* head)
{
    // Drops only the node whose first record is head; a pointer that did not come from GetContacts
    // matches nothing and nothing is freed.
    contactLists.remove_if(
        [head](const FakeContacts& list) { return !list.records.empty() && list.records.data() == head; });
}
void FreeMessages(HandoverConversation*)
{
}
void FreeNotes(HandoverNote*)
{
}
void FreeBookmarks(HandoverBookmark*)
{
}
HandoverCall* GetCalls(void*, const char* id, int* count, HandoverContact* contacts)
{
    // Logs the contacts pointer it was given, null included, before looking up the records.
    world.callContacts.push_back(contacts);
    const FakeDeviceSpec* config = FindSpec(id);
    *count = config != nullptr ? config->callCount : 0;
    return config != nullptr ? config->calls : nullptr;
}
void FreeCalls(HandoverCall* head)
{
    // Only non-null heads are logged.
    if (head != nullptr)
        world.freedCalls.push_back(head);
}

void SetBackupFolders(const char* folders)
{
    world.backupFolderCalls.push_back(folders != nullptr ? folders : "");
}

// The hook runs before the lock is taken, so a test holding the unlock there blocks neither
// Initialize nor FakeUnlockAttempts. Every attempt is logged, unknown ids included, and a spec
// without a password accepts any password.
int UnlockBackup(const char* id, const char* password)
{
    if (world.duringUnlock)
        world.duringUnlock();
    const FakeDeviceSpec* config = FindSpec(id);
    std::lock_guard<std::mutex> lock(unlockMutex);
    world.unlockAttempts.push_back(std::string(id) + ":" + password);
    if (config == nullptr)
        return POD_UNLOCK_FAILED;
    if (config->password.empty() || config->password == password) {
        unlockedIds.insert(config->id);
        return POD_UNLOCK_OK;
    }
    return POD_UNLOCK_WRONG_PASSWORD;
}

BackupService backupService{&SetBackupFolders, &UnlockBackup};

// Replaces any earlier subscription and always answers 0.
int SubscribeEvents(PodDeviceEventCallback callback, void* context)
{
    std::lock_guard<std::mutex> lock(eventMutex);
    eventCallback = callback;
    eventContext = context;
    return 0;
}

void UnsubscribeEvents()
{
    std::lock_guard<std::mutex> lock(eventMutex);
    eventCallback = nullptr;
    eventContext = nullptr;
}

DeviceEventService eventService{&SubscribeEvents, &UnsubscribeEvents};

PodDeviceService deviceService{&ListDevices, &OpenDevice, &CloseDevice};
HandoverService contentService{&GetContacts,  &GetMessages, &GetNotes,      &GetBookmarks, &FreeContacts,
                               &FreeMessages, &FreeNotes,   &FreeBookmarks, &GetCalls,     &FreeCalls};

} // namespace

// Resets the world, the unlocked ids and the listing totals, but not listingsNow or the event
// subscription, then installs all three tables. The reference returned is the global world.
FakeDeviceWorld& InstallFakeDeviceServices()
{
    world = FakeDeviceWorld();
    {
        std::lock_guard<std::mutex> lock(unlockMutex);
        unlockedIds.clear();
    }
    listingCount = 0;
    mostListingsAtOnce = 0;
    SetDeviceServices(&deviceService, &contentService);
    SetBackupService(&backupService);
    SetDeviceEventService(&eventService);
    return world;
}

void UninstallFakeDeviceServices()
{
    SetDeviceServices(nullptr, nullptr);
    SetBackupService(nullptr);
    SetDeviceEventService(nullptr);
}

int FakeListingCount()
{
    return listingCount.load();
}

int FakeMostListingsAtOnce()
{
    return mostListingsAtOnce.load();
}

// eventMutex is held across the call, so an UnsubscribeEvents on another thread waits until the
// callback returns. The callback runs on a new thread that is joined before returning, so the
// captured deviceId pointer is still live while it runs.
bool FireFakeDeviceEvent(int event, const char* deviceId)
{
    std::lock_guard<std::mutex> lock(eventMutex);
    if (eventCallback == nullptr)
        return false;
    std::thread library([event, deviceId] { eventCallback(event, deviceId, eventContext); });
    library.join();
    return true;
}

bool IsFakeDeviceEventSubscribed()
{
    std::lock_guard<std::mutex> lock(eventMutex);
    return eventCallback != nullptr;
}

std::vector<std::string> FakeUnlockAttempts()
{
    std::lock_guard<std::mutex> lock(unlockMutex);
    // A copy, so the caller reads it without the lock.
    return world.unlockAttempts;
}
