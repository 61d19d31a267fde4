// The program's side of the device events: what the library's thread hands
// on becomes a queued event for the receiver, a receiver that left gets
// nothing, and the subscription ends through the table it was made with.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>

#include "device/device_events.h"
#include "device/device_services.h"
#include "device/thread_events.h"
#include "support/fake_device_service.h"

namespace {

// Records the device events queued to it, once they are delivered.
class EventRecorder : public wxEvtHandler {
public:
    struct Entry {
        int event;
        std::string deviceId;
    };
    std::vector<Entry> entries;

    EventRecorder()
    {
        Bind(wxEVT_THREAD, [this](wxThreadEvent& e) {
            if (e.GetId() == ID_DEVICE_EVENT)
                entries.push_back({e.GetInt(), e.GetString().utf8_string()});
        });
    }
    void DeliverQueued() { wxApp::GetInstance()->ProcessPendingEvents(); }
};

class DeviceEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallFakeDeviceServices();
        SetDeviceEventReceiver(&recorder);
    }
    void TearDown() override
    {
        UnsubscribeFromDeviceEvents();
        SetDeviceEventReceiver(nullptr);
        UninstallFakeDeviceServices();
    }

    EventRecorder recorder;
};

} // namespace

TEST_F(DeviceEventsTest, EventsFromTheLibrarysThreadArriveAsQueuedEvents)
{
    EXPECT_FALSE(FireFakeDeviceEvent(POD_EVENT_ADDED, "nobody-listens"));
    ASSERT_TRUE(SubscribeToDeviceEvents());
    EXPECT_TRUE(IsSubscribedToDeviceEvents());

    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_ADDED, "00008110-000A1B2C3D4E5F60"));
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_PAIRED, "00008110-000A1B2C3D4E5F60"));
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_REMOVED, nullptr));
    // Queued, not handled on the library's thread.
    EXPECT_TRUE(recorder.entries.empty());
    recorder.DeliverQueued();
    ASSERT_EQ(recorder.entries.size(), 3u);
    EXPECT_EQ(recorder.entries[0].event, POD_EVENT_ADDED);
    EXPECT_EQ(recorder.entries[0].deviceId, "00008110-000A1B2C3D4E5F60");
    EXPECT_EQ(recorder.entries[1].event, POD_EVENT_PAIRED);
    EXPECT_EQ(recorder.entries[2].event, POD_EVENT_REMOVED);
    EXPECT_EQ(recorder.entries[2].deviceId, "");
}

TEST_F(DeviceEventsTest, AReceiverThatLeftGetsNothing)
{
    ASSERT_TRUE(SubscribeToDeviceEvents());
    SetDeviceEventReceiver(nullptr);
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_ADDED, "gone"));
    SetDeviceEventReceiver(&recorder);
    recorder.DeliverQueued();
    EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(DeviceEventsTest, UnsubscribingEndsWhereTheSubscriptionBegan)
{
    ASSERT_TRUE(SubscribeToDeviceEvents());
    // The library's own table is back meanwhile: the fake's subscription
    // still ends, and the library is not asked to end one it never began.
    UninstallFakeDeviceServices();
    UnsubscribeFromDeviceEvents();
    EXPECT_FALSE(IsSubscribedToDeviceEvents());
    EXPECT_FALSE(IsFakeDeviceEventSubscribed());
    EXPECT_FALSE(FireFakeDeviceEvent(POD_EVENT_ADDED, "late"));
    // Once more is harmless.
    UnsubscribeFromDeviceEvents();
}

TEST_F(DeviceEventsTest, ARefusedSubscriptionIsNoSubscription)
{
    DeviceEventService refusing{[](PodDeviceEventCallback, void*) { return -1; }, [] { ADD_FAILURE(); }};
    SetDeviceEventService(&refusing);
    EXPECT_FALSE(SubscribeToDeviceEvents());
    EXPECT_FALSE(IsSubscribedToDeviceEvents());
    UnsubscribeFromDeviceEvents(); // nothing to end: the table is not asked
    SetDeviceEventService(nullptr);
}
