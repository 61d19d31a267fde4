/*
 * Builds what the device information page shows from the device's property dictionary.
 * BuildDeviceSummary reads the fields, shortens texts from the device with ShownText and works out
 * each storage part's share of the capacity. DeviceSummaryRows then picks the caption and value
 * rows for a backup or for a live device, using captions made separately by
 * TranslatedDeviceSummaryCaptions. The path functions name the images for the device and for each
 * storage part.
 */
#include "content/device_summary.h"

#include <algorithm>
#include <cstdint>

#include <wx/intl.h>

#include "app/base/text_format.h"
#include "common/shown_text.h"
#include "device/plist_fields.h"

namespace {

const char* const kImageFolder = "image/client/device-info/";
// Indexed by the storage part numbers in the order audio, video, photo, others, available; the
// size keys cover only the parts before available.
const char* const kPartNames[kStoragePartCount] = {"audio", "video", "photo", "others", "available"};
const char* const kSizeKeys[kPartAvailable] = {"Audio", "Video", "Photos", "Others"};

wxString YesNo(bool yes)
{
    return yes ? _("Yes") : _("No");
}

double Fraction(std::uint64_t size, std::uint64_t capacity)
{
    if (capacity == 0)
        return 0.0;
    // Clamped to 1, and 0 without a capacity: a part of 3 against a capacity of 2 gives 1.0.
    return std::min(1.0, static_cast<double>(size) / static_cast<double>(capacity));
}

} // namespace

wxString DevicePicturePath(const wxString& type)
{
    // The first match wins, tried as iPad, iPhone, iPod; a type with none of them gets the
    // fallback file.
    const char* file = "unknow.png";
    if (type.Contains("iPad"))
        file = "ipad.png";
    else if (type.Contains("iPhone"))
        file = "iphone.png";
    else if (type.Contains("iPod"))
        file = "ipod.png";
    return wxString(kImageFolder) + file;
}

DeviceSummary BuildDeviceSummary(plist_t deviceInfo)
{
    DeviceSummary summary;
    const wxString type = DictString(deviceInfo, "Type");
    // The picture is chosen from the type's full text, before ShownText shortens it for display.
    summary.picturePath = DevicePicturePath(type);
    summary.type = ShownText(type);
    summary.name = ShownText(DictString(deviceInfo, "DeviceName"));
    summary.version = ShownText(DictString(deviceInfo, "Version"));
    summary.serialNumber = ShownText(DictString(deviceInfo, "SerialNumber"));

    std::uint64_t capacity = 0;
    const bool hasCapacity = DictUint(deviceInfo, "Catacity", capacity);
    summary.capacity = hasCapacity ? FormatSize(capacity) : _("unknown");

    for (int part = kPartAudio; part < kPartAvailable; ++part) {
        std::uint64_t size = 0;
        // The result of DictUint is not checked; size starts at 0 before each read.
        DictUint(deviceInfo, kSizeKeys[part], size);
        summary.legendValues[part] = FormatSize(size);
        summary.fractions[part] = Fraction(size, capacity);
    }

    std::uint64_t available = 0;
    // Without an Available size, or with a capacity of zero, the capacity shown becomes unknown
    // even when it was read, and the available part's value and fraction keep the summary's
    // defaults.
    if (DictUint(deviceInfo, "Available", available) && capacity != 0) {
        summary.legendValues[kPartAvailable] = FormatSize(available);
        summary.fractions[kPartAvailable] = Fraction(available, capacity);
    } else {
        summary.capacity = _("unknown");
    }

    // A dictionary with a BackupDate text is taken for a backup, whatever else it holds.
    summary.isBackup = DictHasString(deviceInfo, "BackupDate");
    if (summary.isBackup) {
        summary.backupDate = ShownText(DictString(deviceInfo, "BackupDate"));
        // true is passed as the fallback for BackupComplete, and false for BackupEncrypted below.
        const bool complete = DictBool(deviceInfo, "BackupComplete", true);
        summary.backupComplete = YesNo(complete);
        summary.backupEncrypted = YesNo(DictBool(deviceInfo, "BackupEncrypted", false));
        std::uint64_t size = 0;
        summary.backupSize = DictUint(deviceInfo, "BackupSize", size) ? FormatSize(size) : _("unknown");
        if (!complete)
            summary.warning = _("This backup is incomplete: some content may be missing.");
    }

    // A backup is never shown as connected, even if it holds a Connection text.
    summary.isConnected = !summary.isBackup && DictHasString(deviceInfo, "Connection");
    if (summary.isConnected) {
        const wxString connection = DictString(deviceInfo, "Connection");
        // "Network" and "USB" get fixed wording, only the first translated; any other value is
        // shown as the device gave it, shortened.
        summary.connection = connection == "Network" ? _("Wi-Fi")
                             : connection == "USB"   ? wxString("USB")
                                                     : ShownText(connection);
        summary.recordsBackupDate = ShownText(DictString(deviceInfo, "RecordsBackupDate"));
        // Without a records backup date, the note says that no backup was found, and advice on
        // making one is added.
        if (!summary.recordsBackupDate.empty()) {
            summary.recordsNote = wxString::Format(
                _("Contacts, messages, notes and bookmarks: from the backup of %s."), summary.recordsBackupDate);
        } else {
            summary.recordsNote = _(
                "Contacts, messages, notes and bookmarks: no backup of this device was found.");
            summary.recordsAdvice = _("Back it up (iTunes, Finder or idevicebackup2) and press Refresh.");
        }
    }
    return summary;
}

