// The picture preview. In the main window on the demo iPhone: Space and a
// double-click on the camera roll open it on that picture, Left and Right
// stop at the two ends of the list, End goes to the last, Escape and Space
// close it, and a file that is no picture says so. On its own, over a fake
// device whose copies the test holds back: the grid's thumbnail stands in
// while the picture loads, moving on abandons the copy under way and shows
// only the newer picture, a film shows its frame with its marks, the wheel
// moves, and a file too large or not a picture says why. With
// HANDOVER_SCREENSHOTS naming a folder, the preview is saved there on a
// HEIC and on a film.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "common/picture_fit.h"
#include "device/detection/detection.h"
#include "device/device_table.h"
#include "support/fake_device_service.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/base/message_box.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/picture_icon_view.h"
#include "window/client/picture_preview.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemo = HANDOVER_STAGE_DIR "/demo-devices/";
const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";
constexpr int kCameraRollCategory = 9;

wxString Dash()
{
    return wxString(wxUniChar(0x2014));
}

void SendKey(wxWindow* window, wxEventType type, int key)
{
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// A key as the dialog meets it first, before any control has it.
void PressKey(PicturePreview* preview, int key)
{
    SendKey(preview, wxEVT_CHAR_HOOK, key);
}

void TurnWheel(PicturePreview* preview, int rotation)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = rotation;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    wheel.SetEventObject(preview);
    preview->GetEventHandler()->ProcessEvent(wheel);
}

PicturePreview* OpenPreview()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<PicturePreview*>(window))
            if (preview->IsShown())
                return preview;
    return nullptr;
}

// Runs `script` inside the preview's modal loop once the preview is open,
// then starts it with `open` (which returns when the preview has closed).
// The preview is closed afterwards whatever the script did.
void WithPreview(const std::function<void()>& open, const std::function<void(PicturePreview*)>& script)
{
    bool ran = false;
    wxTheApp->CallAfter([&] {
        ran = true;
        PicturePreview* preview = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (preview = OpenPreview()) != nullptr; }));
        if (preview == nullptr)
            return;
        script(preview);
        if (preview->IsModal())
            preview->EndModal(wxID_CANCEL);
    });
    open();
    EXPECT_TRUE(ran);
    EXPECT_EQ(OpenPreview(), nullptr);
}

bool Loaded(PicturePreview* preview)
{
    return preview->GetShowing() != PicturePreview::Showing::Loading;
}

class PreviewInMainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        boxes = std::make_unique<ScopedMessageBoxHandler>(
            [](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
        ASSERT_TRUE(session.Open(MainWindowSession::DeviceList({kDemo + "iphone"})));
        LeftPane* left = session.Left();
        left->GetNavigationTree()->SelectItem(left->GetCategoryNode(kCameraRollCategory));
        view = session.ContentView()->GetCameraRollIconView();
        ASSERT_TRUE(WaitFor([this] { return view->IsShownOnScreen() && view->GetItemCount() == 64; }));
    }
    void TearDown() override { EXPECT_TRUE(session.Close()); }

    wxPoint CentreOf(long item)
    {
        view->EnsureVisible(item);
        wxRect rect;
        EXPECT_TRUE(view->GetItemRect(item, rect));
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    // The file name the grid's item stands for: "IMG_0003.JPG".
    wxString NameOf(long item) const { return view->Record(item)->path.AfterLast('/'); }

    size_t IndexOf(const wxString& name) const
    {
        for (long item = 0; item < view->GetItemCount(); ++item)
            if (NameOf(item) == name)
                return static_cast<size_t>(item);
        ADD_FAILURE() << name << " is not in the grid";
        return 0;
    }

    // Moves the preview to a picture with the keys, as a user would.
    static void GoTo(PicturePreview* preview, size_t index)
    {
        PressKey(preview, WXK_HOME);
        while (preview->GetIndex() < index)
            PressKey(preview, WXK_RIGHT);
        EXPECT_EQ(preview->GetIndex(), index);
    }

    MainWindowSession session;
    std::unique_ptr<ScopedMessageBoxHandler> boxes;
    PictureIconView* view = nullptr;
};

} // namespace

