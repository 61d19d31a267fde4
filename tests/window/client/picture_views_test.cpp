// The picture views of the main window with their thumbnail loaders on the
// demo devices: the thumbnails arrive, choosing another device or closing the
// window ends the loaders, an empty device is done at once, and the top-left
// item on screen is found when the view is scrolled. With
// HANDOVER_SCREENSHOTS naming a folder, the camera roll is saved there.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/treectrl.h>

#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "device/detection/detection.h"
#include "device/device_table.h"
#include "device/thumbnails/picture_loader_thread.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/base/message_box.h"
#include "window/client/client.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/transfer_frame.h"

namespace {

const std::string kDemo = HANDOVER_STAGE_DIR "/demo-devices/";
constexpr int kCameraRollCategory = 9;

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

wxImage ShownImage(PictureIconView* view, long item)
{
    return view->ShownBitmap(item).ConvertToImage();
}

// The demo's JPEGs and PNGs and its Live Photo's real HEIC; its other HEIC
// and its films hold only the start of their kind.
bool HasThumbnailName(const wxString& path)
{
    const wxString extension = path.AfterLast('.').Lower();
    return extension == "jpg" || extension == "png" || path.EndsWith("/IMG_0063.HEIC");
}

class PictureViewsTest : public testing::Test {
protected:
    void SetUp() override
    {
        boxes = std::make_unique<ScopedMessageBoxHandler>(
            [](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
    }

    void TearDown() override
    {
        CloseFrame();
        EXPECT_TRUE(WaitFor([] { return RunningPictureLoaders() == 0; }));
    }

    // The main window over the given device folders, after its first detection.
    void Start(const std::vector<std::string>& folders)
    {
        ASSERT_TRUE(session.Open(MainWindowSession::DeviceList(folders)));
        frame = session.Frame();
        leftPane = session.Left();
        content = session.ContentView();
    }

    void CloseFrame()
    {
        EXPECT_TRUE(session.Close());
        frame = nullptr;
    }

    void PickDevice(int index)
    {
        wxComboBox* selector = leftPane->GetDeviceSelector();
        selector->SetSelection(index);
        wxCommandEvent picked(wxEVT_COMBOBOX, selector->GetId());
        picked.SetEventObject(selector);
        picked.SetInt(index);
        selector->GetEventHandler()->ProcessEvent(picked);
    }

    bool AllThumbnailsDone() const
    {
        return content->GetCameraRollIconView()->LoadOrder().AllLoaded() &&
               content->GetPhotoIconView()->LoadOrder().AllLoaded() && RunningPictureLoaders() == 0;
    }

    // Every picture with a thumbnail shows it; the others keep the placeholder.
    void ExpectThumbnails(PictureIconView* view)
    {
        const wxImage placeholder = ShownPlaceholder();
        for (long item = 0; item < view->GetItemCount(); ++item) {
            const PictureIconViewData* record = view->Record(item);
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->loaded) << item;
            const wxImage shown = ShownImage(view, item);
            EXPECT_EQ(shown.GetSize(), wxSize(100, 100));
            EXPECT_EQ(!SameImage(shown, placeholder), HasThumbnailName(record->path)) << record->path;
        }
    }

    static wxImage ShownPlaceholder()
    {
        wxImage placeholder = GetThemeBitmap("image/client/picture-view/unload_picture.png").ConvertToImage();
        return placeholder.GetSize() == wxSize(100, 100) ? placeholder : placeholder.Rescale(100, 100);
    }

    MainWindowSession session;
    std::unique_ptr<ScopedMessageBoxHandler> boxes;
    TransferFrame* frame = nullptr;
    LeftPane* leftPane = nullptr;
    DeviceContentView* content = nullptr;
};

} // namespace

TEST_F(PictureViewsTest, CameraRollFillsWithThumbnails)
{
    testing::internal::CaptureStdout();
    Start({kDemo + "iphone"});
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(kCameraRollCategory));
    PictureIconView* cameraRoll = content->GetCameraRollIconView();
    EXPECT_TRUE(cameraRoll->IsShownOnScreen());
    ASSERT_TRUE(WaitFor([this] { return AllThumbnailsDone(); }));
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_NE(out.find("......camera roll image list count: 64\n"), std::string::npos) << out;
    EXPECT_NE(out.find("......photo image list count: 30\n"), std::string::npos) << out;
    ASSERT_EQ(cameraRoll->GetItemCount(), 64);
    ExpectThumbnails(cameraRoll);
    ExpectThumbnails(content->GetPhotoIconView());
    SaveScreenshot(frame, "camera-roll-thumbnails");
}

