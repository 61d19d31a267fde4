#include "device/device_events.h"

#include <wx/event.h>
#include <wx/thread.h>

#include "app/base/trace.h"
#include "device/device_services.h"
#include "device/thread_events.h"

namespace {

wxMutex receiverMutex;
wxEvtHandler* receiver = nullptr; // guarded by receiverMutex

// The table the subscription was made with, so that a test swapping tables
// meanwhile still ends it where it began. User-interface thread only.
DeviceEventService* subscribedService = nullptr;

// Runs on the library's thread: queues the news, nothing more.
void HandOn(int event, const char* deviceId, void*)
{
    wxMutexLocker lock(receiverMutex);
    if (receiver == nullptr)
        return;
    auto* news = new wxThreadEvent(wxEVT_THREAD, ID_DEVICE_EVENT);
    news->SetInt(event);
    news->SetString(deviceId != nullptr ? wxString::FromUTF8(deviceId) : wxString());
    wxQueueEvent(receiver, news);
}

} // namespace

void SetDeviceEventReceiver(wxEvtHandler* handler)
{
    wxMutexLocker lock(receiverMutex);
    receiver = handler;
}

wxEvtHandler* GetDeviceEventReceiver()
{
    wxMutexLocker lock(receiverMutex);
    return receiver;
}

bool SubscribeToDeviceEvents()
{
    UnsubscribeFromDeviceEvents();
    DeviceEventService* service = GetDeviceEventService();
    if (service == nullptr || service->SubscribeDeviceEvents == nullptr)
        return false;
    if (service->SubscribeDeviceEvents(&HandOn, nullptr) != 0) {
        TraceLine("......Device events not available");
        return false;
    }
    subscribedService = service;
    return true;
}

void UnsubscribeFromDeviceEvents()
{
    DeviceEventService* service = subscribedService;
    subscribedService = nullptr;
    if (service != nullptr && service->UnsubscribeDeviceEvents != nullptr)
        service->UnsubscribeDeviceEvents();
}

bool IsSubscribedToDeviceEvents()
{
    return subscribedService != nullptr;
}