TEST_F(PreviewInMainWindowTest, SpaceOpensAndTheKeysStopAtBothEnds)
{
    // The grid's third picture in its order (by time), clicked for the focus.
    const wxPoint third = CentreOf(2);
    SendMouse(view, wxEVT_LEFT_DOWN, third);
    SendMouse(view, wxEVT_LEFT_UP, third);
    WithPreview([&] { SendKey(view, wxEVT_KEY_DOWN, WXK_SPACE); },
                [&](PicturePreview* preview) {
                    EXPECT_EQ(preview->GetIndex(), 2u);
                    EXPECT_EQ(preview->GetCount(), 64u);
                    EXPECT_EQ(preview->GetTitle(), NameOf(2) + " " + Dash() + " 3 of 64");
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    // 800 x 600, shown whole or fitted, in the middle of the area.
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Picture);
                    const wxRect area = preview->GetPictureArea();
                    EXPECT_EQ(preview->GetShownPictureRect(),
                              CentreInArea(FitPictureSize(wxSize(800, 600), area.GetSize(), false), area));

                    PressKey(preview, WXK_LEFT);
                    PressKey(preview, WXK_LEFT);
                    EXPECT_EQ(preview->GetIndex(), 0u);
                    PressKey(preview, WXK_LEFT); // the first: no wrapping round
                    EXPECT_EQ(preview->GetIndex(), 0u);
                    EXPECT_EQ(preview->GetTitle(), NameOf(0) + " " + Dash() + " 1 of 64");
                    PressKey(preview, WXK_RIGHT);
                    EXPECT_EQ(preview->GetIndex(), 1u);

                    // The last: no wrapping round either.
                    PressKey(preview, WXK_END);
                    PressKey(preview, WXK_RIGHT);
                    EXPECT_EQ(preview->GetIndex(), 63u);

                    // A film that only starts like one, wherever the order
                    // by time puts it.
                    GoTo(preview, IndexOf("IMG_0062.MOV"));
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Problem);
                    EXPECT_EQ(preview->GetMessage(), "This film cannot be shown.");
                    EXPECT_TRUE(preview->GetShownPictureRect().IsEmpty());
                    // So does a HEIC that is only its first bytes.
                    GoTo(preview, IndexOf("IMG_0061.HEIC"));
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetMessage(), "This picture cannot be shown.");
                    // A real one is shown.
                    GoTo(preview, IndexOf("IMG_0063.HEIC"));
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Picture);

                    PressKey(preview, WXK_ESCAPE);
                    EXPECT_FALSE(preview->IsModal());
                });
}

TEST_F(PreviewInMainWindowTest, DoubleClickOpensAndSpaceCloses)
{
    const wxPoint centre = CentreOf(4);
    WithPreview(
        [&] {
            SendMouse(view, wxEVT_LEFT_DOWN, centre);
            SendMouse(view, wxEVT_LEFT_UP, centre);
            SendMouse(view, wxEVT_LEFT_DCLICK, centre);
            SendMouse(view, wxEVT_LEFT_UP, centre);
        },
        [&](PicturePreview* preview) {
            EXPECT_EQ(preview->GetIndex(), 4u);
            PressKey(preview, WXK_SPACE);
            EXPECT_FALSE(preview->IsModal());
        });
}

namespace {

// A fake phone whose copies the test controls: "/slow.HEIC" reports
// progress until the test lets it go on (or the preview abandons it);
// everything else is copied at once from the build's fixtures by name, or
// is a text file.
class PreviewOnItsOwnTest : public testing::Test {
protected:
    void SetUp() override
    {
        notes = MakeTempFolder("preview-notes") + "/notes.txt";
        WriteTextFile(notes, "Not a picture at all.");
        setenv("HANDOVER_DEVICES", "", 1);
        RunDetection(nullptr);
        world = &InstallFakeDeviceServices();
        world->devices.push_back(FakeDeviceSpec("fake-phone", "path"));
        world->copyFileWithProgress = [this](const char* devicePath, const char* localPath,
                                             PodProgressCallback progress) {
            const std::string path = devicePath;
            if (path == "/slow.HEIC") {
                for (int tick = 0; !letSlowCopyGo; ++tick) {
                    if (progress(100, static_cast<std::uint64_t>(tick % 50)) == POD_COPY_ABANDONED) {
                        ++abandoned;
                        return POD_COPY_ABANDONED;
                    }
                    wxMilliSleep(1);
                }
            }
            const std::string source = path == "/slow.HEIC"  ? kFixtures + "card.heic"
                                       : path == "/clip.MOV" ? kFixtures + "clip.mov"
                                       : path == "/card.PNG" ? kFixtures + "card.png"
                                                             : notes;
            std::error_code error;
            fs::copy_file(source, fs::u8path(localPath), error);
            return error ? POD_COPY_FAILED : POD_COPY_OK;
        };
        RunDetection(nullptr);
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 0;
    }
    void TearDown() override
    {
        letSlowCopyGo = true;
        InstallFakeDeviceServices();
        RunDetection(nullptr);
        UninstallFakeDeviceServices();
    }