std::vector<DeviceSummaryRow> DeviceSummaryRows(const DeviceSummary& summary,
                                                const DeviceSummaryCaptions& captions)
{
    // Rows come in a fixed order: type, then the four backup rows or the capacity, the connection
    // when connected, then version and serial number. A backup gives 7 rows, a connected device 5
    // and any other 4.
    std::vector<DeviceSummaryRow> rows;
    rows.push_back({captions.type, summary.type});
    if (summary.isBackup) {
        rows.push_back({captions.backupDate, summary.backupDate});
        rows.push_back({captions.backupComplete, summary.backupComplete});
        rows.push_back({captions.backupEncrypted, summary.backupEncrypted});
        rows.push_back({captions.backupSize, summary.backupSize});
    } else {
        rows.push_back({captions.capacity, summary.capacity});
    }
    if (summary.isConnected)
        rows.push_back({captions.connection, summary.connection});
    rows.push_back({captions.version, summary.version});
    rows.push_back({captions.serialNumber, summary.serialNumber});
    return rows;
}

DeviceSummaryCaptions TranslatedDeviceSummaryCaptions()
{
    DeviceSummaryCaptions captions;
    captions.type = _("Type: ");
    captions.capacity = _("Capacity: ");
    captions.version = _("Version: ");
    captions.serialNumber = _("Serial number: ");
    // The legend captions are indexed by the same part numbers as kPartNames.
    captions.legend[kPartAudio] = _("Audio");
    captions.legend[kPartVideo] = _("Video");
    captions.legend[kPartPhoto] = _("Photo");
    captions.legend[kPartOthers] = _("Others");
    captions.legend[kPartAvailable] = _("Available");
    captions.backupDate = _("Backup date: ");
    captions.backupComplete = _("Complete: ");
    captions.backupEncrypted = _("Encrypted: ");
    captions.backupSize = _("Size on disk: ");
    captions.connection = _("Connection: ");
    return captions;
}

wxString StoragePartImagePath(int part)
{
    // A part outside 0 to kStoragePartCount - 1 gives an empty path and does not index kPartNames;
    // part 0 gives "image/client/device-info/percentage_audio.png".
    if (part < 0 || part >= kStoragePartCount)
        return wxString();
    return wxString(kImageFolder) + "percentage_" + kPartNames[part] + ".png";
}

wxString LegendSampleImagePath(int part)
{
    // The same range rule applies; part 4 gives "image/client/device-info/sample_available.png".
    if (part < 0 || part >= kStoragePartCount)
        return wxString();
    return wxString(kImageFolder) + "sample_" + kPartNames[part] + ".png";
}
