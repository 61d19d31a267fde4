/*
 * Decodes one protocol buffer message field by field. Next reads a key, splits it into field
 * number and wire type, then reads the value or measures its extent, advancing at_ through the
 * bytes. Fail marks the reader malformed and moves at_ to end_, so every later Next returns false
 * at once.
 */
#include "backup/protobuf_wire_reader.h"

namespace devicekit {

bool ProtobufWireReader::Fail()
{
    malformed_ = true;
    at_ = end_;
    return false;
}

bool ProtobufWireReader::ReadVarint(std::uint64_t* value)
{
    // At most ten bytes of seven bits; the tenth may carry only the top bit.
    std::uint64_t result = 0;
    for (int i = 0; i < 10; ++i) {
        if (at_ == end_)
            return false;
        const unsigned char byte = *at_++;
        // The tenth byte adds bit 63 alone; more would not fit 64 bits. Ten bytes of 0xff ending
        // in 0x01 give 2^64 - 1.
        if (i == 9 && byte > 1)
            return false;
        result |= std::uint64_t(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80)) {
            *value = result;
            return true;
        }
    }
    return false;
}

bool ProtobufWireReader::Next(Field* field)
{
    // Running out between fields is the normal end, not malformed.
    if (at_ == end_)
        return false;
    std::uint64_t key = 0;
    if (!ReadVarint(&key))
        return Fail();
    // The low three bits are the wire type. Example: key 0x12 is field 2, type 2.
    const std::uint64_t number = key >> 3;
    if (number == 0 || number > 0x1fffffff) // field numbers have 29 bits
        return Fail();
    *field = Field();
    field->number = static_cast<std::uint32_t>(number);
    switch (key & 7) {
    case 0:
        field->type = WireType::Varint;
        if (!ReadVarint(&field->varint))
            return Fail();
        return true;
    case 1:
    case 5: {
        const std::size_t width = (key & 7) == 1 ? 8 : 4;
        // Fixed values are bounds-checked and skipped, not read.
        if (static_cast<std::size_t>(end_ - at_) < width)
            return Fail();
        field->type = (key & 7) == 1 ? WireType::Fixed64 : WireType::Fixed32;
        at_ += width;
        return true;
    }
    case 2: {
        std::uint64_t length = 0;
        // The length is checked against the bytes left before advancing, so bytes never points
        // past the message.
        if (!ReadVarint(&length) || length > static_cast<std::uint64_t>(end_ - at_))
            return Fail();
        field->type = WireType::LengthDelimited;
        field->bytes = at_;
        field->size = static_cast<std::size_t>(length);
        at_ += length;
        return true;
    }
    default: // 3 and 4 open and close a group; 6 and 7 are not defined
        return Fail();
    }
}

} // namespace devicekit
