// Decoding a JPEG within a budget: the reduction chosen for a size, the
// budget that reduces further or refuses, and pictures whose header lies.
#include <chrono>

#include <gtest/gtest.h>

#include "common/reduced_jpeg_decoder.h"
#include "support/picture_fixtures.h"

namespace {

// What the thumbnail loader asks for, with a budget of the test's choosing.
JpegReduction Reduction(std::uint64_t pixelBudget)
{
    JpegReduction reduction;
    reduction.smallestSide = 100;
    reduction.reduceAbove = 800;
    reduction.pixelBudget = pixelBudget;
    return reduction;
}

} // namespace

TEST(DecodeReducedJpeg, HalvesLargePicturesWithinTheBudget)
{
    const struct {
        int width, height;
        bool progressive;
        std::uint64_t budget;
        wxSize decoded; // (0, 0): refused
    } cases[] = {
        {640, 480, false, 50'000'000, {640, 480}},   // small enough as it is
        {1601, 1200, false, 50'000'000, {801, 600}}, // halved once: the longer side was above 800
        {3200, 2400, false, 50'000'000, {800, 600}}, // a quarter
        {6400, 4800, true, 50'000'000, {800, 600}},  // an eighth, progressive too
        {3000, 150, false, 50'000'000, {3000, 150}}, // halving would leave a side below 100
        {1000, 1000, false, 100'000, {250, 250}},    // the budget reduces further
        {1000, 1000, false, 300, {0, 0}},            // an eighth is still too much
        {1000, 1000, true, 900'000, {0, 0}},         // several scans: the whole picture must fit
        {1000, 1000, false, 900'000, {500, 500}},    // one scan of the same size is reduced instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.progressive ? " progressive" : "")
                                        << ", budget " << c.budget);
        const Bytes jpeg = EncodeJpeg(c.width, c.height, c.progressive);
        wxImage image;
        const bool decoded = DecodeReducedJpeg(jpeg.data(), jpeg.size(), Reduction(c.budget), image);
        EXPECT_EQ(decoded, c.decoded != wxSize(0, 0));
        if (decoded) {
            EXPECT_EQ(image.GetSize(), c.decoded);
            // The gradient survives: red grows from left to right.
            EXPECT_LT(image.GetRed(0, image.GetHeight() / 2),
                      image.GetRed(image.GetWidth() - 1, image.GetHeight() / 2));
        }
    }
}

// What the preview asks for: the picture halved only while it still covers
// what a box shows of it, so the window never enlarges it.
TEST(DecodeReducedJpeg, HalvesOnlyWhileThePictureStillCoversTheBox)
{
    const struct {
        int width, height;
        wxSize box;
        wxSize decoded;
    } cases[] = {
        {4000, 3000, {1000, 700}, {1000, 750}},   // a quarter still covers the 933 x 700 shown
        {4000, 3000, {1001, 1000}, {2000, 1500}}, // a quarter would be a pixel short of 1001 x 751
        {4000, 3000, {700, 1000}, {1000, 750}},   // the width decides: 700 x 525 fits
        {3000, 4000, {1000, 700}, {750, 1000}},   // the height decides: 525 x 700 fits
        {6400, 4800, {400, 300}, {800, 600}},     // an eighth at most
        {800, 600, {1000, 700}, {800, 600}},      // smaller than the box: whole
        {1600, 200, {800, 800}, {800, 100}},      // a narrow strip: the width decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.box.x << "x" << c.box.y);
        const Bytes jpeg = EncodeJpeg(c.width, c.height, false);
        JpegReduction reduction;
        reduction.pixelBudget = 50'000'000;
        reduction.coverWidth = c.box.x;
        reduction.coverHeight = c.box.y;
        wxImage image;
        ASSERT_TRUE(DecodeReducedJpeg(jpeg.data(), jpeg.size(), reduction, image));
        EXPECT_EQ(image.GetSize(), c.decoded);
    }
}

// A few kilobytes whose frame header claims a huge picture: libjpeg would set
// up for the claimed size and then decode what data there is.
TEST(DecodeReducedJpeg, HeaderThatClaimsAHugePictureCostsOnlyTheBudget)
{
    const struct {
        const char* what;
        bool progressive;
        std::uint16_t width, height;
        wxSize decoded;
    } cases[] = {
        // One scan decodes at an eighth, a row at a time.
        {"26000 x 26000, one scan", false, 26000, 26000, {3250, 3250}},
        // At an eighth still 8192 x 8192: over 50 megapixels.
        {"65535 x 65535, one scan", false, 65535, 65535, {0, 0}},
        // Several scans would keep coefficients of the whole picture: gigabytes.
        {"26000 x 26000, progressive", true, 26000, 26000, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes jpeg = EncodeJpeg(64, 64, c.progressive);
        SetJpegFrameSize(jpeg, c.width, c.height);
        wxImage image;
        const auto start = std::chrono::steady_clock::now();
        const bool decoded = DecodeReducedJpeg(jpeg.data(), jpeg.size(), Reduction(50'000'000), image);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(decoded, c.decoded != wxSize(0, 0));
        if (decoded) {
            EXPECT_EQ(image.GetSize(), c.decoded);
        }
        EXPECT_LT(seconds, 10.0);
    }
}

TEST(DecodeReducedJpeg, RefusesWhatIsNotAJpeg)
{
    const Bytes jpeg = EncodeJpeg(200, 100, false);
    const Bytes cases[] = {
        Bytes(),
        Bytes(jpeg.begin(), jpeg.begin() + 2),   // the start marker alone
        Bytes(jpeg.begin(), jpeg.begin() + 100), // cut inside the tables
        BlackPng(10, 10),
        Bytes(1000, 0xFF),
    };
    for (const Bytes& bytes : cases) {
        wxImage image;
        EXPECT_FALSE(DecodeReducedJpeg(bytes.data(), bytes.size(), Reduction(50'000'000), image)) << bytes.size();
        EXPECT_FALSE(image.IsOk());
    }

    // Cut inside the picture data: what there is of it is decoded.
    const Bytes cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    wxImage image;
    ASSERT_TRUE(DecodeReducedJpeg(cut.data(), cut.size(), Reduction(50'000'000), image));
    EXPECT_EQ(image.GetSize(), wxSize(200, 100));
}
