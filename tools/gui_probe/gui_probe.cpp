/*
 * Helpers for driving a wxWidgets GUI from probe code: waiting for a condition while events keep
 * flowing, draining queued events, sending synthetic mouse events, and reading screen pixels.
 * WaitFor, WaitForShown and PumpPendingEvents all make progress through DispatchOnce. DispatchOnce
 * uses the active event loop, or falls back to the application's Yield when no loop is running.
 * Captures read the GDK default root window, so they show whatever is on top at that spot.
 */
#include "gui_probe/gui_probe.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/window.h>

namespace {

// One pass over the event sources: waits at most `ms` for a native event.
void DispatchOnce(unsigned long ms)
{
    // With an active loop, one native event is dispatched if any is waiting; otherwise it blocks
    // up to ms. Queued wx events and idle handlers then run too, so posted work moves forward on
    // every pass.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        if (loop->Pending())
            loop->Dispatch();
        else
            loop->DispatchTimeout(ms);
        if (wxTheApp != nullptr)
            wxTheApp->ProcessPendingEvents();
        loop->ProcessIdle();
    } else if (wxTheApp != nullptr) {
        // Without a running loop, Yield(true) handles what is pending and returns at once; ms is
        // not honoured here.
        wxTheApp->Yield(true);
    }
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!condition()) {
        // The condition is checked once more at the deadline, so a change that lands right at the
        // end still counts as success.
        if (wxGetLocalTimeMillis() >= deadline)
            return condition();
        // Each pass waits at most 10 ms, so the condition is rechecked about that often, plus the
        // time handlers take.
        DispatchOnce(10);
    }
    return true;
}

void PumpPendingEvents()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Bounded, in case something keeps posting events forever.
    for (int round = 0; round < 1000; ++round) {
        const bool native = loop != nullptr && loop->Pending();
        const bool queued = wxTheApp != nullptr && wxTheApp->HasPendingEvents();
        // Stops as soon as neither the native source nor the wx queue has anything, so an empty
        // queue costs one check.
        if (!native && !queued)
            break;
        // A timeout of 0 means draining never blocks.
        DispatchOnce(0);
    }
}

bool WaitForShown(wxWindow* window, int timeoutMs)
{
    const bool shown = WaitFor(
        [window] {
            const wxSize size = window->GetClientSize();
            // A shown window with an empty client area does not count, so callers get something
            // that can be drawn and captured.
            return window->IsShownOnScreen() && size.x > 0 && size.y > 0;
        },
        timeoutMs);
    // Painting is forced at once, and the events it raises are drained, so a capture taken right
    // after sees drawn content. This also happens after a timeout.
    window->Refresh();
    window->Update();
    PumpPendingEvents();
    return shown;
}

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& position)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(position);
    // Only these two types carry the left-button-down state; every other type leaves the button
    // flags unset.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK)
        event.SetLeftDown(true);
    // The event goes straight to the window's handlers with no native input, and the position is
    // passed on unchanged.
    window->ProcessWindowEvent(event);
}

wxPoint ScreenCentre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    // Integer halves: a rect at x 10 with width 101 gives a centre x of 10 + 50 = 60.
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

wxImage CaptureClientArea(wxWindow* window)
{
    // The client origin is converted to screen coordinates, so window decorations fall outside the
    // captured rect.
    return CaptureScreenRect(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

wxImage CaptureScreenRect(const wxRect& rect)
{
    // Read straight from the X server's screen: what the user would see,
    // including anything on top. (wxScreenDC answers from a stale copy.)
    const wxRect& area = rect;
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                                   area.height);
    // A failed read returns an invalid, empty wxImage.
    if (pixbuf == nullptr)
        return wxImage();
    wxImage image(area.width, area.height, false);
    // Rows are addressed by rowstride because it can exceed width times channels. Only the first
    // three channels are copied, so any alpha is dropped.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}
