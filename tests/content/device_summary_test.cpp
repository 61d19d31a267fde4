// The values of the device summary page.
#include <gtest/gtest.h>
#include <wx/translation.h>

#include "app/base/language.h"
#include "content/device_summary.h"
#include "support/plist_fixture.h"

// The type is matched as case-sensitive text: lowercase ipad, unknown names and the empty type all
// fall back to unknow.png. A type holding both iPad and iPhone with iPad first gets the iPad
// picture.
TEST(DeviceSummary, PictureByTheFirstKnownNameInTheType)
{
    struct Case {
        const char* type;
        const char* file;
    };
    const Case cases[] = {
        {"iPad mini", "ipad.png"},
        {"iPhone", "iphone.png"},
        {"Anna's iPhone 15", "iphone.png"},
        {"iPod touch", "ipod.png"},
        {"iPad with iPhone", "ipad.png"},
        {"Watch", "unknow.png"},
        {"ipad", "unknow.png"},
        {"", "unknow.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DevicePicturePath(c.type), wxString("image/client/device-info/") + c.file) << c.type;
}

// Sizes are shown in units of 1024. 32000000000 / 2^30 is 29.802 and prints as 29.80GB; Audio
// 8000000000 gives 7.45GB and Available 15200000000 gives 14.16GB. Fractions divide by the
// Catacity value: 8e9 / 32e9 = 0.25, and the five parts here add up to exactly 1.
TEST(DeviceSummary, FullInformationFillsTextsBarAndLegend)
{
    // The locale is process-wide, and captions and the unknown text depend on it, so each test
    // installs the one it expects first.
    InstallLocale(kLanguageEnglish);
    PlistPtr info(Dict({{"DeviceName", "Anna's iPad"},
                        {"Type", "iPad mini"},
                        {"Version", "16.7.2"},
                        {"SerialNumber", "DMP1"},
                        {"Catacity", std::uint64_t{32000000000}},
                        {"Audio", std::uint64_t{8000000000}},
                        {"Video", std::uint64_t{4000000000}},
                        {"Photos", std::uint64_t{3200000000}},
                        {"Others", std::uint64_t{1600000000}},
                        {"Available", std::uint64_t{15200000000}}}));
    const DeviceSummary summary = BuildDeviceSummary(info.get());
    EXPECT_EQ(summary.picturePath, "image/client/device-info/ipad.png");
    EXPECT_EQ(summary.name, "Anna's iPad");
    EXPECT_EQ(summary.type, "iPad mini");
    EXPECT_EQ(summary.version, "16.7.2");
    EXPECT_EQ(summary.serialNumber, "DMP1");
    EXPECT_EQ(summary.capacity, "29.80GB");
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAudio], 0.25);
    EXPECT_DOUBLE_EQ(summary.fractions[kPartVideo], 0.125);
    EXPECT_DOUBLE_EQ(summary.fractions[kPartPhoto], 0.1);
    EXPECT_DOUBLE_EQ(summary.fractions[kPartOthers], 0.05);
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAvailable], 0.475);
    EXPECT_EQ(summary.legendValues[kPartAudio], "7.45GB");
    EXPECT_EQ(summary.legendValues[kPartAvailable], "14.16GB");
}

TEST(DeviceSummary, HugeTextsAreCutForTheLabels)
{
    // Three million characters are cut to their first 1000, followed by one extra character
    // appended as UTF-8 bytes. The type is cut the same way, yet its picture still comes from the
    // iPhone at its start.
    const std::string huge(3000000, 'z');
    const std::string type = "iPhone " + huge;
    PlistPtr info(Dict({{"DeviceName", huge.c_str()},
                        {"Type", type.c_str()},
                        {"Version", huge.c_str()},
                        {"SerialNumber", huge.c_str()}}));
    const DeviceSummary summary = BuildDeviceSummary(info.get());
    const wxString shown = wxString(huge.substr(0, 1000)) + wxString::FromUTF8("\xE2\x80\xA6");
    EXPECT_EQ(summary.name, shown);
    EXPECT_EQ(summary.version, shown);
    EXPECT_EQ(summary.serialNumber, shown);
    EXPECT_EQ(summary.type, wxString(type.substr(0, 1000)) + wxString::FromUTF8("\xE2\x80\xA6"));
    EXPECT_EQ(summary.picturePath, "image/client/device-info/iphone.png");
}

