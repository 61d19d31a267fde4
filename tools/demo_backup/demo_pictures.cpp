/*
 * Builds the demo media bytes. Jpeg paints a canvas with a two-colour diagonal gradient, a circle
 * and the number in white, saves it as a JPEG through a scratch file, reads the bytes back and
 * deletes that file. Mpeg4 puts an ftyp box in front of a zero-filled mdat box, so the file only
 * begins like its type.
 */
#include "demo_pictures.h"

#include "canvas.h"
#include "picture_writer.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstdio>

namespace {

const Rgb kPalette[] = {
    {231, 76, 60}, {52, 152, 219}, {46, 204, 113}, {241, 196, 15}, {155, 89, 182}, {26, 188, 156}, {230, 126, 34},
};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

std::string BigEndian32(std::uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

} // namespace

std::string DemoPictures::Jpeg(int number, int width, int height, const std::string& scratchPath)
{
    Canvas canvas(width, height);
    // Colours are chosen from the palette by the number. For number 2, the gradient runs from
    // entry 2 to entry 1, since (2*3+2)%7 is 1, and the circle uses entry 6. The circle's centre
    // moves to a quarter, a half or three quarters of the width as number%3 cycles.
    canvas.DiagonalGradient(kPalette[number % kPaletteSize], kPalette[(number * 3 + 2) % kPaletteSize]);
    canvas.FillCircle(width * (1 + number % 3) / 4, height / 2, std::min(width, height) / 5,
                      kPalette[(number + 4) % kPaletteSize]);
    // For width 640 the scale is 16, so the digits start 32 pixels in and 160 pixels above the
    // bottom edge.
    const int scale = std::max(2, width / 40);
    canvas.DrawNumber(std::to_string(number), scale * 2, height - scale * 10, scale, {255, 255, 255});
    // On failure the result is empty and the scratch file is left in place.
    if (!PictureWriter::WriteJpeg(canvas, scratchPath, 85))
        return std::string();
    const std::string bytes = ScratchFolder::Read(scratchPath);
    std::remove(scratchPath.c_str());
    return bytes;
}

std::string DemoPictures::Mpeg4(const char brand[4], std::uint64_t totalBytes)
{
    const std::string brandText(brand, 4);
    std::string ftyp = "ftyp" + brandText + BigEndian32(0) + brandText + "isom";
    // The ftyp box holds 20 bytes after its size field and 24 with it.
    ftyp = BigEndian32(static_cast<std::uint32_t>(ftyp.size() + 4)) + ftyp;
    // The mdat size counts its own 8-byte header, so the whole file is totalBytes long. For 1000,
    // mdat is 976 bytes. When totalBytes is 32 or less, mdat is only its header and the file is 32
    // bytes.
    const std::uint64_t mdatBytes = totalBytes > ftyp.size() + 8 ? totalBytes - ftyp.size() : 8;
    std::string file = ftyp + BigEndian32(static_cast<std::uint32_t>(mdatBytes)) + "mdat";
    // The mdat body is zero bytes.
    file.resize(ftyp.size() + mdatBytes, '\0');
    return file;
}
