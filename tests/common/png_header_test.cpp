// The size a PNG declares, read from its header alone.
#include <gtest/gtest.h>

#include "common/png_header.h"
#include "support/picture_fixtures.h"

TEST(ReadPngSize, ReadsTheHeaderAndNothingElse)
{
    const Bytes png = BlackPng(26000, 17);
    PngSize size;
    ASSERT_TRUE(ReadPngSize(png.data(), png.size(), size));
    EXPECT_EQ(size.width, 26000u);
    EXPECT_EQ(size.height, 17u);

    // The header is enough: the image data may be cut off (the decoder finds out).
    PngSize cut;
    ASSERT_TRUE(ReadPngSize(png.data(), 8 + 4 + 4 + 8, cut));
    EXPECT_EQ(cut.width, 26000u);
}

TEST(ReadPngSize, RefusesWhatIsNotAWellFormedHeader)
{
    const Bytes good = BlackPng(4, 3);
    const struct {
        const char* what;
        size_t at; // byte changed, or npos
        unsigned char value;
        size_t size; // bytes handed over
    } cases[] = {
        {"signature", 1, 'J', good.size()},
        {"first chunk not IHDR", 12, 'X', good.size()},
        {"IHDR length not 13", 11, 14, good.size()},
        {"width 0", 19, 0, good.size()}, // width 4 is in its last byte
        {"height 0", 23, 0, good.size()},
        {"width beyond 2^31 - 1", 16, 0x80, good.size()},
        {"cut inside the header", std::string::npos, 0, 8 + 4 + 4 + 7},
        {"empty", std::string::npos, 0, 0},
    };
    for (const auto& c : cases) {
        Bytes png = good;
        if (c.at != std::string::npos)
            png[c.at] = c.value;
        PngSize size;
        EXPECT_FALSE(ReadPngSize(png.data(), c.size, size)) << c.what;
    }
    PngSize size;
    EXPECT_FALSE(ReadPngSize(nullptr, 100, size));
}
