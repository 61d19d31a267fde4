#include "device/detection/detection.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>

#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "app/base/product_paths.h"
#include "app/base/text_format.h"
#include "app/base/trace.h"
#include "device/category.h"
#include "device/device_id.h"
#include "device/device_services.h"
#include "device/device_shown_name.h"
#include "device/device_table.h"
#include "device/plist_fields.h"
#include "device/sync_objects.h"
#include "device/thread_events.h"

namespace {

std::atomic<wxEvtHandler*> detectDoneReceiver{nullptr};
std::atomic<bool> detectionStopRequested{false};

struct PlistHolder {
    plist_t node;
    ~PlistHolder()
    {
        if (node != nullptr)
            plist_free(node);
    }
};

// The step of a category done: its share of the steps and its text.
void QueueProgress(wxEvtHandler* handler, Category done, const wxString& deviceName)
{
    if (handler == nullptr)
        return;
    const int step = DetectionStep(done);
    auto* event = new wxCommandEvent(EVT_DETECT_PROGRESS, 0);
    event->SetInt(step * 100 / DetectionStepCount());
    event->SetString(deviceName + " (" + wxGetTranslation(DetectionStepText(step)) + ")");
    wxQueueEvent(handler, event);
}

// Removes what a folder holds without following links out of it.
void RemoveTree(const wxString& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder.utf8_string()), ignored);
}

// Prepares a connected device: a fresh working folder, then Initialize.
bool InitializeDevice(DeviceSlot& slot, wxString& errorText)
{
    if (slot.deviceType == "path")
        return true;

    int result = -1;
    if (IsSafeDeviceId(slot.deviceId)) {
        wxString folder = GetUserFilesDir() + "/" + slot.deviceId;
        RemoveTree(folder);
        wxMkdir(folder, 0777);
        folder += "/database";
        wxMkdir(folder, 0777);
        TraceLine("......Init dir: " + folder);
        result = slot.device->Initialize(slot.device, folder.utf8_str());
    } else {
        // The id would name a folder outside our own; never delete or make it.
        TraceLine("......Unsafe device id refused: " + slot.deviceId);
    }
    if (result == POD_INIT_READY)
        return true;

    slot.inUse = false;
    if (result == POD_INIT_PASSWORD_NEEDED) {
        // Not an error to report: the window asks for the password, the
        // command line reads it. What the backup says of itself (its name
        // and date) is readable without it and names it meanwhile.
        slot.needsPassword = true;
        slot.openProblem = _("This backup is encrypted. Enter its password to open it.");
        slot.deviceInfo = slot.device->GetDeviceInfo(slot.device);
        slot.deviceName = DeviceShownName(slot.deviceInfo);
        return false;
    }
    if (result == POD_INIT_TRUST_PENDING) {
        // The device shows its question now; the answer arrives as a device
        // event and a new detection. Not an error to report in a box each
        // time a detection meets it: the window shows it in its no-device
        // page instead.
        slot.awaitingTrust = true;
        slot.openProblem = _("Unlock the device and tap Trust on its \"Trust This Computer?\" question. "
                             "The program goes on by itself once the device trusts this computer.");
        return false;
    }
    if (result == POD_INIT_NO_DEVICE)
        slot.openProblem = _("No device detected, try to connect it.");
    else if (result == POD_INIT_LOCKED)
        slot.openProblem = _("Device is protected by passcode,unlock it first.");
    else if (result == POD_INIT_TRUST_DENIED)
        slot.openProblem = _(
            "The device does not trust this computer. Unplug it, plug it in again and tap Trust.");
    else if (result == POD_INIT_NOT_PAIRED)
        slot.openProblem = _("The device is not paired with this computer. Unlock it, unplug it, plug it in "
                             "again and tap Trust.");
    else
        slot.openProblem = _("Device connect failed.");
    if (errorText.empty())
        errorText = slot.openProblem;
    return false;
}

bool ContactNameLess(const HandoverContact* a, const HandoverContact* b)
{
    // Contacts without a name come first; the rest in byte order of their UTF-8 names.
    const char* left = a->name;
    const char* right = b->name;
    if (left == nullptr || right == nullptr)
        return left == nullptr && right != nullptr;
    return std::strcmp(left, right) < 0;
}

