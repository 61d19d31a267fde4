/*
 * Loads the theme's PNG bitmaps out of a zip archive in the install directory, and cuts, tiles and
 * pastes bitmaps by converting them to wxImage and working on its raw RGB and alpha buffers.
 * PasteImage is the shared core: it clips the piece to the target, skips pixels of the piece's
 * mask colour and replaces colour and alpha. Where a requested area reaches past a source, the gap
 * is filled from TransparentImage rather than clipped. Functions returning a raw wxBitmap pointer
 * give the caller ownership of it.
 */
#include "common/image_util.h"

#include <cstring>
#include <memory>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/stream.h>

#include "app/base/product_paths.h"
#include "common/runtime_check.h"

namespace {

// A fully transparent image of the given size.
wxImage TransparentImage(int width, int height)
{
    wxImage image(width, height, true);
    image.InitAlpha();
    // InitAlpha starts every pixel opaque when there is no mask, so the alpha is zeroed
    // afterwards.
    std::memset(image.GetAlpha(), 0, static_cast<size_t>(width) * height);
    return image;
}

// Copies `piece` into `target` at (x, y), cut to the target. Colour and alpha
// are replaced; pixels of the piece's mask colour are skipped.
void PasteImage(wxImage& target, const wxImage& piece, int x, int y)
{
    // Clipping to the target: a 10 by 10 piece at (-3, 5) on a 20 by 8 target gives the area from
    // (0, 5) to (6, 7).
    const wxRect area = wxRect(x, y, piece.GetWidth(), piece.GetHeight())
                            .Intersect(wxRect(0, 0, target.GetWidth(), target.GetHeight()));
    if (area.IsEmpty())
        return;
    // Alpha is added to the target only when the piece brings some; the target's own pixels then
    // start opaque.
    if (piece.HasAlpha() && !target.HasAlpha())
        target.InitAlpha();

    const bool masked = piece.HasMask();
    const unsigned char maskRed = piece.GetMaskRed();
    const unsigned char maskGreen = piece.GetMaskGreen();
    const unsigned char maskBlue = piece.GetMaskBlue();
    const unsigned char* sourceRgb = piece.GetData();
    const unsigned char* sourceAlpha = piece.HasAlpha() ? piece.GetAlpha() : nullptr;
    unsigned char* targetRgb = target.GetData();
    unsigned char* targetAlpha = target.HasAlpha() ? target.GetAlpha() : nullptr;

    // wxRect's GetBottom and GetRight are inclusive, hence the + 1 in both bounds.
    for (int row = area.y; row < area.GetBottom() + 1; ++row) {
        for (int column = area.x; column < area.GetRight() + 1; ++column) {
            // In the example above, target row 5, column 0 reads the piece at row 0, column 3.
            const size_t from = static_cast<size_t>(row - y) * piece.GetWidth() + (column - x);
            const size_t to = static_cast<size_t>(row) * target.GetWidth() + column;
            const unsigned char* rgb = sourceRgb + 3 * from;
            // A masked pixel leaves the target's colour and alpha untouched.
            if (masked && rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue)
                continue;
            std::memcpy(targetRgb + 3 * to, rgb, 3);
            if (targetAlpha != nullptr)
                targetAlpha[to] = sourceAlpha != nullptr ? sourceAlpha[from] : 255;
        }
    }
}

// The rectangle of the source image, with transparent pixels where it reaches
// past the source's edges.
wxImage ImageRect(const wxImage& source, const wxRect& rect)
{
    const wxRect inside = rect.Intersect(wxRect(0, 0, source.GetWidth(), source.GetHeight()));
    if (inside == rect)
        return source.GetSubImage(rect); // keeps the mask colour and alpha
    // A rectangle (-4, 0, 10, 5) over an 8 by 5 source gets the overlap (0, 0, 6, 5) pasted at (4,
    // 0), leaving the four left columns transparent.
    wxImage result = TransparentImage(rect.width, rect.height);
    if (!inside.IsEmpty())
        PasteImage(result, source.GetSubImage(inside), inside.x - rect.x, inside.y - rect.y);
    return result;
}

} // namespace

wxString GetThemeArchivePath()
{
    return GetInstallDir() + "/Themes/default.zip";
}

wxString GetThemeImageLocation(const wxString& name)
{
    // The location is the archive's file URL with the member name after "#zip:".
    return wxFileSystem::FileNameToURL(wxFileName(GetThemeArchivePath())) + "#zip:" + name;
}

wxBitmap GetThemeBitmap(const wxString& name)
{
    // wxLogNull silences wx log messages for the rest of this function.
    wxLogNull quiet; // a failed load is an answer, not an error to report
    wxFileSystem fileSystem;
    const std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(GetThemeImageLocation(name), wxFS_READ));
    if (!file || file->GetStream() == nullptr)
        return wxNullBitmap;
    wxImage image;
    if (!image.LoadFile(*file->GetStream(), wxBITMAP_TYPE_PNG) || !image.IsOk())
        return wxNullBitmap;
    wxBitmap bitmap(image);
    return bitmap.IsOk() ? bitmap : wxNullBitmap;
}