TEST(DeviceSummary, MissingFiguresGiveUnknownCapacity)
{
    InstallLocale(kLanguageEnglish);
    // With Catacity but no Available, the capacity text is unknown and the Available legend is
    // empty. The used fractions are still computed: 8e9 of 32e9 is 0.25.
    PlistPtr noAvailable(Dict(
        {{"Type", "iPhone"}, {"Catacity", std::uint64_t{32000000000}}, {"Audio", std::uint64_t{8000000000}}}));
    DeviceSummary summary = BuildDeviceSummary(noAvailable.get());
    EXPECT_EQ(summary.capacity, "unknown");
    EXPECT_TRUE(summary.legendValues[kPartAvailable].empty());
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAudio], 0.25);
    EXPECT_EQ(summary.legendValues[kPartVideo], "0KB"); // a missing part counts 0
    EXPECT_DOUBLE_EQ(summary.fractions[kPartVideo], 0.0);

    // Without a capacity (or with 0) nothing is divided: no used parts.
    PlistPtr noCapacity(Dict({{"Audio", std::uint64_t{8000}}, {"Available", std::uint64_t{100}}}));
    PlistPtr zeroCapacity(
        Dict({{"Catacity", std::uint64_t{0}}, {"Audio", std::uint64_t{8000}}, {"Available", std::uint64_t{100}}}));
    for (plist_t info : {noCapacity.get(), zeroCapacity.get()}) {
        summary = BuildDeviceSummary(info);
        EXPECT_EQ(summary.capacity, "unknown");
        EXPECT_EQ(summary.legendValues[kPartAudio], "7.81KB");
        EXPECT_TRUE(summary.legendValues[kPartAvailable].empty());
        for (double fraction : summary.fractions)
            EXPECT_DOUBLE_EQ(fraction, 0.0);
    }

    // A part larger than the capacity fills the bar and no more.
    PlistPtr overfull(Dict({{"Catacity", std::uint64_t{10}},
                            {"Video", std::uint64_t{1000000000000}},
                            {"Available", std::uint64_t{0}}}));
    // Video of 10^12 bytes against a Catacity of 10 is clamped to a fraction of 1.0. With
    // Available present the capacity text appears, and 10 / 1024 rounds to 0.01KB.
    summary = BuildDeviceSummary(overfull.get());
    EXPECT_DOUBLE_EQ(summary.fractions[kPartVideo], 1.0);
    EXPECT_EQ(summary.capacity, "0.01KB");

    // A null info gives the unknown picture, an empty name and unknown capacity rather than
    // failing.
    summary = BuildDeviceSummary(nullptr);
    EXPECT_EQ(summary.picturePath, "image/client/device-info/unknow.png");
    EXPECT_TRUE(summary.name.empty());
    EXPECT_EQ(summary.capacity, "unknown");
}

