#pragma once
// Making one thumbnail: the device's own small picture of the item, or else
// the picture itself, is copied off the current device into the loader's
// cache folder and decoded there. The steps are exposed so that the
// file naming and the decoding can be checked (and timed) on their own.
//
// Pictures come from the device and can be anything, so both steps work
// within budgets: only the kinds of file the decoder reads are fetched, a
// file larger than kMaxThumbnailSourceBytes is not, and a picture is never
// decoded to more than kThumbnailPixelBudget pixels (a big JPEG is decoded
// at a half, a quarter or an eighth of its size; any other picture over the
// budget keeps the placeholder). The decoding itself is the common library's
// (common/thumbnail_decoder.h): the file's first bytes choose the decoder.

#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

struct PictureLoaderKind;
class LoadPictureInfo;

constexpr int kThumbnailSize = 100;

// The largest file fetched and decoded for a thumbnail. Photos of today's
// cameras are a few megabytes; a bigger "picture" is a video or a trap.
constexpr std::uint64_t kMaxThumbnailSourceBytes = 64u * 1024 * 1024;

// The most pixels a picture is decoded to: 50 megapixels. The toolkit's PNG
// decoder takes some 8 bytes a pixel for a picture with transparency, so at
// most some 400 MB for the moment a thumbnail takes to make.
constexpr std::uint64_t kThumbnailPixelBudget = 50'000'000;

// The name the picture is cached under: the last component of its device
// path. Empty when that would not be a file of the cache folder itself
// (nothing after the last "/", ".", "..").
wxString ThumbnailCacheName(const wxString& devicePath);

// Whether a file of this name is one the decoder reads: ".png", ".jpg",
// ".heic", ".heif", ".mov", ".mp4" or ".m4v" at its end, in any case. Nothing
// else is fetched.
bool IsThumbnailPicture(const wxString& name);

// Whether the name is a film's: ".mov", ".mp4" or ".m4v" at its end, in any
// case.
bool IsFilmName(const wxString& name);

// Decodes a local file of a name IsThumbnailPicture admits (a JPEG, PNG,
// HEIF or film, told by its first bytes) and scales it to exactly 100 by
// 100; a film's frame gets a film mark and its running time. False for any
// other name, an empty or missing file, one larger than
// kMaxThumbnailSourceBytes, one over the pixel budget, or one that does not
// decode; the toolkit's log stays silent. Safe on any thread.
bool DecodeThumbnail(const wxString& localFile, wxImage& thumbnail);

// Decodes the small picture a device gave of an item (CopyThumbnailToLocal):
// a JPEG, PNG or HEIF told by its first bytes (never a film), with the same
// budgets and result as DecodeThumbnail. The file's name says nothing.
bool DecodeDeviceThumbnail(const wxString& localFile, wxImage& thumbnail);

// Fills info.thumbnail and info.bitmapReady for info.devicePath on the device
// chosen in the DeviceTable. The device's own small picture of the item comes
// first (when the device offers them), cached as "<name>.thumbnail", with a
// film mark drawn on it for a film (by its name); without
// one, or when it does not decode, the whole picture is copied: the cached
// copy is always fetched anew (up to three tries), and only for a picture the
// decoder reads; a copy that grows beyond kMaxThumbnailSourceBytes is
// abandoned and leaves nothing. Takes deviceTableMutex for each copy; the
// caller holds the kind's generation mutex, so the table cannot be rebuilt
// meanwhile.
void LoadThumbnail(const PictureLoaderKind& kind, LoadPictureInfo& info);
