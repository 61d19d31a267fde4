// Connected devices on the command line, run as a shell runs it over fake
// device services: info tells how a device is connected and which backup its
// records come from (as text and as JSON), and list tells a device asking
// whether to trust this computer what to do.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/translation.h>

#include "app/base/language.h"
#include "support/program_run.h"

namespace {

// Runs the fake backup program in its own process. The environment empties DISPLAY and every
// language variable and sets LANG to C.UTF-8, so the calling shell's settings cannot change which
// language the expected texts below come out in.
ProgramResult RunFake(std::vector<std::string> arguments)
{
    // The program path goes first, where a process expects its own name. The vector was taken by
    // value, so the caller's list is not changed.
    arguments.insert(arguments.begin(), FAKE_BACKUP_PROGRAM);
    return RunProgram(
        arguments, {{"DISPLAY", ""}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}});
}

} // namespace

TEST(ConnectedDeviceOnCommandLine, InfoTellsTheConnectionAndWhereTheRecordsComeFrom)
{
    // Each case names a device and gives text fragments that must all appear in info's plain
    // output. It also gives one fragment its JSON output must hold: the device without a backup
    // gives null for the records' backup date.
    const struct {
        const char* device;
        std::vector<const char*> lines;
        const char* json;
    } cases[] = {
        {"Cleo's iPhone",
         {"Type: iPhone15,2\n", "Capacity: 64.00GB\nAvailable: 16.00GB\nConnection: USB\n",
          "Contacts, messages, notes and bookmarks: from the backup of 2026-11-30 21:04.\n"},
         "\"connection\": \"USB\", \"recordsBackupDate\": \"2026-11-30 21:04\""},
        {"Dan's iPad",
         {"Connection: Wi-Fi\n", "Contacts, messages, notes and bookmarks: no backup of this device was found.\n"
                                 "Back it up (iTunes, Finder or idevicebackup2) and run this command again.\n"},
         "\"connection\": \"Network\", \"recordsBackupDate\": null"},
    };
    for (const auto& c : cases) {
        // Both cases share the same assertions, so the trace labels each failure with the device
        // it belongs to.
        SCOPED_TRACE(c.device);
        const ProgramResult text = RunFake({"info", c.device});
        // Stops this case on a nonzero exit, printing stderr, before the searches run on output
        // that may be missing.
        ASSERT_EQ(text.status, 0) << text.err;
        for (const char* line : c.lines)
            EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
        // Neither device's text may offer a Refresh.
        EXPECT_EQ(text.out.find("Refresh"), std::string::npos) << text.out;

        // The same device is asked again with --json, in a second process.
        const ProgramResult json = RunFake({"info", c.device, "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_NE(json.out.find(c.json), std::string::npos) << json.out;
    }
}

TEST(ConnectedDeviceOnCommandLine, ADeviceAwaitingTrustIsToldToRunTheCommandAgain)
{
    // The advice expected on stderr for the device awaiting trust, prefixed with its identifier
    // and a colon.
    const std::string advice = "00008120-000E0E0E0E0E0E0E: Unlock the device and tap Trust on its \"Trust This "
                               "Computer?\" question, then run the command again.";
    const ProgramResult list = RunFake({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Each listed device is one stdout line of tab-separated fields: identifier, connection kind,
    // name and, where set, model.
    EXPECT_NE(list.out.find("00008110-000A1B2C3D4E5F60\tusb\tCleo's iPhone\tiPhone15,2"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("00008103-001122334455667E\tnetwork\tDan's iPad"), std::string::npos) << list.out;
    // The trust advice goes to stderr while the status stays 0, so the listing itself still
    // succeeds.
    EXPECT_NE(list.err.find(advice), std::string::npos) << list.err;
    // The advice must not say the listing goes on by itself.
    EXPECT_EQ(list.err.find("goes on by itself"), std::string::npos) << list.err;
}

TEST(ConnectedDeviceOnCommandLine, ItsOwnTextsAreInEveryCatalogue)
{
    // The two sentences the command line prints itself, used as message ids for the catalogue
    // lookup.
    const char* const ids[] = {
        "Back it up (iTunes, Finder or idevicebackup2) and run this command again.",
        "Unlock the device and tap Trust on its \"Trust This Computer?\" question, then run the command again.",
    };
    for (int language : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                         kLanguageChineseSimplified, kLanguageChineseTraditional}) {
        SCOPED_TRACE(language);
        // Switches the translations to this language, so the lookup below searches that catalogue
        // under the domain "language". A null result means the id has no entry there.
        InstallLocale(language);
        for (const char* id : ids)
            EXPECT_NE(wxTranslations::Get()->GetTranslatedString(id, "language"), nullptr) << id;
    }
    // Restores English so tests run later in the same process are not left in the loop's last
    // language.
    InstallLocale(kLanguageEnglish);
}
