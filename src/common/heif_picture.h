#pragma once
// A HEIF picture (the HEIC of a phone's camera) decoded whole with libheif,
// for a copy in another format. libheif turns and mirrors the picture as the
// file says (irot, imir), so it comes out upright; the file's Exif block and
// colour profile come along so that the copy can keep them.
//
// The bytes come from a device: HeifItemFitsBudget looks at them first, the
// declared size must be within the caller's pixel budget before anything is
// decoded, and the Exif block and profile are taken only when small.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct heif_image;

enum class HeifDecodeResult {
    kDecoded,
    kUnreadable, // libheif does not read the bytes as a HEIF picture
    kTooLarge,   // over the pixel budget, refused before decoding
    kFailed,     // the picture itself does not decode
};

// The decoded picture as interleaved 8-bit RGB rows, as libheif holds it.
class HeifPicture {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row y's first byte; rows are Stride() bytes apart.
    const unsigned char* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * stride_; }
    std::size_t Stride() const { return stride_; }

    // The TIFF structure of the file's Exif block; empty without one.
    const std::vector<unsigned char>& ExifTiff() const { return exifTiff_; }
    // The ICC profile the file gives its colours in; empty without one.
    const std::vector<unsigned char>& IccProfile() const { return iccProfile_; }

private:
    friend HeifDecodeResult DecodeHeifPicture(const unsigned char*, std::size_t, std::uint64_t, HeifPicture&);

    std::shared_ptr<const heif_image> image_; // owns the pixels
    const unsigned char* pixels_ = nullptr;
    std::size_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> exifTiff_;
    std::vector<unsigned char> iccProfile_;
};

// Decodes the primary picture of the bytes at its full size. The bytes need
// not outlive the call.
HeifDecodeResult DecodeHeifPicture(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget,
                                   HeifPicture& picture);

// The TIFF structure of the Exif block of the primary picture, without
// decoding anything. False when the file has none, or libheif does not read
// the bytes.
bool ReadHeifExifTiff(const unsigned char* data, std::size_t size, std::vector<unsigned char>& tiff);
