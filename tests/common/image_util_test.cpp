/*
 * Tests of the bitmap helpers, each checked pixel by pixel against generated images after
 * ConvertToImage so that alpha and masks can be compared: tiling a tile over a target or over a
 * region of the plane, cutting strips and rectangles whose parts beyond the source come out
 * transparent, turning a mask colour into alpha, and loading theme pictures by name from a zip
 * archive. The last test points the executable path at an empty temporary install and puts it back
 * at its end.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "support/gui_test.h"
#include "support/image_fixtures.h"
#include "support/temp_home.h"

namespace {

// Every pixel of `actual` equals `expected` at the same place, alpha included.
void ExpectSamePixels(const wxImage& actual, const wxImage& expected)
{
    // An ASSERT inside a void helper only leaves the helper, so the calling test goes on after a
    // size mismatch.
    ASSERT_EQ(actual.GetSize(), expected.GetSize());
    // Every differing pixel is counted, but the && only lets the first five be reported, so a
    // wholly wrong image does not flood the output.
    int mismatches = 0;
    for (int y = 0; y < expected.GetHeight(); ++y)
        for (int x = 0; x < expected.GetWidth(); ++x)
            if (PixelAt(actual, x, y) != PixelAt(expected, x, y) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": "
                              << PixelAt(actual, x, y).GetAsString(wxC2S_CSS_SYNTAX) << " instead of "
                              << PixelAt(expected, x, y).GetAsString(wxC2S_CSS_SYNTAX);
}

} // namespace

TEST(TileBitmap, TenByTenTileOverTwentyFiveByTwelveRepeatsAndCutsTheLastTiles)
{
    const wxImage tile = GradientImage(10, 10);
    wxBitmap target(SolidImage(25, 12, *wxBLACK));

    ASSERT_TRUE(TileBitmap(wxBitmap(tile), target));

    // Columns at x = 0, 10, 20 (the last 5 wide), rows at y = 0 and 10 (2 high):
    // every pixel is the tile's pixel at the same place inside its copy.
    const wxImage result = target.ConvertToImage();
    ASSERT_EQ(result.GetSize(), wxSize(25, 12));
    // Each pixel maps back into the tile by the remainder of its coordinates: pixel 23,11 must
    // equal tile pixel 3,1.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(PixelAt(result, x, y), PixelAt(tile, x % 10, y % 10)) << "at " << x << "," << y;
}

TEST(TileBitmap, RefusesAnEmptyTileAndLeavesTheTarget)
{
    wxBitmap target(SolidImage(4, 4, *wxRED));
    // A null tile is refused, and the target's middle pixel must still be the red it was filled
    // with.
    EXPECT_FALSE(TileBitmap(wxNullBitmap, target));
    EXPECT_EQ(PixelAt(target.ConvertToImage(), 2, 2), *wxRED);
}

TEST(CropBitmapStrip, WholeWidthIsAnExactCopyIncludingAlpha)
{
    const wxImage source = GradientImageWithAlpha(7, 5);
    // Starting at column 0 with the source's full width of 7 must reproduce every pixel, alpha
    // included.
    const wxBitmap strip = CropBitmapStrip(wxBitmap(source), 0, 7);
    ASSERT_TRUE(strip.IsOk());
    ExpectSamePixels(strip.ConvertToImage(), source);
}

TEST(CropBitmapStrip, StripsHoldTheirColumnsAtFullHeight)
{
    const wxImage source = GradientImage(12, 6);
    const wxBitmap middle = CropBitmapStrip(wxBitmap(source), 4, 3);
    ExpectSamePixels(middle.ConvertToImage(), source.GetSubImage(wxRect(4, 0, 3, 6)));

    // A strip reaching past the right edge is transparent there.
    const wxImage past = CropBitmapStrip(wxBitmap(source), 10, 4).ConvertToImage();
    ASSERT_EQ(past.GetSize(), wxSize(4, 6));
    // Columns 10 and 11 of the 12-wide source fill the strip's first two columns; strip column 2
    // would be source column 12, outside it, so its alpha is 0.
    EXPECT_EQ(PixelAt(past, 1, 3), PixelAt(source, 11, 3));
    EXPECT_EQ(past.GetAlpha(2, 3), 0);

    // A strip of zero width gives an invalid bitmap rather than an empty one.
    EXPECT_FALSE(CropBitmapStrip(wxBitmap(source), 3, 0).IsOk());
}

TEST(CopyBitmapRect, CopiesTheRectangleAndOwnsTheResult)
{
    const wxImage source = GradientImageWithAlpha(9, 8);
    // The result is a new bitmap the caller must delete, so it is held in a unique_ptr.
    const std::unique_ptr<wxBitmap> copy(CopyBitmapRect(wxBitmap(source), 2, 3, 5, 4));
    ASSERT_NE(copy, nullptr);
    ExpectSamePixels(copy->ConvertToImage(), source.GetSubImage(wxRect(2, 3, 5, 4)));

    // A zero width and a null source both give nullptr.
    EXPECT_EQ(CopyBitmapRect(wxBitmap(source), 0, 0, 0, 4), nullptr);
    EXPECT_EQ(CopyBitmapRect(wxNullBitmap, 0, 0, 2, 2), nullptr);
}

TEST(CopyBitmapRect, PartOutsideTheSourceIsTransparent)
{
    const wxImage source = GradientImage(6, 6);
    const std::unique_ptr<wxBitmap> copy(CopyBitmapRect(wxBitmap(source), 4, 4, 4, 4));
    ASSERT_NE(copy, nullptr);
    const wxImage result = copy->ConvertToImage();
    // The 4 by 4 rectangle at 4,4 of a 6 by 6 source overlaps it only 2 by 2: result 1,1 is source
    // 5,5, while result 2,0 (column 6) and 0,3 (row 7) lie outside.
    EXPECT_EQ(PixelAt(result, 1, 1), PixelAt(source, 5, 5));
    EXPECT_EQ(result.GetAlpha(2, 0), 0);
    EXPECT_EQ(result.GetAlpha(0, 3), 0);
}

TEST(EnsureAlphaBitmap, MaskColourBecomesAlphaZeroAndAlphaImagesStayAsTheyAre)
{
    wxImage masked = GradientImage(5, 3);
    masked.SetRGB(2, 1, 0, 255, 0);
    masked.SetRGB(4, 0, 0, 255, 0);
    // The two pixels just set are the only ones the test expects to match the mask colour, so only
    // they must come out with alpha 0.
    masked.SetMaskColour(0, 255, 0);
    const wxImage converted = EnsureAlphaBitmap(wxBitmap(masked)).ConvertToImage();
    ASSERT_TRUE(converted.HasAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool maskPixel = (x == 2 && y == 1) || (x == 4 && y == 0);
            EXPECT_EQ(converted.GetAlpha(x, y), maskPixel ? 0 : 255) << "at " << x << "," << y;
        }

    const wxImage withAlpha = GradientImageWithAlpha(5, 3);
    ExpectSamePixels(EnsureAlphaBitmap(wxBitmap(withAlpha)).ConvertToImage(), withAlpha);

    // With neither mask nor alpha, no mask is added and the pixels stay as they were.
    const wxImage plain = GradientImage(3, 3);
    const wxImage unchanged = EnsureAlphaBitmap(wxBitmap(plain)).ConvertToImage();
    EXPECT_FALSE(unchanged.HasMask());
    ExpectSamePixels(unchanged, plain);
}

TEST(TiledPiece, FollowsTheTilingOfThePlaneAlsoLeftOfItsOrigin)
{
    const wxImage tile = GradientImage(4, 3);
    // Piece pixel x,y is plane pixel x-2,y+5; adding 4 before the second remainder keeps negative
    // columns in range, so x = 0 gives (-2 % 4 + 4) % 4 = 2, and y = 0 gives row 5 % 3 = 2.
    const wxImage piece = TiledPiece(wxBitmap(tile), wxRect(-2, 5, 7, 4)).ConvertToImage();
    ASSERT_EQ(piece.GetSize(), wxSize(7, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(PixelAt(piece, x, y), PixelAt(tile, ((x - 2) % 4 + 4) % 4, (y + 5) % 3))
                << "at " << x << "," << y;
}

TEST(ThemeBitmap, LoadsByNameFromTheArchive)
{
    const wxBitmap close = GetThemeBitmap("image/title/close_normal.png");
    ASSERT_TRUE(close.IsOk());
    EXPECT_EQ(close.GetSize(), wxSize(28, 18));

    // LoadThemeBitmap hands back a pointer the caller owns, where GetThemeBitmap returns a bitmap
    // by value.
    const std::unique_ptr<wxBitmap> icon(LoadThemeBitmap("application/application.png"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSize(), wxSize(128, 128));
}

TEST(ThemeBitmap, NamesThatAreNotInTheArchiveGiveTheFailureResult)
{
    // Names must match an archive entry exactly: a case difference, a missing leading folder or
    // extension, an absent name, an empty name and a folder are all refused.
    for (const char* name : {"image/title/Close_Normal.png", "title/close_normal.png", "image/title/close_normal",
                             "image/title/nothing.png", "", "image/title"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GetThemeBitmap(name).IsOk());
        EXPECT_EQ(LoadThemeBitmap(name), nullptr);
    }
}

TEST(ThemeBitmap, AMissingOrBrokenArchiveGivesTheFailureResult)
{
    // Kept so the real path can be restored at the end; every check before that is an EXPECT, so
    // the restore is always reached.
    const wxString staged = GetExecutablePath();
    const std::string install = MakeTempFolder("install");
    // The new install has no Themes folder yet, so the first lookup finds no archive at all.
    SetExecutablePath(wxString::FromUTF8(install + "/bin/program"));
    EXPECT_FALSE(GetThemeBitmap("image/title/close_normal.png").IsOk());

    // A plain text file stands where the archive is looked for.
    WriteTextFile(install + "/Themes/default.zip", "not a zip archive");
    EXPECT_FALSE(GetThemeBitmap("image/title/close_normal.png").IsOk());

    {
        // The braces end both streams so the archive is finished and written out before it is
        // read.
        wxFFileOutputStream file(wxString::FromUTF8(install + "/Themes/default.zip"));
        wxZipOutputStream zip(file);
        zip.PutNextEntry("image/title/close_normal.png");
        // The entry exists and starts like a PNG but holds only text after that, so decoding it
        // fails.
        zip.Write("\x89PNG but then nothing", 22);
    }
    EXPECT_FALSE(GetThemeBitmap("image/title/close_normal.png").IsOk());
    SetExecutablePath(staged);
}
