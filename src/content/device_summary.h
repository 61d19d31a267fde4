#pragma once
// What the device summary page shows for a device information dict: the
// picture, the texts, the storage bar's fractions and the legend's values,
// and the page's captions in the current language.

#include <vector>

#include <plist/plist.h>
#include <wx/string.h>

// Storage bar parts and legend entries, left to right. The bar draws the
// last part as whatever the first four leave.
enum StoragePart { kPartAudio, kPartVideo, kPartPhoto, kPartOthers, kPartAvailable, kStoragePartCount };

struct DeviceSummary {
    wxString picturePath; // theme image of the device kind
    wxString name;
    wxString type;
    wxString version;
    wxString serialNumber;
    // The capacity value and the large capacity text beside the bar: the
    // formatted capacity, or the translated "unknown" without a capacity or
    // without a free-space figure.
    wxString capacity;
    double fractions[kStoragePartCount] = {}; // share of the capacity, 0 to 1
    wxString legendValues[kStoragePartCount]; // formatted sizes; free space empty when unknown

    // A backup shows these instead of the storage bar.
    bool isBackup = false;
    wxString backupDate;
    wxString backupComplete;  // "Yes" or "No", translated
    wxString backupEncrypted; // likewise
    wxString backupSize;      // formatted; "unknown" without a figure
    // The line under the facts of a backup that is not complete; empty else.
    wxString warning;

    // A connected device shows how it is connected ("USB", or "Wi-Fi" for
    // one reached over the network, translated) and where its contacts,
    // messages, notes and bookmarks come from: the note says it, and when no
    // backup of the device was found the advice says what to do.
    bool isConnected = false;
    wxString connection;
    wxString recordsBackupDate; // empty without a usable backup
    wxString recordsNote;
    wxString recordsAdvice; // the window's words ("press Refresh"); empty with a backup
};

// The theme image for a "Type" string: the first of iPad, iPhone and iPod
// that it contains (case-sensitive), else the picture for other devices.
wxString DevicePicturePath(const wxString& type);

// Missing texts are empty and missing sizes count 0. Without a capacity (or
// with 0) the bar shows no used parts. Fractions are capped at 1; the bar
// cuts what runs past its end anyway. A null or non-dict node gives the
// summary of an empty dict. Information with "BackupDate" is a backup's: a
// backup without "BackupComplete" counts as complete, without
// "BackupEncrypted" as not encrypted. Information with "Connection" is a
// connected device's; "RecordsBackupDate" names the backup its records come
// from.
DeviceSummary BuildDeviceSummary(plist_t deviceInfo);

struct DeviceSummaryCaptions {
    wxString type;                      // "Type: "
    wxString capacity;                  // "Capacity: "
    wxString version;                   // "Version: "
    wxString serialNumber;              // "Serial number: "
    wxString legend[kStoragePartCount]; // "Audio", "Video", "Photo", "Others", "Available"
    wxString backupDate;                // "Backup date: "
    wxString backupComplete;            // "Complete: "
    wxString backupEncrypted;           // "Encrypted: "
    wxString backupSize;                // "Size on disk: "
    wxString connection;                // "Connection: "
};

// The caption and value pairs of the summary's facts beside the picture, in
// order: type, capacity (or, for a backup, its date, completeness,
// encryption and size), the connection of a connected device, version,
// serial number. The page and the command
// line's info show the same rows.
struct DeviceSummaryRow {
    wxString caption;
    wxString value;
};
std::vector<DeviceSummaryRow> DeviceSummaryRows(const DeviceSummary& summary,
                                                const DeviceSummaryCaptions& captions);

// The captions translated into the current language.
DeviceSummaryCaptions TranslatedDeviceSummaryCaptions();

// Theme images of a bar part's pattern and of its legend sample.
wxString StoragePartImagePath(int part);
wxString LegendSampleImagePath(int part);
