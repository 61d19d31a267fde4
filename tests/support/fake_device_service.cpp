#include "support/fake_device_service.h"

#include <list>
#include <memory>
#include <mutex>
#include <set>

#include "device/device_services.h"

namespace {

FakeDeviceWorld world;
// Guards the unlock state and attempts: UnlockBackup runs on a worker.
std::mutex unlockMutex;
std::set<std::string> unlockedIds;

struct FakePodDevice : PodDevice {
    FakeDeviceSpec config;
};

struct FakeContacts {
    std::vector<HandoverContact> records;
};
std::list<FakeContacts> contactLists;

const FakeDeviceSpec* FindSpec(const char* id)
{
    for (const FakeDeviceSpec& config : world.devices) {
        if (config.id == id)
            return &config;
    }
    return nullptr;
}

plist_t MediaList(int count)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "number", plist_new_uint(count));
    plist_dict_set_item(dict, "item", plist_new_array());
    return dict;
}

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

plist_t GetDeviceInfo(PodDevice* device)
{
    const FakeDeviceSpec& config = static_cast<FakePodDevice*>(device)->config;
    plist_t dict = plist_new_dict();
    if (!config.name.empty())
        plist_dict_set_item(dict, "DeviceName", plist_new_string(config.name.c_str()));
    plist_dict_set_item(dict, "Type", plist_new_string(config.type.c_str()));
    if (!config.backupDate.empty()) {
        plist_dict_set_item(dict, "Version", plist_new_string("17.2"));
        plist_dict_set_item(dict, "SerialNumber", plist_new_string("F2LXK0AAHG7F"));
        plist_dict_set_item(dict, "BackupDate", plist_new_string(config.backupDate.c_str()));
        plist_dict_set_item(dict, "BackupComplete", plist_new_bool(config.backupComplete ? 1 : 0));
        plist_dict_set_item(dict, "BackupEncrypted", plist_new_bool(config.password.empty() ? 0 : 1));
        plist_dict_set_item(dict, "BackupSize", plist_new_uint(config.backupSize));
    }
    return dict;
}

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
int Copy(PodDevice*, const char* devicePath, const char* localPath, PodProgressCallback)
{
    return world.copyFile ? world.copyFile(devicePath, localPath) : POD_COPY_FAILED;
}
int IsFolder(PodDevice*, const char*)
{
    return 0;
}

plist_t ListDevices()
{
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
    world.opened.push_back(id);
    const FakeDeviceSpec* config = FindSpec(id);
    if (config == nullptr || config->openFails)
        return nullptr;
    auto* device = new FakePodDevice;
    device->impl = nullptr;
    device->config = *config;
    device->Initialize = &Initialize;
    device->GetDeviceInfo = &GetDeviceInfo;
    device->CopyFileToLocal = &Copy;
    device->CopyFolderToLocal = &Copy;
    device->GetMusic = device->GetMovies = device->GetPodcasts = device->GetTvShows = &GetList;
    device->GetAudiobooks = device->GetVoiceMemos = device->GetRingtones = device->GetCameraRoll = &GetList;
    device->GetPlaylists = device->GetBooks = &GetArrayList;
    device->GetPhotos = &GetPhotos;
    device->IsFolder = &IsFolder;
    return device;
}

void CloseDevice(PodDevice* device)
{
    auto* fake = static_cast<FakePodDevice*>(device);
    world.closed.push_back(fake->config.id);
    delete fake;
}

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
HandoverBookmark* GetBookmarks(void*, const char*, int* count)
{
    *count = 0;
    return nullptr;
}
void FreeContacts(HandoverContact* head)
{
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
    world.callContacts.push_back(contacts);
    const FakeDeviceSpec* config = FindSpec(id);
    *count = config != nullptr ? config->callCount : 0;
    return config != nullptr ? config->calls : nullptr;
}
void FreeCalls(HandoverCall* head)
{
    if (head != nullptr)
        world.freedCalls.push_back(head);
}

void SetBackupFolders(const char* folders)
{
    world.backupFolderCalls.push_back(folders != nullptr ? folders : "");
}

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

PodDeviceService deviceService{&ListDevices, &OpenDevice, &CloseDevice};
HandoverService contentService{&GetContacts,  &GetMessages, &GetNotes,      &GetBookmarks, &FreeContacts,
                               &FreeMessages, &FreeNotes,   &FreeBookmarks, &GetCalls,     &FreeCalls};

} // namespace

FakeDeviceWorld& InstallFakeDeviceServices()
{
    world = FakeDeviceWorld();
    {
        std::lock_guard<std::mutex> lock(unlockMutex);
        unlockedIds.clear();
    }
    SetDeviceServices(&deviceService, &contentService);
    SetBackupService(&backupService);
    return world;
}

void UninstallFakeDeviceServices()
{
    SetDeviceServices(nullptr, nullptr);
    SetBackupService(nullptr);
}

std::vector<std::string> FakeUnlockAttempts()
{
    std::lock_guard<std::mutex> lock(unlockMutex);
    return world.unlockAttempts;
}
