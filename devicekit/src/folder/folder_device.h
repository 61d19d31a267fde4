#ifndef DEVICEKIT_FOLDER_DEVICE_H
#define DEVICEKIT_FOLDER_DEVICE_H
// A device kept in a folder on the computer: device.plist describes it,
// lists/ holds its eleven content lists, records/ its contacts, messages,
// notes and bookmarks, and files/ its files under their device paths (the
// layout is documented in the library's README). Read-only once open, so
// one object may serve several threads at once: device.plist is read once,
// when the device is opened, and the only state that changes afterwards is
// the budget its lists draw from, which guards itself. Nothing inside the
// folder can lead a read outside it: its files are opened without following
// links (see ConfinedOpen).

#include "device_path_resolver.h"
#include "device_source.h"
#include "devicekit/devicekit.h"
#include "folder/list_shapes.h"
#include "list_budget.h"
#include "plist_file.h"

#include <string>

namespace devicekit {

class FolderDevice : public DeviceSource {
public:
    static constexpr const char* kInfoFile = "device.plist";
    static constexpr const char* kConnectionTypeKey = "ConnectionType";
    static constexpr const char* kInitializeResultKey = "InitializeResult";

    using List = DeviceList;

    // folder: the canonical device folder (the user may have named it through
    // a link; what lies inside it is never followed out).
    explicit FolderDevice(const std::string& folder);

    // Initialize's answer when the folder declares a result that is not an int.
    static constexpr int kInitializeFailed = -1;

    // The result the folder declares under "InitializeResult" (0 without one).
    int Initialize(const char* workingFolder) override;
    // A copy of the device information read at opening.
    PlistPtr GetDeviceInfo() const override;
    // The list in its exact shape; null when its file is missing or unusable,
    // or when the list would go over the device's list budget (reported
    // through LibraryLog).
    PlistPtr GetList(List list) const override;
    int CopyFileToLocal(const char* devicePath, const char* localPath,
                        PodProgressCallback progress) const override;
    int CopyFolderToLocal(const char* devicePath, const char* localFolder,
                          PodProgressCallback progress) const override;
    bool IsFolder(const char* devicePath) const override;

    // The records/ files (see RecordReader).
    HandoverContact* Contacts(RecordArena* arena, int* count) const override;
    HandoverConversation* Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const override;
    HandoverNote* Notes(RecordArena* arena, int* count) const override;
    HandoverBookmark* Bookmarks(RecordArena* arena, int* count) const override;

    // Path of a file of the list or record folders, e.g. RecordPath("contacts").
    static std::string ListPath(const std::string& folder, List list);
    static std::string RecordPath(const std::string& folder, const char* name);

private:
    // Reshapes a parsed file within the budget; null (reported) when over it.
    PlistPtr Reshape(const std::string& path, plist_t source, ListShapes::Shape shape) const;

    std::string folder_;
    DevicePathResolver files_;
    mutable ListBudget budget_;
    PlistPtr info_;
    int initializeResult_ = POD_INIT_READY;
};

} // namespace devicekit

#endif
