/*
 * Inspects both ends of a failed copy: ProbeExportFolder checks the destination with stat, statvfs
 * and access, IsDeviceListed searches the device service's list, and DiagnoseCopyFailure ranks
 * their answers above the copy's errno.
 */
#include "device/export/copy_failure_diagnosis.h"

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <devicekit/devicekit.h>

#include "device/device_services.h"
#include "device/plist_fields.h"

int ProbeExportFolder(const wxString& folder)
{
    const wxScopedCharBuffer path = folder.utf8_str();
    struct stat info {};
    if (stat(path, &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    struct statvfs fileSystem {};
    // A failed statvfs is not treated as an error; the access check below still decides.
    if (statvfs(path, &fileSystem) == 0 && (fileSystem.f_flag & ST_RDONLY) != 0)
        return EROFS;
    if (access(path, W_OK | X_OK) != 0)
        return errno;
    return 0;
}

bool IsDeviceListed(const wxString& deviceId)
{
    PodDeviceService* service = GetPodDeviceService();
    if (service == nullptr || deviceId.empty())
        return false;
    // The listed array is freed by plist_free when list goes out of scope, whether or not anything
    // matched.
    const std::unique_ptr<void, decltype(&plist_free)> list(service->ListDevices(), &plist_free);
    bool listed = false;
    ForEachArrayElement(static_cast<plist_t>(list.get()),
                        [&](plist_t entry) { listed = listed || DictString(entry, "value") == deviceId; });
    return listed;
}

ExportFailure DiagnoseCopyFailure(int copyError, int folderError, bool deviceListed)
{
    if (!deviceListed)
        return ExportFailure::kDeviceDisconnected;
    if (folderError != 0)
        return ExportFailureFromErrno(folderError, ExportSide::kComputer);
    // With a folder that takes new files, whatever the copy met that is not
    // about room to write was met on the device's side.
    return ExportFailureFromErrno(copyError, ExportSide::kDevice);
}
