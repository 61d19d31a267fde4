#pragma once
// A note's data as the notes database stores it, written with the demo
// backup's encoder of the protocol buffer wire format and gzipped with zlib,
// for the tests of the note decoder and of the notes database reader.

#include "record_encodings.h"

#include <cstdint>
#include <string>

namespace note_data_builder {

// The wire format, field by field.
inline std::string Varint(std::uint64_t value)
{
    return RecordEncodings::Varint(value);
}

inline std::string Key(std::uint32_t number, int wireType)
{
    return RecordEncodings::Key(number, wireType);
}

inline std::string VarintField(std::uint32_t number, std::uint64_t value)
{
    return RecordEncodings::VarintField(number, value);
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
    return RecordEncodings::BytesField(number, value);
}

inline std::string NoteProtobuf(const std::string& text)
{
    return RecordEncodings::NoteProtobuf(text);
}

inline std::string Gzip(const std::string& data)
{
    return RecordEncodings::Gzip(data);
}

} // namespace note_data_builder
