/*
 * Builds a BackupDescription from a backup folder's Info.plist, Manifest.plist and Status.plist.
 * Each list is read once, and a root that is not a dictionary is treated as missing. The Fill
 * calls run in priority order, so Info.plist values win and the Manifest.plist lockdown dictionary
 * fills only what is still empty. The date falls back the same way, from Info.plist to
 * Status.plist to Manifest.plist.
 */
#include "backup/backup_description.h"

#include "backup/apple_time.h"
#include "plist_file.h"

namespace devicekit {

namespace {

// Unix seconds of a date member (libplist keeps seconds since 2001).
std::optional<std::int64_t> DateOf(plist_t dict, const char* key)
{
    plist_t node = PlistFile::GetTyped(dict, key, PLIST_DATE);
    if (!node)
        return std::nullopt;
    // The microseconds are read and then dropped; times are kept only to the second.
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // A date of exactly 2001-01-01 is 0 and so yields no date, the same as a missing one.
    return AppleTime::ToUnixSeconds(static_cast<double>(seconds));
}

std::string DataOf(plist_t dict, const char* key)
{
    plist_t node = PlistFile::GetTyped(dict, key, PLIST_DATA);
    if (!node)
        return std::string();
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &bytes, &length);
    // A null buffer gives an empty string. The copy is taken before libplist's buffer is freed.
    std::string data(bytes ? bytes : "", bytes ? static_cast<std::size_t>(length) : 0);
    free(bytes);
    return data;
}

bool FlagOf(plist_t dict, const char* key)
{
    plist_t node = PlistFile::GetTyped(dict, key, PLIST_BOOLEAN);
    // A missing or non-boolean member reads as false.
    uint8_t value = 0;
    if (node)
        plist_get_bool_val(node, &value);
    return value != 0;
}

void Fill(std::string* member, plist_t dict, const char* key)
{
    // Only an empty member is filled, so the first key that gives a non-empty string wins.
    if (member->empty())
        *member = PlistFile::GetString(dict, key);
}

} // namespace

std::string BackupDescription::DeviceClass() const
{
    for (const char* kind : {"iPhone", "iPad", "iPod"}) {
        // rfind from position 0 is a prefix test: "iPhone15,2" gives "iPhone".
        if (productType.rfind(kind, 0) == 0)
            return kind;
    }
    return std::string();
}

BackupDescription BackupDescription::Read(const std::string& folder)
{
    BackupDescription description;
    const PlistPtr info = PlistFile::Read(folder + "/Info.plist");
    const PlistPtr manifest = PlistFile::Read(folder + "/Manifest.plist");
    const PlistPtr status = PlistFile::Read(folder + "/Status.plist");
    plist_t infoDict = info && plist_get_node_type(info.get()) == PLIST_DICT ? info.get() : nullptr;
    plist_t manifestDict = manifest && plist_get_node_type(manifest.get()) == PLIST_DICT ? manifest.get()
                                                                                         : nullptr;
    plist_t statusDict = status && plist_get_node_type(status.get()) == PLIST_DICT ? status.get() : nullptr;
    plist_t lockdown = PlistFile::GetTyped(manifestDict, "Lockdown", PLIST_DICT);

    Fill(&description.deviceName, infoDict, "Device Name");
    Fill(&description.deviceName, infoDict, "Display Name");
    Fill(&description.deviceName, lockdown, "DeviceName");
    Fill(&description.productType, infoDict, "Product Type");
    Fill(&description.productType, lockdown, "ProductType");
    Fill(&description.productVersion, infoDict, "Product Version");
    Fill(&description.productVersion, lockdown, "ProductVersion");
    Fill(&description.serialNumber, infoDict, "Serial Number");
    Fill(&description.serialNumber, lockdown, "SerialNumber");
    Fill(&description.uniqueId, infoDict, "Unique Identifier");
    Fill(&description.uniqueId, infoDict, "Target Identifier");
    Fill(&description.uniqueId, lockdown, "UniqueDeviceID");

    description.date = DateOf(infoDict, "Last Backup Date");
    if (!description.date)
        description.date = DateOf(statusDict, "Date");
    if (!description.date)
        description.date = DateOf(manifestDict, "Date");

    description.encrypted = FlagOf(manifestDict, "IsEncrypted");
    // Any other state, or no Status.plist at all, counts as incomplete.
    description.complete = PlistFile::GetString(statusDict, "SnapshotState") == "finished";
    // Key material is read only for an encrypted backup; otherwise both members stay empty.
    if (description.encrypted) {
        description.keyBag = DataOf(manifestDict, "BackupKeyBag");
        description.manifestKey = DataOf(manifestDict, "ManifestKey");
    }
    return description;
}

} // namespace devicekit
