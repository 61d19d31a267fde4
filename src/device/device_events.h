#pragma once
// Connected devices coming and going, handed on to the window. While
// subscribed, every event the device library reports (on a thread of its
// own) becomes a queued wxEVT_THREAD event with id ID_DEVICE_EVENT for the
// receiver: int = POD_EVENT_*, string = the device's id (empty when the
// library gave none). The library's thread never touches the receiver: it
// only queues, under the mutex the receiver is set with, so a receiver that
// unsets itself before it goes never gets an event after that.
//
// The window subscribes when it starts and unsubscribes when it closes; the
// command line never subscribes.

class wxEvtHandler;

// The navigation pane sets itself here while it exists; with none set the
// events are dropped.
void SetDeviceEventReceiver(wxEvtHandler* receiver);
wxEvtHandler* GetDeviceEventReceiver();

// Subscribes through the DeviceEventService (an earlier subscription ends
// first); false when the library refused. Call on the user-interface thread.
bool SubscribeToDeviceEvents();
// Ends the subscription, through the table it was made with; nothing when
// there is none. When it returns, no event is being handed on any more.
void UnsubscribeFromDeviceEvents();
bool IsSubscribedToDeviceEvents();
