/*
 * Builds test images as byte vectors. EncodeJpeg runs libjpeg into a memory buffer, and
 * SetJpegFrameSize patches the size in an existing JPEG's frame header. BlackPng assembles a PNG
 * by hand from chunks, with lengths and CRCs written by the helpers in the anonymous namespace.
 * WriteBytes stores such bytes in a file after creating its folders, and WriteSparseFile uses it
 * to make an empty file and then grows it.
 */
#include "support/picture_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

namespace {

void AppendBigEndian32(Bytes& bytes, std::uint32_t value)
{
    // Most significant byte first, as PNG stores numbers: 26 gives 00 00 00 1A.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendChunk(Bytes& png, const char* type, const Bytes& data)
{
    AppendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, so it starts at typeAt; for IEND,
    // with no data, it covers just the four type bytes.
    const uLong crc = crc32(0, png.data() + typeAt, static_cast<uInt>(4 + data.size()));
    AppendBigEndian32(png, static_cast<std::uint32_t>(crc));
}

} // namespace

Bytes EncodeJpeg(int width, int height, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE forces baseline quantisation tables, whose entries stay within 8-bit values.
    jpeg_set_quality(&info, 80, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const unsigned y = info.next_scanline;
        for (int x = 0; x < width; ++x) {
            // Red rises across and green down, with blue fixed, so neighbouring pixels differ: for
            // width 64, x = 32 gives 32 * 255 / 64 = 127.
            row[3 * x] = static_cast<JSAMPLE>(x * 255 / width);
            row[3 * x + 1] = static_cast<JSAMPLE>(y * 255 / info.image_height);
            row[3 * x + 2] = 128;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before the buffer is freed, because jpeg_mem_dest allocated it with malloc and
    // left it to the caller.
    Bytes jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

void SetJpegFrameSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height)
{
    // Markers after SOI, each with a two-byte length, until a frame header.
    for (size_t at = 2; at + 9 < jpeg.size();) {
        // Starts after the two SOI bytes. The at + 9 bound keeps the size bytes at at+5 to at+8
        // inside the vector. Anything but 0xFF where a marker belongs is an error, since fill
        // bytes are not skipped.
        if (jpeg[at] != 0xFF)
            throw std::runtime_error("not a marker");
        const unsigned char marker = jpeg[at + 1];
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // SOF0 to SOF15, leaving out C4 (DHT), C8 (JPG) and CC (DAC), which share the range but
        // are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the length comes the precision byte at at+4, then height and width, each
            // big-endian, with height first.
            jpeg[at + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[at + 6] = static_cast<unsigned char>(height);
            jpeg[at + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[at + 8] = static_cast<unsigned char>(width);
            return;
        }
        // The length counts its own two bytes but not the marker's two, so the next marker is 2 +
        // length further on.
        at += 2 + length;
    }
    throw std::runtime_error("no frame header");
}

Bytes BlackPng(std::uint32_t width, std::uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey, deflate, no filter, no interlace
    AppendChunk(png, "IHDR", header);

    // Each row: the filter byte, then width bits of black.
    const Bytes row(1 + (static_cast<size_t>(width) + 7) / 8, 0);
    // Rows are deflated one at a time, so a huge picture never needs all its rows in memory. Every
    // row is the same zeroed buffer (filter none, black pixels): for width 26000 a row is 1 + 3250
    // = 3251 bytes.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    Bytes data;
    unsigned char out[65536];
    // One pass more than there are rows: the pass with y == height feeds nothing and only finishes
    // the stream.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<unsigned char*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            // A full out buffer means deflate may hold more output, so it loops until some room is
            // left.
            data.insert(data.end(), out, out + (sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", Bytes());
    return png;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Parent folders are made first so tests can name fresh paths; u8path reads the string as
    // UTF-8.
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path());
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a file that failed to open also throws, because writing to an
    // unopened stream fails.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteSparseFile(const std::string& path, std::uint64_t size)
{
    WriteBytes(path, Bytes());
    // Growing an empty file with resize_file adds length without writing any data.
    std::filesystem::resize_file(std::filesystem::u8path(path), size);
}
