#pragma once
// A note's data as the notes database stores it, written by a small encoder
// of the protocol buffer wire format and gzipped with zlib, for the tests of
// the note decoder and of the notes database reader.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>

namespace note_data_builder {

// The wire format, field by field.
inline std::string Varint(std::uint64_t value)
{
    std::string bytes;
    while (value >= 0x80) {
        bytes += static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    bytes += static_cast<char>(value);
    return bytes;
}

inline std::string Key(std::uint32_t number, int wireType)
{
    return Varint(std::uint64_t(number) << 3 | static_cast<unsigned>(wireType));
}

inline std::string VarintField(std::uint32_t number, std::uint64_t value)
{
    return Key(number, 0) + Varint(value);
}

inline std::string Fixed64Field(std::uint32_t number)
{
    return Key(number, 1) + std::string(8, '\x11');
}

inline std::string Fixed32Field(std::uint32_t number)
{
    return Key(number, 5) + std::string(4, '\x22');
}

inline std::string Bytes(std::uint32_t number, const std::string& value)
{
    return Key(number, 2) + Varint(value.size()) + value;
}

// A note as the notes database stores it, with a few of the fields real
// notes have around the text (versions, formatting runs).
inline std::string NoteProtobuf(const std::string& text)
{
    const std::string note = Bytes(2, text) + Bytes(5, VarintField(1, text.size()) + VarintField(2, 1));
    const std::string document = VarintField(2, 0) + Bytes(3, note);
    return VarintField(1, 0) + Bytes(2, document);
}

inline std::string Gzip(const std::string& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace note_data_builder
