// The reasons of failed exports: which errno on which side of a copy means
// what to the user, and the words for each reason.
#include <cerrno>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "device/export/export_failure.h"

namespace {

// One row: an errno, the side of the copy that reported it, and the reason expected.
struct ErrnoCase {
    int error;
    ExportSide side;
    ExportFailure reason;
};

TEST(ExportFailure, ErrnoMapsToTheReasonOfItsSide)
{
    const ExportSide computer = ExportSide::kComputer;
    const ExportSide device = ExportSide::kDevice;
    // The same errno can mean different things on each side: ENOENT on the computer means the
    // export folder itself went away, on the device it means the file is gone; EACCES is the
    // folder's fault on the computer but kOther on the device; ENOSPC is a full disk on either
    // side; ENODEV means disconnection only on the device; an errno of 0 is kOther.
    const ErrnoCase cases[] = {
        {EACCES, computer, ExportFailure::kFolderNotWritable},
        {EPERM, computer, ExportFailure::kFolderNotWritable},
        {EROFS, computer, ExportFailure::kFolderNotWritable},
        {ENOENT, computer, ExportFailure::kFolderNotWritable}, // the folder itself went away
        {ENOSPC, computer, ExportFailure::kDiskFull},
        {EDQUOT, computer, ExportFailure::kDiskFull},
        {ENOSPC, device, ExportFailure::kDiskFull},
        {ENOENT, device, ExportFailure::kFileGoneFromDevice},
        {ENOTDIR, device, ExportFailure::kFileGoneFromDevice},
        {EACCES, device, ExportFailure::kOther}, // an unreadable device file is not the folder's fault
        {ENODEV, device, ExportFailure::kDeviceDisconnected},
        {ECONNRESET, device, ExportFailure::kDeviceDisconnected},
        {ENODEV, computer, ExportFailure::kOther},
        {EIO, computer, ExportFailure::kOther},
        {EFBIG, computer, ExportFailure::kOther}, // too big for the file system is not a full disk
        {0, device, ExportFailure::kOther},
    };
    // The message names the errno and the side, so a failing row can be found.
    for (const ErrnoCase& c : cases)
        EXPECT_EQ(ExportFailureFromErrno(c.error, c.side), c.reason)
            << "errno " << c.error << (c.side == computer ? " on the computer" : " on the device");
}

TEST(ExportFailure, EveryReasonHasItsOwnTranslatedSentence)
{
    // Every reason is listed here, and the German sentences below follow in the same order,
    // compared index by index, so each reason is checked to have its own sentence.
    const ExportFailure reasons[] = {ExportFailure::kFolderNotWritable,
                                     ExportFailure::kDiskFull,
                                     ExportFailure::kFileGoneFromDevice,
                                     ExportFailure::kDeviceDisconnected,
                                     ExportFailure::kPartUnreadable,
                                     ExportFailure::kNameTooLong,
                                     ExportFailure::kOther};
    const char* const german[] = {"In den Ordner kann nicht geschrieben werden.",
                                  "Der Datenträger ist voll.",
                                  "Die Datei ist nicht mehr auf dem Gerät.",
                                  "Die Verbindung zum Gerät wurde getrennt.",
                                  "Ein Teil davon kann nicht vom Gerät gelesen werden.",
                                  "Sein Name ist zu lang für eine Datei auf diesem Computer.",
                                  "Ein unerwarteter Fehler ist aufgetreten."};
    InstallLocale(kLanguageGerman);
    for (size_t i = 0; i < std::size(reasons); ++i)
        EXPECT_EQ(DescribeExportFailure(reasons[i]), wxString::FromUTF8(german[i]));
    // Switching back to English checks one English sentence and leaves the locale the other tests
    // install.
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(DescribeExportFailure(ExportFailure::kDiskFull), "The disk is full.");
}

} // namespace
