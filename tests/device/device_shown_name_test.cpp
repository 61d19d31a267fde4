// The name a device goes by: a backup's carries its date.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include "app/base/language.h"
#include "device/device_shown_name.h"

namespace {

struct PlistOwner {
    plist_t node;
    ~PlistOwner() { plist_free(node); }
};

// Builds an info dictionary holding only the keys whose argument is non-null, so a case can leave
// DeviceName or BackupDate out entirely; an empty string still sets the key.
plist_t Info(const char* name, const char* date)
{
    plist_t dict = plist_new_dict();
    if (name != nullptr)
        plist_dict_set_item(dict, "DeviceName", plist_new_string(name));
    if (date != nullptr)
        plist_dict_set_item(dict, "BackupDate", plist_new_string(date));
    return dict;
}

} // namespace

TEST(DeviceShownName, BackupsCarryTheirDate)
{
    InstallLocale(kLanguageEnglish);
    // Each row pairs what goes in with the name expected and whether the info counts as a backup;
    // the last row shows that an empty BackupDate still makes a backup but adds no parenthesised
    // date.
    const struct {
        const char* name;
        const char* date;
        const char* shown;
        bool backup;
    } cases[] = {
        {"Anna's iPhone", "2026-12-01 10:15", "Anna's iPhone (2026-12-01 10:15)", true},
        {"Anna's iPhone", nullptr, "Anna's iPhone", false},
        {nullptr, "2026-12-01 10:15", "Unknown Device (2026-12-01 10:15)", true},
        {nullptr, nullptr, "Unknown Device", false},
        {"Anna's iPhone", "", "Anna's iPhone", true},
    };
    for (const auto& c : cases) {
        // Wrapping the dictionary in PlistOwner frees it at the end of each loop pass.
        PlistOwner info{Info(c.name, c.date)};
        EXPECT_EQ(DeviceShownName(info.node), wxString::FromUTF8(c.shown));
        EXPECT_EQ(IsBackupInfo(info.node), c.backup) << c.shown;
    }
    // A null node and a node that is not a dictionary both fall back to the localised
    // unknown-device name, which is why the English locale is installed first.
    EXPECT_EQ(DeviceShownName(nullptr), "Unknown Device");
    PlistOwner notADict{plist_new_string("Anna")};
    EXPECT_EQ(DeviceShownName(notADict.node), "Unknown Device");
}