TEST(DeviceSummary, NegativeFiguresCountAsMissing)
{
    // libplist keeps a negative integer as its two's complement; read as a
    // size it once showed as 17179869184.00GB.
    InstallLocale(kLanguageEnglish);
    // These are built as unsigned values so the plist stores the bit patterns of -1 (all bits set)
    // and of minus 2^30 (2^64 - 2^30). largest is 2^63 - 1, the top value that is still
    // non-negative when read as signed.
    const std::uint64_t minusOne = UINT64_MAX;
    const std::uint64_t minusGigabyte = std::uint64_t{0} - 1073741824u;
    const std::uint64_t largest = 9223372036854775807u;
    PlistPtr negativeCapacity(
        Dict({{"Catacity", minusOne}, {"Audio", std::uint64_t{1000}}, {"Available", std::uint64_t{100}}}));
    // A negative Catacity is treated as absent: no capacity text and no fractions.
    DeviceSummary summary = BuildDeviceSummary(negativeCapacity.get());
    EXPECT_EQ(summary.capacity, "unknown");
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAudio], 0.0);

    PlistPtr negativeParts(Dict({{"Catacity", std::uint64_t{4000}},
                                 {"Audio", minusGigabyte},
                                 {"Video", std::uint64_t{1000}},
                                 {"Available", minusOne}}));
    // A negative part shows 0KB and takes no share, while the valid Video of 1000 against 4000
    // still gives 0.25. A negative Available hides the capacity text just as an absent one does.
    summary = BuildDeviceSummary(negativeParts.get());
    EXPECT_EQ(summary.legendValues[kPartAudio], "0KB");
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAudio], 0.0);
    EXPECT_DOUBLE_EQ(summary.fractions[kPartVideo], 0.25);
    EXPECT_EQ(summary.capacity, "unknown"); // no free space figure
    EXPECT_TRUE(summary.legendValues[kPartAvailable].empty());

    // The largest signed value is still a (huge) size.
    PlistPtr huge(Dict({{"Catacity", largest}, {"Available", largest}}));
    // (2^63 - 1) / 2^30 is just under 2^33 = 8589934592 and rounds to it at two decimals. An
    // Available equal to Catacity fills the whole bar.
    summary = BuildDeviceSummary(huge.get());
    EXPECT_EQ(summary.capacity, "8589934592.00GB");
    EXPECT_DOUBLE_EQ(summary.fractions[kPartAvailable], 1.0);
}

TEST(DeviceSummary, CaptionsAndImagesFollowTheLanguageAndPartOrder)
{
    InstallLocale(kLanguageGerman);
    // Captions are read from the catalogue at the time of the call, so they follow the locale
    // installed just before.
    const DeviceSummaryCaptions german = TranslatedDeviceSummaryCaptions();
    EXPECT_EQ(german.type, "Typ: ");
    EXPECT_EQ(german.legend[kPartPhoto], "Foto");
    PlistPtr empty(Dict({}));
    EXPECT_EQ(BuildDeviceSummary(empty.get()).capacity, "unbekannt");

    InstallLocale(kLanguageEnglish);
    const DeviceSummaryCaptions english = TranslatedDeviceSummaryCaptions();
    EXPECT_EQ(english.serialNumber, "Serial number: ");
    EXPECT_EQ(english.legend[kPartAvailable], "Available");

    EXPECT_EQ(StoragePartImagePath(kPartAudio), "image/client/device-info/percentage_audio.png");
    EXPECT_EQ(StoragePartImagePath(kPartAvailable), "image/client/device-info/percentage_available.png");
    EXPECT_EQ(LegendSampleImagePath(kPartOthers), "image/client/device-info/sample_others.png");
    // kStoragePartCount is one past the last part, and asking for it yields an empty path.
    EXPECT_TRUE(LegendSampleImagePath(kStoragePartCount).empty());
}

