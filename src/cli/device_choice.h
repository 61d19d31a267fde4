#pragma once
// The devices as the command line sees them: a detection on this thread over
// the devices the services list (or over one device folder the user named),
// a line of facts per device, and the device a DEVICE word means.
//
// Everything here reads the program's one device table; the caller holds no
// lock, since the command line runs no other thread while it looks.

#include <string>
#include <vector>

#include <wx/string.h>

class DeviceTable;

struct ListedDevice {
    int slot = -1;              // index into the device table
    bool opened = false;        // false: listed, but it would not open (locked, not trusted, ...)
    wxString problem;           // why it would not open, in the user's language
    bool needsPassword = false; // an encrypted backup not unlocked yet
    wxString shownName;         // as the window shows it: a backup's with its date
    wxString id;
    wxString kind; // "folder", "backup" or "usb"
    wxString name;
    wxString model;
    wxString version;
};

// When the word names a folder (it holds a "/", or a folder of that name
// exists), the detection is to look at that folder alone: this points the
// device services at it and answers true.
bool UseDeviceFolder(const std::string& word);
bool IsDeviceFolderUsed();

// Runs one detection and lists what it found, in the services' order. The
// device library is told the backup folders first (none beyond its own
// places when a device folder was named).
std::vector<ListedDevice> DetectDevices(DeviceTable& table);

// The device a word names: its id, else its name exactly, else its name in
// any case. A word that a device folder was made of names the one device the
// detection found. Null when none matches, or when a name fits several (the
// caller then asks for the id).
const ListedDevice* FindListedDevice(const std::vector<ListedDevice>& devices, const std::string& word,
                                     bool folderWord, bool* ambiguous);
