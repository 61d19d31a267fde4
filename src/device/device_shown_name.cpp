#include "device/device_shown_name.h"

#include <wx/intl.h>

#include "common/shown_text.h"
#include "device/plist_fields.h"

wxString DeviceShownName(plist_t deviceInfo)
{
    // The name is only ever shown, so a device that calls itself by a whole
    // book is cut down to what a label holds; so is a date that is not one.
    wxString name = DictHasString(deviceInfo, "DeviceName") ? ShownText(DictString(deviceInfo, "DeviceName"))
                                                            : _("Unknown Device");
    const wxString date = DictString(deviceInfo, "BackupDate");
    if (!date.empty())
        name += " (" + ShownText(date) + ")";
    return name;
}

bool IsBackupInfo(plist_t deviceInfo)
{
    return DictHasString(deviceInfo, "BackupDate");
}
