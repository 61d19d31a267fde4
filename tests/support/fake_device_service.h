#pragma once
// Device and content services made of test data, put in place of the
// library's own with SetDeviceServices. One fake world per test; its tables
// use plain function pointers, so the world is a process-wide instance. The
// device events are faked too: a test fires them at whatever the program
// subscribed.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>

#include <devicekit/devicekit.h>

struct FakeDeviceSpec {
    FakeDeviceSpec(std::string id_ = "", std::string type_ = "iPhone", std::string name_ = "Phone",
                   int initResult_ = POD_INIT_READY, bool openFails_ = false,
                   std::vector<const char*> contactNames_ = {})
        : id(std::move(id_)),
          type(std::move(type_)),
          name(std::move(name_)),
          initResult(initResult_),
          openFails(openFails_),
          contactNames(std::move(contactNames_))
    {
    }

    std::string id;
    std::string type = "iPhone";
    std::string name = "Phone"; // empty: no "DeviceName" in the device information
    int initResult = POD_INIT_READY;
    bool openFails = false;
    std::vector<const char*> contactNames; // null entries are nameless contacts
    // Records the content service gives for the device, owned by the test
    // and linked by it; null gives none. The counts are what it reports.
    HandoverConversation* messages = nullptr;
    int messageCount = 0;
    HandoverNote* notes = nullptr;
    int noteCount = 0;
    HandoverCall* calls = nullptr;
    int callCount = 0;

    // A backup: its device information carries these instead of storage
    // figures (when backupDate is set). With a password it is encrypted:
    // Initialize answers POD_INIT_PASSWORD_NEEDED until UnlockBackup was
    // given that password.
    std::string backupDate;
    bool backupComplete = true;
    uint64_t backupSize = 0;
    std::string password;

    // A connected device ("USB" or "Network"): its device information has
    // storage figures (64 GB, a quarter free), the connection and, when set,
    // the date of the backup its records come from.
    std::string connection;
    std::string recordsBackupDate;
    // The device information's "Type" when it is not the listed type (a
    // connected device is listed as "usb" or "network").
    std::string model;
};

struct FakeDeviceWorld {
    std::vector<FakeDeviceSpec> devices;
    bool listIsNull = false;
    // What CopyFileToLocal does (on whichever thread calls it); unset: fails.
    std::function<int(const char* devicePath, const char* localPath)> copyFile;
    // The same with the progress callback the program gave; when set it is
    // called instead of copyFile.
    std::function<int(const char* devicePath, const char* localPath, PodProgressCallback progress)>
        copyFileWithProgress;
    // What CopyThumbnailToLocal does; unset: the devices have no such entry.
    std::function<int(const char* devicePath, const char* localPath)> copyThumbnail;
    // Called inside ListDevices (on the detecting thread) before it answers;
    // a test holds a detection there.
    std::function<void()> duringListing;

    // What the program did.
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    std::vector<std::string> initFolders;
    // The contacts each GetCalls was given, and the heads FreeCalls released.
    std::vector<const HandoverContact*> callContacts;
    std::vector<const HandoverCall*> freedCalls;
    // Every SetBackupFolders argument, in order, and every UnlockBackup
    // attempt as "id:password".
    std::vector<std::string> backupFolderCalls;
    std::vector<std::string> unlockAttempts;
    // Called inside UnlockBackup (on the worker that unlocks) before it
    // answers; a test holds the unlock there to see the waiting state.
    std::function<void()> duringUnlock;
};

// Installs the fake services with a fresh world and returns it; Uninstall puts
// the library's services back.
// The backup entries go to the same world; a backup unlocked stays unlocked
// until the next install.
FakeDeviceWorld& InstallFakeDeviceServices();
// The unlock attempts so far, read under the lock the unlocking worker takes.
std::vector<std::string> FakeUnlockAttempts();
void UninstallFakeDeviceServices();

// How many times ListDevices was called since the install, and the most calls
// that ran at the same time.
int FakeListingCount();
int FakeMostListingsAtOnce();

// Calls the program's device-event callback with (event, deviceId) from a
// thread of its own, as the library does, and waits until it returned; false
// when nothing is subscribed. The subscription outlives installs: it ends
// when the program unsubscribes.
bool FireFakeDeviceEvent(int event, const char* deviceId);
bool IsFakeDeviceEventSubscribed();