wxBitmap* LoadThemeBitmap(const wxString& name)
{
    const wxBitmap bitmap = GetThemeBitmap(name);
    // The caller owns and deletes the returned bitmap; nullptr when loading fails.
    return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap CropBitmapStrip(const wxBitmap& source, int x, int width)
{
    if (!source.IsOk() || width <= 0 || source.GetHeight() <= 0)
        return wxNullBitmap;
    // The strip spans the full height; columns past the source's edges come out transparent.
    return wxBitmap(ImageRect(source.ConvertToImage(), wxRect(x, 0, width, source.GetHeight())));
}

wxBitmap* CopyBitmapRect(const wxBitmap& source, int x, int y, int width, int height)
{
    if (!source.IsOk() || width <= 0 || height <= 0)
        return nullptr;
    return new wxBitmap(ImageRect(source.ConvertToImage(), wxRect(x, y, width, height)));
}

bool TileBitmap(const wxBitmap& tile, wxBitmap& target)
{
    if (!tile.IsOk() || !target.IsOk() || tile.GetWidth() <= 0 || tile.GetHeight() <= 0)
        return false;
    const wxImage tileImage = tile.ConvertToImage();
    wxImage targetImage = target.ConvertToImage();
    const int width = targetImage.GetWidth();
    const int height = targetImage.GetHeight();
    // Tiles start at the origin and step by the tile's size, so the target is fully covered.
    for (int y = 0; y < height; y += tileImage.GetHeight())
        for (int x = 0; x < width; x += tileImage.GetWidth())
            PasteImage(targetImage, tileImage, x, y); // the paste cuts the last ones
    // The target is replaced with a new bitmap built from the tiled image.
    target = wxBitmap(targetImage);
    return true;
}

void ConvertMaskToAlpha(wxImage& image)
{
    RUNTIME_CHECK(image.HasMask());
    RUNTIME_CHECK(!image.HasAlpha());
    // The mask colour becomes alpha: exactly matching pixels get 0, all others 255, and the mask
    // is then removed since the alpha now carries it.
    image.SetAlpha();
    const unsigned char maskRed = image.GetMaskRed();
    const unsigned char maskGreen = image.GetMaskGreen();
    const unsigned char maskBlue = image.GetMaskBlue();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        const bool isMask = rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue;
        alpha[i] = isMask ? 0 : 255;
    }
    image.SetMask(false);
}

wxBitmap EnsureAlphaBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    // The bitmap is returned unchanged when it already has alpha or has no mask to convert.
    if (image.HasAlpha() || !image.HasMask())
        return bitmap;
    ConvertMaskToAlpha(image);
    return wxBitmap(image);
}

wxBitmap TransparentBitmap(const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0)
        return wxNullBitmap;
    return wxBitmap(TransparentImage(size.x, size.y));
}

void PasteBitmap(wxBitmap& target, const wxBitmap& piece, int x, int y)
{
    if (!target.IsOk() || !piece.IsOk())
        return;
    // The paste is done on a converted image and the target is rebuilt from it, since PasteImage
    // works only on wxImage buffers.
    wxImage targetImage = target.ConvertToImage();
    PasteImage(targetImage, piece.ConvertToImage(), x, y);
    target = wxBitmap(targetImage);
}

wxBitmap TiledPiece(const wxBitmap& tile, const wxRect& rect)
{
    if (!tile.IsOk() || tile.GetWidth() <= 0 || tile.GetHeight() <= 0 || rect.IsEmpty())
        return wxNullBitmap;
    const wxImage tileImage = tile.ConvertToImage();
    const int tileWidth = tileImage.GetWidth();
    const int tileHeight = tileImage.GetHeight();
    // Where the rectangle's corner falls inside a tile, also for negative origins.
    const int phaseX = ((rect.x % tileWidth) + tileWidth) % tileWidth;
    const int phaseY = ((rect.y % tileHeight) + tileHeight) % tileHeight;

    wxImage piece(rect.width, rect.height, false);
    // An uncleared image is enough when tiles cover every pixel opaquely; with alpha or a mask,
    // skipped or transparent tile pixels must land on transparency rather than on uninitialised
    // bytes.
    if (tileImage.HasAlpha() || tileImage.HasMask())
        piece = TransparentImage(rect.width, rect.height);
    // With rect.x = -5 and a 16-pixel tile the phase is 11, so the first tile is pasted at x = -11
    // and the piece lines up with tiles laid from the origin.
    for (int y = -phaseY; y < rect.height; y += tileHeight)
        for (int x = -phaseX; x < rect.width; x += tileWidth)
            PasteImage(piece, tileImage, x, y);
    return wxBitmap(piece);
}

wxBitmap BackgroundPiece(const wxBitmap& background, const wxRect& rect)
{
    if (!background.IsOk())
        return wxNullBitmap;
    // Unlike ImageRect, the rectangle is clipped to the background, so the result can be smaller
    // than rect and has no transparent fill.
    const wxRect inside = rect.Intersect(wxRect(background.GetSize()));
    if (inside.IsEmpty())
        return wxNullBitmap;
    return wxBitmap(background.ConvertToImage().GetSubImage(inside));
}
