// Connected devices coming and going, as usbmuxd reports them through
// libimobiledevice. The library's listener thread only records the news in
// our queue: libusbmuxd may cancel that thread when the subscription ends, so
// nothing that could block or be cancelled half-way runs on it. A thread of
// our own hands each event to the subscriber.

#include "devicekit/devicekit.h"

#include <libimobiledevice/libimobiledevice.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace devicekit {

namespace {

struct DeviceEvent {
    int event;
    std::string deviceId;
};

class EventDispatcher {
public:
    static EventDispatcher& Instance()
    {
        static EventDispatcher dispatcher;
        return dispatcher;
    }

    int Subscribe(PodDeviceEventCallback callback, void* context)
    {
        Unsubscribe();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            callback_ = callback;
            context_ = context;
            stopping_ = false;
            pending_.clear();
        }
        thread_ = std::thread([this] { Run(); });
        if (idevice_event_subscribe(&EventDispatcher::OnLibraryEvent, this) != IDEVICE_E_SUCCESS) {
            Unsubscribe();
            return -1;
        }
        subscribed_ = true;
        return 0;
    }

    void Unsubscribe()
    {
        if (subscribed_) {
            // Reports every known device as removed on this thread, then
            // stops the library's listener.
            idevice_event_unsubscribe();
            subscribed_ = false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        callback_ = nullptr;
        context_ = nullptr;
        pending_.clear();
    }

private:
    static void OnLibraryEvent(const idevice_event_t* event, void* self)
    {
        if (event == nullptr || self == nullptr)
            return;
        int kind = 0;
        switch (event->event) {
        case IDEVICE_DEVICE_ADD:
            kind = POD_EVENT_ADDED;
            break;
        case IDEVICE_DEVICE_REMOVE:
            kind = POD_EVENT_REMOVED;
            break;
        case IDEVICE_DEVICE_PAIRED:
            kind = POD_EVENT_PAIRED;
            break;
        default:
            return;
        }
        auto* dispatcher = static_cast<EventDispatcher*>(self);
        {
            std::lock_guard<std::mutex> lock(dispatcher->mutex_);
            if (dispatcher->stopping_ || dispatcher->pending_.size() >= kMaxPending)
                return;
            dispatcher->pending_.push_back(DeviceEvent{kind, event->udid ? event->udid : ""});
        }
        dispatcher->wake_.notify_one();
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_)
                return;
            const DeviceEvent event = pending_.front();
            pending_.pop_front();
            PodDeviceEventCallback callback = callback_;
            void* context = context_;
            lock.unlock();
            if (callback)
                callback(event.event, event.deviceId.empty() ? nullptr : event.deviceId.c_str(), context);
            lock.lock();
        }
    }

    // A flood of events (a device flapping on a bad cable) is cut short: the
    // subscriber only needs to know that something changed.
    static constexpr size_t kMaxPending = 256;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<DeviceEvent> pending_;
    PodDeviceEventCallback callback_ = nullptr;
    void* context_ = nullptr;
    bool stopping_ = false;
    bool subscribed_ = false; // touched only by the subscribing thread
    std::thread thread_;
};

} // namespace

} // namespace devicekit

extern "C" int SubscribeDeviceEvents(PodDeviceEventCallback callback, void* context)
{
    if (callback == nullptr)
        return -1;
    return devicekit::EventDispatcher::Instance().Subscribe(callback, context);
}

extern "C" void UnsubscribeDeviceEvents(void)
{
    devicekit::EventDispatcher::Instance().Unsubscribe();
}