void LoadSlot(DeviceSlot& slot, wxEvtHandler* progress)
{
    PodDevice* device = slot.device;
    HandoverService* content = GetHandoverService();
    const wxScopedCharBuffer id = slot.deviceId.utf8_str();

    slot.deviceInfo = device->GetDeviceInfo(device);
    slot.deviceName = DeviceShownName(slot.deviceInfo);
    QueueProgress(progress, Category::Device, slot.deviceName);

    // The media and picture lists, in the order of their steps.
    for (const CategoryRow* row = CategoryRows(); row != CategoryRows() + kCategoryRowCount; ++row) {
        if (row->slotList == nullptr)
            continue;
        slot.*row->slotList = row->readList(device);
        QueueProgress(progress, row->category, slot.deviceName);
    }

    slot.contactCount = 0;
    slot.contacts = content ? content->GetContacts(nullptr, id, &slot.contactCount) : nullptr;
    slot.sortedContacts.clear();
    for (HandoverContact* contact = slot.contacts; contact != nullptr; contact = contact->next)
        slot.sortedContacts.push_back(contact);
    std::stable_sort(slot.sortedContacts.begin(), slot.sortedContacts.end(), &ContactNameLess);
    QueueProgress(progress, Category::Contacts, slot.deviceName);

    slot.messageCount = 0;
    slot.messages = content ? content->GetMessages(nullptr, id, &slot.messageCount, slot.contacts) : nullptr;
    QueueProgress(progress, Category::Messages, slot.deviceName);
    slot.noteCount = 0;
    slot.notes = content ? content->GetNotes(nullptr, id, &slot.noteCount) : nullptr;
    QueueProgress(progress, Category::Notes, slot.deviceName);
    slot.bookmarkCount = 0;
    slot.bookmarks = content ? content->GetBookmarks(nullptr, id, &slot.bookmarkCount) : nullptr;
    QueueProgress(progress, Category::Bookmarks, slot.deviceName);
    // Calls take their names from the contacts, which stay until the slot is released.
    slot.callCount = 0;
    slot.calls = content && content->GetCalls ? content->GetCalls(nullptr, id, &slot.callCount, slot.contacts)
                                              : nullptr;
    QueueProgress(progress, Category::Calls, slot.deviceName);
}

} // namespace

void SetDetectDoneReceiver(wxEvtHandler* receiver)
{
    detectDoneReceiver = receiver;
}

wxEvtHandler* GetDetectDoneReceiver()
{
    return detectDoneReceiver.load();
}

void SetDetectionStopRequested(bool stop)
{
    detectionStopRequested.store(stop);
}

void RunDetection(wxEvtHandler* progressHandler)
{
    TraceLine("Entry DoDetectDevice::Entry()");
    RaiseLoaderGenerations();

    wxString errorText;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.ReleaseContent();

        deviceTable.deviceCount = 0;
        deviceTable.currentIndex = 0;
        PodDeviceService* service = GetPodDeviceService();
        PlistHolder list{service ? service->ListDevices() : nullptr};
        const bool isArray = list.node != nullptr && plist_get_node_type(list.node) == PLIST_ARRAY;
        const int listed = isArray ? static_cast<int>(plist_array_get_size(list.node)) : 0;
        for (int i = DeviceTable::kSlotCount; i < listed; ++i)
            TraceLine("......Device ignored, all slots in use: " +
                      DictString(plist_array_get_item(list.node, i), "value"));
        deviceTable.deviceCount = std::min(listed, DeviceTable::kSlotCount);

        for (int i = 0; i < deviceTable.deviceCount; ++i) {
            if (detectionStopRequested.load()) {
                // The program is closing: the devices not yet read stay out.
                deviceTable.deviceCount = i;
                break;
            }
            DeviceSlot& slot = deviceTable.slots[i];
            plist_t entry = plist_array_get_item(list.node, i);
            const wxString type = DictString(entry, "type");
            const wxString value = DictString(entry, "value");
            TraceLine("id_str: " + value);
            TraceLine("type_str: " + type);

            slot.deviceId = value;
            slot.deviceType = type;
            slot.deviceName.clear();
            slot.openProblem.clear();
            slot.needsPassword = false;
            slot.awaitingTrust = false;
            slot.device = service->OpenDevice(value.utf8_str(), type.utf8_str());
            slot.inUse = true;
            if (slot.device == nullptr) {
                // The library could not open what it listed (unplugged meanwhile).
                slot.inUse = false;
                slot.openProblem = _("Device connect failed.");
                if (errorText.empty())
                    errorText = slot.openProblem;
                continue;
            }
            if (!InitializeDevice(slot, errorText))
                continue;
            LoadSlot(slot, progressHandler);
        }
    }

    if (wxEvtHandler* receiver = GetDetectDoneReceiver()) {
        auto* done = new wxThreadEvent(wxEVT_THREAD, ID_DETECT_DONE);
        done->SetString(errorText);
        wxQueueEvent(receiver, done);
    }
    TraceLine("Leave DoDetectDevice::Entry()");
}
