// Why a copy off the device failed: the device's presence and the export
// folder's state weigh more than the errno the copy left.
#include <cerrno>

#include <gtest/gtest.h>

#include "device/device_table.h"
#include "device/export/copy_failure_diagnosis.h"
#include "export_fixture.h"
#include "support/read_only_folder.h"
#include "support/temp_home.h"

namespace {

// One row: the errno the copy left, the errno from probing the export folder (0 when the folder
// takes files), whether the device is still listed, and the reason expected.
struct DiagnosisCase {
    int copyError;
    int folderError;
    bool deviceListed;
    ExportFailure reason;
};

TEST(CopyFailureDiagnosis, DeviceThenFolderThenTheCopysErrno)
{
    // The rows trace the precedence: an unlisted device gives kDeviceDisconnected even for ENOSPC;
    // with the device listed, any folder error gives kFolderNotWritable even when the copy said
    // ENOENT; only then does the copy's errno decide, so ENOENT means the file is gone and EACCES
    // or 0 fall to kOther.
    const DiagnosisCase cases[] = {
        {ENOENT, 0, true, ExportFailure::kFileGoneFromDevice},
        {ENOENT, 0, false, ExportFailure::kDeviceDisconnected},
        {ENOSPC, 0, false, ExportFailure::kDeviceDisconnected},
        {ENOSPC, 0, true, ExportFailure::kDiskFull},
        {EDQUOT, 0, true, ExportFailure::kDiskFull},
        {ENOENT, EROFS, true, ExportFailure::kFolderNotWritable},
        {0, EACCES, true, ExportFailure::kFolderNotWritable},
        {ENOENT, ENOENT, true, ExportFailure::kFolderNotWritable}, // the export folder went away
        {EACCES, 0, true, ExportFailure::kOther}, // with a writable folder, an unreadable device file
        {0, 0, true, ExportFailure::kOther},
    };
    for (const DiagnosisCase& c : cases)
        EXPECT_EQ(DiagnoseCopyFailure(c.copyError, c.folderError, c.deviceListed), c.reason)
            << c.copyError << " " << c.folderError << " " << c.deviceListed;
}

TEST(CopyFailureDiagnosis, ProbeTellsWhyAFolderTakesNoNewFile)
{
    const std::string folder = MakeTempFolder("probe");
    WriteTextFile(folder + "/a-file", "x");
    EXPECT_EQ(ProbeExportFolder(wxString::FromUTF8(folder)), 0);
    // A missing path reports ENOENT, and a path naming a regular file reports ENOTDIR.
    EXPECT_EQ(ProbeExportFolder(wxString::FromUTF8(folder + "/gone")), ENOENT);
    EXPECT_EQ(ProbeExportFolder(wxString::FromUTF8(folder + "/a-file")), ENOTDIR);
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"a-file"}); // the probe made nothing

    // The test is skipped where no read-only folder can be set up, and the helper's reason is
    // printed.
    ReadOnlyFolder readOnly("probe-read-only");
    if (!readOnly.Ready())
        GTEST_SKIP() << "no read-only folder: " << readOnly.Why();
    const int error = ProbeExportFolder(wxString::FromUTF8(readOnly.Path()));
    // Either errno is accepted: a read-only file system gives EROFS, a folder without write
    // permission gives EACCES.
    EXPECT_TRUE(error == EROFS || error == EACCES) << error;
}

TEST(CopyFailureDiagnosis, DeviceIsListedUntilItsFolderGoes)
{
    TestFolderDevice device("probe-device");
    DetectDevices(device.root);
    wxString id;
    {
        // The table's slots are read under its own mutex; slot 0 holds the single folder device
        // just detected.
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        id = deviceTable.slots[0].deviceId;
    }
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(IsDeviceListed(id));
    // An id that is not in the table, and the empty id, are not listed.
    EXPECT_FALSE(IsDeviceListed("folder-0000000000000000"));
    EXPECT_FALSE(IsDeviceListed(""));
    const std::string moved = device.root + "-unplugged";
    // Moving the root folder away makes the same id unlisted, so the check follows the folder's
    // presence at call time and not only the table detection filled.
    ASSERT_EQ(std::rename(device.root.c_str(), moved.c_str()), 0);
    EXPECT_FALSE(IsDeviceListed(id));
    // The root is moved back so the device folder is where it was for the rest of the run.
    ASSERT_EQ(std::rename(moved.c_str(), device.root.c_str()), 0);
}

} // namespace
