// Pictures and films decoded for a box, as the preview shows them: every
// kind by its first bytes (HEIC with and without an embedded thumbnail, made
// by heif-enc; a JPEG stored on its side; PNG; MOV and MP4 made by ffmpeg),
// fitted to boxes larger and smaller than the picture, and the files that
// must be refused: damaged, over the budgets, a film when films are not
// wanted, a link.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/picture_fit_decoder.h"
#include "support/exif_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

Bytes ReadFixture(const std::string& name)
{
    std::ifstream in(kFixtures + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FitLimits Limits(const wxSize& box)
{
    FitLimits limits;
    limits.box = box;
    limits.maxSourceBytes = 64u << 20;
    limits.pixelBudget = 50'000'000;
    return limits;
}

bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

bool IsBlue(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) > 200;
}

class PictureFitDecoderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
    }

    // The bytes as a file whose name says nothing of its kind.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string file = folder + "/" + name + ".bin";
        WriteBytes(file, bytes);
        return file;
    }

    const std::string folder = MakeTempFolder("picture-fit-decoder");
};

} // namespace

TEST_F(PictureFitDecoderTest, DecodesEveryKindUprightWithinTheBox)
{
    ExifBlock onItsSide;
    onItsSide.orientation = 6; // stored 400 x 300, seen 300 x 400
    const Bytes turned = WithExif(EncodeQuarterJpeg(400, 300), onItsSide);
    const struct {
        const char* name;
        Bytes bytes;
        wxSize box;
        PictureFormat format;
        wxSize size;
        bool standIn;
    } cases[] = {
        {"HEIC, smaller than the box",
         ReadFixture("card.heic"),
         {1000, 700},
         PictureFormat::Heif,
         {320, 240},
         false},
        {"HEIC, reduced", ReadFixture("card.heic"), {160, 160}, PictureFormat::Heif, {160, 120}, false},
        // Shown large, the picture itself, not the small one beside it.
        {"HEIC with an embedded thumbnail",
         ReadFixture("card-thumbnail.heic"),
         {1000, 700},
         PictureFormat::Heif,
         {320, 240},
         false},
        {"JPEG on its side", turned, {1000, 700}, PictureFormat::Jpeg, {300, 400}, false},
        {"JPEG on its side, reduced", turned, {150, 150}, PictureFormat::Jpeg, {113, 150}, false},
        {"large JPEG", EncodeJpeg(4000, 3000, false), {1000, 700}, PictureFormat::Jpeg, {933, 700}, false},
        {"PNG", ReadFixture("card.png"), {200, 200}, PictureFormat::Png, {200, 150}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FittedPicture fitted;
        ASSERT_TRUE(DecodePictureFileToFit(Write(c.name, c.bytes), Limits(c.box), fitted));
        EXPECT_EQ(fitted.format, c.format);
        EXPECT_EQ(fitted.picture.GetSize(), c.size);
        EXPECT_EQ(fitted.standIn, c.standIn);
        EXPECT_EQ(fitted.durationSeconds, -1);
    }

    // Upright: the stored picture's bottom-left blue quarter is now at the
    // top left, its red one at the top right.
    FittedPicture fitted;
    ASSERT_TRUE(DecodePictureFileToFit(Write("upright", turned), Limits(wxSize(1000, 700)), fitted));
    EXPECT_TRUE(IsBlue(fitted.picture, 10, 10));
    EXPECT_TRUE(IsRed(fitted.picture, fitted.picture.GetWidth() - 10, 10));
}

TEST_F(PictureFitDecoderTest, FilmsGiveAFrameWithinTheBoxAndTheirRunningTime)
{
    for (const char* name : {"clip.mov", "clip.mp4"}) {
        SCOPED_TRACE(name);
        const std::string file = Write(name, ReadFixture(name));
        for (const wxSize box : {wxSize(640, 640), wxSize(300, 120)}) {
            FittedPicture fitted;
            ASSERT_TRUE(DecodePictureFileToFit(file, Limits(box), fitted));
            EXPECT_EQ(fitted.format, PictureFormat::Video);
            EXPECT_EQ(fitted.durationSeconds, 1);
            const wxSize size = fitted.picture.GetSize();
            EXPECT_TRUE(size.x <= box.x && size.y <= box.y) << size.x << "x" << size.y;
            // The film's 4:3, and one side meets the box.
            EXPECT_NEAR(size.x * 3.0 / size.y, 4.0, 0.05);
            EXPECT_TRUE(size.x == box.x || size.y == box.y);
        }
        FitLimits noFilms = Limits(wxSize(640, 480));
        noFilms.videos = false;
        FittedPicture refused;
        EXPECT_FALSE(DecodePictureFileToFit(file, noFilms, refused));
        EXPECT_FALSE(refused.picture.IsOk());
    }
}

TEST_F(PictureFitDecoderTest, RefusesWhatCannotOrMayNotBeDecoded)
{
    const Bytes heic = ReadFixture("card.heic");
    std::srand(11);
    Bytes noise(heic.begin(), heic.begin() + 32);
    while (noise.size() < heic.size())
        noise.push_back(static_cast<unsigned char>(std::rand()));
    Bytes cutJpeg = EncodeJpeg(640, 480, false);
    cutJpeg.resize(150);

    const struct {
        const char* name;
        Bytes bytes;
        FitLimits limits;
    } cases[] = {
        {"HEIC signature only", Bytes(heic.begin(), heic.begin() + 40), Limits(wxSize(800, 600))},
        {"HEIC with noise after its signature", noise, Limits(wxSize(800, 600))},
        {"JPEG cut inside its tables", cutJpeg, Limits(wxSize(800, 600))},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, Limits(wxSize(800, 600))},
        {"PNG over the pixel budget", BlackPng(26000, 26000), Limits(wxSize(800, 600))},
        {"file over the byte limit", ReadFixture("card.png"),
         [] {
             FitLimits small = Limits(wxSize(800, 600));
             small.maxSourceBytes = 100;
             return small;
         }()},
        {"no box", ReadFixture("card.png"), Limits(wxSize(0, 600))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FittedPicture fitted;
        EXPECT_FALSE(DecodePictureFileToFit(Write(c.name, c.bytes), c.limits, fitted));
        EXPECT_FALSE(fitted.picture.IsOk());
    }

    // Nothing there, a folder, an empty file, a link to a good picture.
    const std::string good = Write("good", ReadFixture("card.png"));
    fs::create_symlink(good, folder + "/link.png");
    WriteBytes(folder + "/empty.png", Bytes());
    FittedPicture fitted;
    for (const std::string& path : {folder + "/missing", folder, folder + "/empty.png", folder + "/link.png"})
        EXPECT_FALSE(DecodePictureFileToFit(path, Limits(wxSize(800, 600)), fitted)) << path;
    EXPECT_TRUE(DecodePictureFileToFit(good, Limits(wxSize(800, 600)), fitted));
}