TEST(DeviceSummary, BackupShowsItsFactsInsteadOfCapacity)
{
    InstallLocale(kLanguageEnglish);
    // Each case's complete and encrypted nodes are made once, in this array, and handed to the
    // dict of that case's iteration, which then owns them. Null means the key is left out.
    const struct {
        const char* name;
        plist_t complete; // null: no member
        plist_t encrypted;
        bool withSize;
        const char* completeText;
        const char* encryptedText;
        const char* sizeText;
        bool warned;
    } cases[] = {
        {"complete and encrypted", plist_new_bool(1), plist_new_bool(1), true, "Yes", "Yes", "2.00GB", false},
        {"incomplete", plist_new_bool(0), plist_new_bool(0), true, "No", "No", "2.00GB", true},
        {"says nothing", nullptr, nullptr, false, "Yes", "No", "unknown", false},
        {"mistyped", plist_new_string("no"), plist_new_uint(1), true, "Yes", "No", "2.00GB", false},
    };
    // Only boolean values are read. A BackupComplete that is absent or not a bool shows Yes, and a
    // BackupEncrypted that is absent or not a bool shows No. Only a false BackupComplete raises
    // the warning, and an absent BackupSize shows unknown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlistPtr info(Dict({{"DeviceName", "Anna's iPhone"},
                            {"Type", "iPhone"},
                            {"Version", "17.2"},
                            {"SerialNumber", "F2LX"},
                            {"BackupDate", "2026-12-01 10:15"}}));
        if (c.complete != nullptr)
            plist_dict_set_item(info.get(), "BackupComplete", c.complete);
        if (c.encrypted != nullptr)
            plist_dict_set_item(info.get(), "BackupEncrypted", c.encrypted);
        // 2 << 30 bytes is 2 * 2^30, shown as 2.00GB.
        if (c.withSize)
            plist_dict_set_item(info.get(), "BackupSize", plist_new_uint(std::uint64_t{2} << 30));

        const DeviceSummary summary = BuildDeviceSummary(info.get());
        EXPECT_TRUE(summary.isBackup);
        EXPECT_EQ(summary.name, "Anna's iPhone");
        // For a backup the seven rows put the backup facts between Type and Version, and no
        // Capacity row appears.
        const std::vector<DeviceSummaryRow> rows = DeviceSummaryRows(summary, TranslatedDeviceSummaryCaptions());
        const char* expected[][2] = {{"Type: ", "iPhone"},           {"Backup date: ", "2026-12-01 10:15"},
                                     {"Complete: ", c.completeText}, {"Encrypted: ", c.encryptedText},
                                     {"Size on disk: ", c.sizeText}, {"Version: ", "17.2"},
                                     {"Serial number: ", "F2LX"}};
        ASSERT_EQ(rows.size(), 7u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].caption, expected[i][0]);
            EXPECT_EQ(rows[i].value, expected[i][1]);
        }
        EXPECT_EQ(summary.warning, c.warned ? "This backup is incomplete: some content may be missing." : "");
    }
}

TEST(DeviceSummary, DeviceRowsKeepTheCapacityAndNoWarning)
{
    // German is installed to check the caption text. English is put back at the end because the
    // locale outlives the test.
    InstallLocale(kLanguageGerman);
    PlistPtr info(Dict({{"DeviceName", "Anna's iPad"},
                        {"Type", "iPad"},
                        {"Catacity", std::uint64_t{1} << 30},
                        {"Available", std::uint64_t{1} << 29}}));
    const DeviceSummary summary = BuildDeviceSummary(info.get());
    EXPECT_FALSE(summary.isBackup);
    EXPECT_TRUE(summary.warning.empty());
    const std::vector<DeviceSummaryRow> rows = DeviceSummaryRows(summary, TranslatedDeviceSummaryCaptions());
    // A plain device gives four rows, with Capacity second showing the same text as
    // summary.capacity.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].caption, wxString::FromUTF8("Kapazität: "));
    EXPECT_EQ(rows[1].value, summary.capacity);
    InstallLocale(kLanguageEnglish);
}