TEST_F(PictureViewsTest, ChoosingAnotherDeviceRestartsTheLoaders)
{
    Start({kDemo + "iphone", kDemo + "ipad"});
    // The iPad, then straight back to the iPhone: the iPad's loaders are
    // overtaken with their requests still waiting, and their answers change
    // nothing in the iPhone's views.
    PickDevice(1);
    PickDevice(0);
    ASSERT_TRUE(WaitFor([this] { return AllThumbnailsDone(); }));
    ASSERT_EQ(content->GetCameraRollIconView()->GetItemCount(), 64);
    EXPECT_EQ(content->GetCameraRollIconView()->LoadOrder().LoadedCount(), 64u);
    ExpectThumbnails(content->GetCameraRollIconView());

    PickDevice(1);
    ASSERT_TRUE(WaitFor([this] { return AllThumbnailsDone(); }));
    EXPECT_EQ(content->GetCameraRollIconView()->GetItemCount(), 20);
    ExpectThumbnails(content->GetCameraRollIconView());
}

TEST_F(PictureViewsTest, EmptyDeviceIsDoneAtOnce)
{
    // A folder device with nothing in it: no pictures at all.
    const std::string empty = MakeTempFolder("empty-device");
    testing::internal::CaptureStdout();
    Start({empty});
    ASSERT_TRUE(WaitFor([] { return RunningPictureLoaders() == 0; }));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("......camera roll image list count: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("......photo image list count: 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ExportFile begin"), std::string::npos);
    EXPECT_EQ(content->GetCameraRollIconView()->GetItemCount(), 0);
}

TEST_F(PictureViewsTest, ClosingTheWindowEndsRunningLoaders)
{
    Start({kDemo + "iphone"});
    // The loaders need the window's answers for every picture, so they are
    // still at work right after the detection.
    ASSERT_GT(RunningPictureLoaders(), 0);
    // Gone with the window, so nothing of theirs outlives it.
    CloseFrame();
    EXPECT_EQ(RunningPictureLoaders(), 0);
}

TEST(PictureIconViewTest, FindsTheTopLeftItemWhenScrolled)
{
    setenv("HANDOVER_DEVICES", (kDemo + "iphone").c_str(), 1);
    RunDetection(nullptr);
    plist_t cameraRoll = nullptr;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        cameraRoll = deviceTable.slots[0].cameraRoll;
    }
    TestFrame frame(wxSize(380, 300));
    auto* view = new PictureIconView(frame.Parent(), wxID_ANY);
    view->SetSize(frame.Parent()->GetClientSize());
    view->LoadPictureIcons(cameraRoll);
    ASSERT_TRUE(frame.ShowAndWait());
    ASSERT_EQ(view->GetItemCount(), 64);
    ASSERT_TRUE(WaitFor([view] { return view->FirstVisibleItem() == 0; }));

    wxRect firstRect;
    ASSERT_TRUE(view->GetItemRect(0, firstRect));
    for (long target : {61L, 30L, 45L}) {
        SCOPED_TRACE(target);
        view->EnsureVisible(target);
        PumpPendingEvents();
        wxRect shown;
        ASSERT_TRUE(view->GetItemRect(target, shown));
        EXPECT_TRUE(wxRect(view->GetClientSize()).Contains(shown));
        const long top = view->FirstVisibleItem();
        ASSERT_GT(top, 0);
        wxRect rect;
        ASSERT_TRUE(view->GetItemRect(top, rect));
        // The top-left item on screen: (at least partly) in the visible area,
        // at the left of its row, and the item before it wholly above.
        EXPECT_TRUE(rect.GetRight() >= 0 && rect.GetBottom() >= 0);
        EXPECT_TRUE(rect.x < view->GetClientSize().x && rect.y < view->GetClientSize().y);
        EXPECT_EQ(rect.x, firstRect.x);
        wxRect before;
        ASSERT_TRUE(view->GetItemRect(top - 1, before));
        EXPECT_LT(before.GetBottom(), 0);
        // What the grid finds under the visible part of its picture agrees.
        wxRect icon = rect;
        icon.Intersect(wxRect(view->GetClientSize()));
        if (!icon.IsEmpty()) {
            EXPECT_EQ(view->HitTest(wxPoint(icon.x + icon.width / 2, icon.y + icon.height / 2)), top);
        }
    }
    unsetenv("HANDOVER_DEVICES");
}