    static PreviewItem Item(const char* path, bool film = false, std::uint64_t size = 0)
    {
        PreviewItem item;
        item.devicePath = path;
        item.name = wxString(path).AfterLast('/');
        item.film = film;
        item.size = size;
        return item;
    }

    static wxBitmap RedThumbnail()
    {
        wxImage red(100, 100);
        red.SetRGB(wxRect(0, 0, 100, 100), 230, 40, 40);
        return wxBitmap(red);
    }

    FakeDeviceWorld* world = nullptr;
    std::string notes;
    std::atomic<bool> letSlowCopyGo{false};
    std::atomic<int> abandoned{0};
};

} // namespace

TEST_F(PreviewOnItsOwnTest, ThumbnailStandsInWhileThePictureLoads)
{
    std::vector<PreviewItem> items = {Item("/slow.HEIC"), Item("/clip.MOV", true)};
    items[0].thumbnail = RedThumbnail();
    TestFrame frame(wxSize(900, 700));
    ASSERT_TRUE(frame.ShowAndWait());
    WithPreview([&] { ShowPicturePreview(frame.Parent(), items, 0); },
                [&](PicturePreview* preview) {
                    ASSERT_TRUE(WaitForShown(preview));
                    const wxRect area = preview->GetPictureArea();
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Loading);
                    EXPECT_TRUE(preview->GetMessage().StartsWith("Loading..."));
                    // The square thumbnail, as large as the area allows.
                    EXPECT_TRUE(preview->IsShowingThumbnail());
                    EXPECT_EQ(preview->GetShownPictureRect(),
                              CentreInArea(wxSize(area.height, area.height), area));
                    // The copy reports progress; the text follows it.
                    EXPECT_TRUE(WaitFor([&] { return preview->GetMessage().Matches("Loading... *%"); }));

                    letSlowCopyGo = true;
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Picture);
                    EXPECT_FALSE(preview->IsShowingThumbnail());
                    EXPECT_EQ(preview->GetMessage(), "");
                    EXPECT_EQ(preview->GetShownPictureRect(), CentreInArea(wxSize(320, 240), area));
                    SaveScreenshot(preview, "picture-preview-heic");
                });
}

TEST_F(PreviewOnItsOwnTest, MovingOnAbandonsTheCopyUnderWay)
{
    const std::vector<PreviewItem> items = {
        Item("/slow.HEIC"), Item("/clip.MOV", true),
        Item("/card.PNG", false, 2ull << 30), // the list says it is too large
        Item("/notes.HEIC"),                  // a text file
    };
    TestFrame frame(wxSize(900, 700));
    ASSERT_TRUE(frame.ShowAndWait());
    WithPreview([&] { ShowPicturePreview(frame.Parent(), items, 0); },
                [&](PicturePreview* preview) {
                    ASSERT_TRUE(WaitForShown(preview));
                    EXPECT_TRUE(preview->GetMessage().StartsWith("Loading..."));
                    // No thumbnail: the text alone, in the middle.
                    EXPECT_FALSE(preview->IsShowingThumbnail());
                    EXPECT_TRUE(preview->GetShownPictureRect().IsEmpty());

                    PressKey(preview, WXK_RIGHT);
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(abandoned, 1);
                    EXPECT_EQ(preview->GetIndex(), 1u);
                    EXPECT_EQ(preview->GetShowing(), PicturePreview::Showing::Picture);
                    // The film's frame, as large as fits (4:3; the frame
                    // comes scaled once already, so to a pixel).
                    const wxSize shown = preview->GetShownPictureRect().GetSize();
                    const wxSize fitted = FitPictureSize(wxSize(320, 240), preview->GetPictureArea().GetSize(),
                                                         true);
                    EXPECT_NEAR(shown.x, fitted.x, 1);
                    EXPECT_NEAR(shown.y, fitted.y, 1);
                    SaveScreenshot(preview, "picture-preview-film");

                    PressKey(preview, WXK_RIGHT);
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetMessage(), "This file is too large to preview.");
                    PressKey(preview, WXK_RIGHT);
                    ASSERT_TRUE(WaitFor([&] { return Loaded(preview); }));
                    EXPECT_EQ(preview->GetMessage(), "This picture cannot be shown.");
                    PressKey(preview, WXK_RIGHT);
                    EXPECT_EQ(preview->GetIndex(), 3u);

                    // The wheel away from the user goes back, towards goes on.
                    TurnWheel(preview, 120);
                    EXPECT_EQ(preview->GetIndex(), 2u);
                    TurnWheel(preview, -240);
                    EXPECT_EQ(preview->GetIndex(), 3u);
                    EXPECT_EQ(preview->GetTitle(), "notes.HEIC " + Dash() + " 4 of 4");
                });
}