TEST(DeviceSummary, ConnectedDeviceSaysHowAndWhereItsRecordsComeFrom)
{
    InstallLocale(kLanguageEnglish);
    const struct {
        const char* connection;
        const char* recordsBackupDate; // null: none found
        const char* shownConnection;
        const char* note;
        const char* advice;
    } cases[] = {
        {"USB", "2026-11-30 21:04", "USB",
         "Contacts, messages, notes and bookmarks: from the backup of 2026-11-30 21:04.", ""},
        {"Network", nullptr, "Wi-Fi",
         "Contacts, messages, notes and bookmarks: no backup of this device was found.",
         "Back it up (iTunes, Finder or idevicebackup2) and press Refresh."},
    };
    // Network is shown as Wi-Fi. The records note names RecordsBackupDate when it is present, and
    // the advice text appears only when it is absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connection);
        PlistPtr info(Dict({{"DeviceName", "Anna's iPhone"},
                            {"Type", "iPhone15,2"},
                            {"Version", "17.3.1"},
                            {"SerialNumber", "F2LX"},
                            {"Catacity", std::uint64_t{64} << 30},
                            {"Available", std::uint64_t{16} << 30},
                            {"Connection", c.connection}}));
        if (c.recordsBackupDate != nullptr)
            plist_dict_set_item(info.get(), "RecordsBackupDate", plist_new_string(c.recordsBackupDate));

        const DeviceSummary summary = BuildDeviceSummary(info.get());
        EXPECT_FALSE(summary.isBackup);
        EXPECT_TRUE(summary.isConnected);
        EXPECT_EQ(summary.capacity, "64.00GB"); // the storage bar as for any device
        EXPECT_DOUBLE_EQ(summary.fractions[kPartAvailable], 0.25);
        EXPECT_EQ(summary.recordsNote, c.note);
        EXPECT_EQ(summary.recordsAdvice, c.advice);
        const std::vector<DeviceSummaryRow> rows = DeviceSummaryRows(summary, TranslatedDeviceSummaryCaptions());
        // A connected device gets five rows, with the Connection row between Capacity and Version.
        const char* expected[][2] = {{"Type: ", "iPhone15,2"},
                                     {"Capacity: ", "64.00GB"},
                                     {"Connection: ", c.shownConnection},
                                     {"Version: ", "17.3.1"},
                                     {"Serial number: ", "F2LX"}};
        ASSERT_EQ(rows.size(), 5u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].caption, expected[i][0]);
            EXPECT_EQ(rows[i].value, expected[i][1]);
        }
    }

    // A folder device and a backup say nothing of a connection.
    PlistPtr folder(Dict({{"DeviceName", "Demo"}, {"RecordsBackupDate", "2026-11-30 21:04"}}));
    // Without a Connection key the device is not connected, so RecordsBackupDate alone produces no
    // note and the rows stay at four.
    const DeviceSummary plain = BuildDeviceSummary(folder.get());
    EXPECT_FALSE(plain.isConnected);
    EXPECT_TRUE(plain.recordsNote.empty());
    EXPECT_EQ(DeviceSummaryRows(plain, TranslatedDeviceSummaryCaptions()).size(), 4u);
}

TEST(DeviceSummary, ConnectedDeviceTextsAreInEveryCatalogue)
{
    // The ids are the English texts themselves. The dated note is looked up by its %s form, which
    // BuildDeviceSummary fills with the date.
    const char* const ids[] = {
        "Connection: ",
        "Wi-Fi",
        "Contacts, messages, notes and bookmarks: from the backup of %s.",
        "Contacts, messages, notes and bookmarks: no backup of this device was found.",
        "Back it up (iTunes, Finder or idevicebackup2) and press Refresh.",
    };
    for (int language : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                         kLanguageChineseSimplified, kLanguageChineseTraditional}) {
        SCOPED_TRACE(language);
        InstallLocale(language);
        // GetTranslatedString returns null when the language domain has no entry for the id, so a
        // missing translation fails here.
        for (const char* id : ids)
            EXPECT_NE(wxTranslations::Get()->GetTranslatedString(id, "language"), nullptr) << id;
    }
    InstallLocale(kLanguageEnglish);

    // The date goes where the language puts it.
    InstallLocale(kLanguageGerman);
    // German places the date after vom at the end of the sentence, and shows Network as WLAN.
    PlistPtr info(Dict({{"Connection", "Network"}, {"RecordsBackupDate", "2026-11-30 21:04"}}));
    const DeviceSummary summary = BuildDeviceSummary(info.get());
    EXPECT_EQ(summary.connection, "WLAN");
    EXPECT_EQ(summary.recordsNote,
              "Kontakte, Nachrichten, Notizen und Lesezeichen: aus der Sicherung vom 2026-11-30 21:04.");
    InstallLocale(kLanguageEnglish);
}
