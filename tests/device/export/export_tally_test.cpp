// Counting an export and the one message the user is told at its end.
#include <gtest/gtest.h>

#include "app/base/language.h"
#include "device/export/export_tally.h"

namespace {

struct MessageCase {
    int written;
    int failed;
    ExportFailure reason;
    const char* name;
    const char* message; // empty: nothing is told
};

// From these cases: a tally with no failures gives no message, even when nothing was written. Any
// failure gives a header that depends on the written count ("Nothing was exported." at zero, "Some
// items could not be exported." otherwise), then both counts, the first failed name and the
// sentence for its reason.
TEST(ExportTally, MessageGivesTheCountsAndTheFirstReason)
{
    // The expected texts are English, so the English locale is installed before any message is
    // built.
    InstallLocale(kLanguageEnglish);
    // The "a<b" case shows the name goes in as it stands, with no escaping. The last case shows
    // that an empty first name drops the "First failure:" line and leaves only the reason's
    // sentence.
    const MessageCase cases[] = {
        {3, 0, ExportFailure::kOther, "", ""},
        {0, 0, ExportFailure::kOther, "", ""}, // stopped before the first item
        {0, 2, ExportFailure::kFolderNotWritable, "Song",
         "Nothing was exported.\n\nWritten: 0\nFailed: 2\n\nFirst failure: Song\nThe folder cannot be written to."},
        {2, 1, ExportFailure::kDiskFull, "Big",
         "Some items could not be exported.\n\nWritten: 2\nFailed: 1\n\nFirst failure: Big\nThe disk is full."},
        {1, 1, ExportFailure::kFileGoneFromDevice, "a<b",
         "Some items could not be exported.\n\nWritten: 1\nFailed: 1\n\nFirst failure: a<b\n"
         "The file is no longer on the device."},
        {1, 4, ExportFailure::kDeviceDisconnected, "Ballad",
         "Some items could not be exported.\n\nWritten: 1\nFailed: 4\n\nFirst failure: Ballad\n"
         "The device was disconnected."},
        {0, 1, ExportFailure::kOther, "",
         "Nothing was exported.\n\nWritten: 0\nFailed: 1\n\nAn unexpected error occurred."},
    };
    // Each case starts from a fresh tally, so counts never carry over from the case before.
    for (const MessageCase& c : cases) {
        ExportTally tally;
        for (int i = 0; i < c.written; ++i)
            tally.CountWritten();
        // Only the first failure carries the case's reason and name; later ones use kOther and
        // "later". A message built from a later failure would therefore not match.
        for (int i = 0; i < c.failed; ++i)
            tally.CountFailed(i == 0 ? c.reason : ExportFailure::kOther, i == 0 ? c.name : "later");
        // The case's name labels a mismatch; it is empty in the first two cases and the last.
        EXPECT_EQ(ExportTallyMessage(tally), c.message) << c.name;
    }
}

// Pictures kept as HEIC are counted apart from writes and failures. On their own they give a
// one-line note: a singular sentence for one, or the count and the first name for more. After a
// failure message the note follows a blank line.
TEST(ExportTally, HeicPicturesLeftUnconvertedAreTold)
{
    InstallLocale(kLanguageEnglish);
    const struct {
        int failed;
        int keptAsHeic;
        const char* message;
    } cases[] = {
        {0, 1, "A HEIC picture could not be converted to JPEG and was exported as HEIC: IMG_0001"},
        {0, 3, "3 HEIC pictures could not be converted to JPEG and were exported as HEIC, the first: IMG_0001"},
        {1, 2,
         "Some items could not be exported.\n\nWritten: 3\nFailed: 1\n\nFirst failure: Song\nThe disk is full.\n\n"
         "2 HEIC pictures could not be converted to JPEG and were exported as HEIC, the first: IMG_0001"},
    };
    for (const auto& c : cases) {
        ExportTally tally;
        // Three writes in every case, so the case with a failure reads "Some items could not be
        // exported." with "Written: 3".
        for (int i = 0; i < 3; ++i)
            tally.CountWritten();
        for (int i = 0; i < c.failed; ++i)
            tally.CountFailed(ExportFailure::kDiskFull, "Song");
        for (int i = 0; i < c.keptAsHeic; ++i)
            tally.CountKeptAsHeic(i == 0 ? "IMG_0001" : "IMG_0009");
        EXPECT_EQ(tally.KeptAsHeic(), c.keptAsHeic);
        EXPECT_EQ(tally.HasFailures(), c.failed > 0); // a picture written as HEIC is no failure
        EXPECT_EQ(ExportTallyMessage(tally), c.message);
    }
}

// The counts keep growing after a failure, but the reason and name of the first CountFailed stay
// fixed whatever is counted later.
TEST(ExportTally, FirstFailureIsKeptWhateverFollows)
{
    ExportTally tally;
    tally.CountFailed(ExportFailure::kFileGoneFromDevice, "First");
    tally.CountWritten();
    tally.CountFailed(ExportFailure::kDiskFull, "Second");
    EXPECT_EQ(tally.Written(), 1);
    EXPECT_EQ(tally.Failed(), 2);
    EXPECT_EQ(tally.FirstFailure(), ExportFailure::kFileGoneFromDevice);
    EXPECT_EQ(tally.FirstFailedName(), "First");
}

// The message follows the locale installed when ExportTallyMessage is called, not the one in force
// while counting; the failure here is counted before any locale is installed.
TEST(ExportTally, MessageIsTranslated)
{
    ExportTally tally;
    tally.CountFailed(ExportFailure::kDiskFull, "Song");
    InstallLocale(kLanguageJapanese);
    const wxString japanese = ExportTallyMessage(tally);
    InstallLocale(kLanguageGerman);
    const wxString german = ExportTallyMessage(tally);
    // English is put back before the comparisons, so the tests that follow start from the English
    // texts.
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(german, wxString::FromUTF8("Es wurde nichts exportiert.\n\nGeschrieben: 0\nFehlgeschlagen: 1\n\n"
                                         "Erster Fehler: Song\nDer Datenträger ist voll."));
    EXPECT_EQ(japanese,
              wxString::FromUTF8("何もエクスポートされませんでした。\n\n書き込み済み: 0 件\n失敗: 1 件\n\n"
                                 "最初の失敗: Song\nディスクがいっぱいです。"));

    // The HEIC note is translated too, here for a tally with one write, one picture kept as HEIC
    // and no failure.
    ExportTally unconverted;
    unconverted.CountWritten();
    unconverted.CountKeptAsHeic("IMG_0061");
    InstallLocale(kLanguageGerman);
    const wxString note = ExportTallyMessage(unconverted);
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(
        note,
        wxString::FromUTF8(
            "Ein HEIC-Bild konnte nicht in JPEG umgewandelt werden und wurde als HEIC exportiert: IMG_0061"));
}

} // namespace
