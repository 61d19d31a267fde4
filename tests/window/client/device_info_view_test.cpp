// The device summary page: the picture by device type, the storage bar's
// segments and the "unknown" capacity.
#include <gtest/gtest.h>

#include "app/base/language.h"
#include "common/image_util.h"
#include "support/gui_test.h"
#include "support/plist_fixture.h"
#include "window/base/sk_histogram_ctrl.h"
#include "window/client/device_info_view.h"
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// Each test gets a fresh view on an 800×500 frame that is already on screen. The view is a child
// window, so wx destroys it with its parent and the fixture never deletes it.
class DeviceInfoViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        view = new DeviceInfoView(frame.Parent(), wxPoint(0, 0), wxSize(800, 500), background);
        // An assertion that fails in SetUp ends the test before its body, so no test runs against
        // a frame that never showed.
        ASSERT_TRUE(frame.ShowAndWait());
    }

    // Members are built in declaration order, before SetUp runs, so the background bitmap and the
    // frame both exist when the view is made.
    wxBitmap background = GetThemeBitmap("image/client/client_bg.png");
    TestFrame frame{wxSize(800, 500)};
    DeviceInfoView* view = nullptr;
};

// Decimal gigabytes, so 8 * kGB out of 32 * kGB is exactly a quarter.
constexpr std::uint64_t kGB = 1000000000;

} // namespace

TEST_F(DeviceInfoViewTest, PictureFollowsTheType)
{
    // Before any device info arrives the view already shows the unknow.png picture, and that
    // picture loads as a valid bitmap.
    EXPECT_EQ(view->GetPicturePath(), "image/client/device-info/unknow.png");
    EXPECT_TRUE(view->GetDeviceImage()->GetBitmap().IsOk());
    const struct {
        const char* type;
        const char* picture;
    } cases[] = {
        {"iPad mini", "image/client/device-info/ipad.png"},  {"iPhone 4S", "image/client/device-info/iphone.png"},
        {"iPod touch", "image/client/device-info/ipod.png"}, {"Watch", "image/client/device-info/unknow.png"},
        {"ipad", "image/client/device-info/unknow.png"},
    };
    // A longer type such as "iPad mini" still finds its family's picture, but case matters: "ipad"
    // falls back to unknow.png just as "Watch" does.
    for (const auto& c : cases) {
        // A dict holding nothing but Type is enough to choose the picture.
        PlistPtr info(Dict({{"Type", c.type}}));
        view->ShowDeviceInfo(info.get());
        EXPECT_EQ(view->GetPicturePath(), c.picture) << c.type;
        EXPECT_TRUE(view->GetDeviceImage()->GetBitmap().IsOk()) << c.type;
    }
    view->ShowDeviceInfo(nullptr); // nothing changes
    EXPECT_EQ(view->GetPicturePath(), "image/client/device-info/unknow.png");
}

TEST_F(DeviceInfoViewTest, AudioOfEightInThirtyTwoGigabytesFillsAQuarterOfTheBar)
{
    // Fractions are taken against Catacity: Audio is 8/32 = 0.25 and Video is 4/32 = 0.125.
    PlistPtr info(Dict({{"Type", "iPhone"},
                        {"Catacity", 32 * kGB},
                        {"Audio", 8 * kGB},
                        {"Video", 4 * kGB},
                        {"Photos", std::uint64_t(0)},
                        {"Others", std::uint64_t(0)},
                        {"Available", 20 * kGB}}));
    view->ShowDeviceInfo(info.get());
    SKHistogramCtrl* bar = view->GetStorageBar();
    // There are five parts even though Photos and Others are zero, so a zero entry still keeps its
    // part.
    ASSERT_EQ(bar->GetParts().size(), 5u);
    EXPECT_DOUBLE_EQ(bar->GetParts()[0]->fraction, 0.25);
    EXPECT_DOUBLE_EQ(bar->GetParts()[1]->fraction, 0.125);
    const int width = bar->GetSize().GetWidth();
    ASSERT_GT(width, 100);
    EXPECT_EQ(bar->GetSize().GetHeight(), 28);
    // SegmentWidths turns fractions into pixel widths for a given bar width. A 400-pixel bar would
    // give a first segment of 100; the check uses the bar's actual width.
    const std::vector<int> segments = SKHistogramCtrl::SegmentWidths({0.25, 0.125, 0.0, 0.0}, width);
    EXPECT_EQ(segments[0], width / 4);
    EXPECT_NE(view->GetCapacityValue(), "unknown");
    // The capacity label shows the same string that the view reports as its value.
    EXPECT_EQ(view->GetCapacityText(), view->GetCapacityValue());
    EXPECT_FALSE(view->GetLegendValue(kPartAvailable).empty());
}

TEST_F(DeviceInfoViewTest, WithoutAvailableTheCapacityIsUnknown)
{
    // Without an Available key the capacity becomes "unknown" and the available legend stays
    // empty. The audio part is still 8/32 = 0.25, so the bar's fractions come from Catacity.
    PlistPtr info(Dict({{"Type", "iPod"}, {"Catacity", 32 * kGB}, {"Audio", 8 * kGB}}));
    view->ShowDeviceInfo(info.get());
    EXPECT_EQ(view->GetCapacityValue(), "unknown");
    EXPECT_EQ(view->GetCapacityText(), "unknown");
    EXPECT_TRUE(view->GetLegendValue(kPartAvailable).empty());
    EXPECT_DOUBLE_EQ(view->GetStorageBar()->GetParts()[0]->fraction, 0.25);
}

// The page is filled while the right pane keeps it hidden. Every text still
// asks for the room its own (larger) font needs, in the longest language, so
// that the sizers and the frame's minimum size leave none of it cut.
TEST_F(DeviceInfoViewTest, HiddenPageTextsAskForTheRoomTheirFontNeeds)
{
    // English is installed again at the end, so later tests see their usual texts.
    InstallLocale(kLanguageFrench);
    // A page that has never been on screen, as in the right pane.
    view->Destroy();
    view = new DeviceInfoView(frame.Parent(), wxPoint(0, 0), wxSize(800, 500), background);
    view->Hide();
    // Lets any events queued by creating and hiding the page run before the texts are filled.
    PumpPendingEvents();
    PlistPtr info(Dict({{"Type", "iPhone"},
                        {"DeviceName", "Anna's iPhone"},
                        {"SerialNumber", "F2LDEMO00001"},
                        {"ProductVersion", "17.4.1"},
                        {"Catacity", 128 * kGB},
                        {"Audio", 8 * kGB},
                        {"Available", 40 * kGB}}));
    view->ShowDeviceInfo(info.get());
    // Counts the non-empty static texts that were checked, so the loop cannot pass by finding
    // none.
    int texts = 0;
    for (wxWindow* child : view->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text == nullptr || text->GetLabel().empty())
            continue;
        ++texts;
        // GetTextExtent measures with the control's own font. This fails if the best size was
        // worked out with a smaller font than the one the text draws with.
        EXPECT_GE(text->GetBestSize().x, text->GetTextExtent(text->GetLabel()).x)
            << text->GetLabel().utf8_string();
    }
    // At least 15 labelled texts, so the page's fields were really filled.
    EXPECT_GE(texts, 15);
    InstallLocale(kLanguageEnglish);
}
