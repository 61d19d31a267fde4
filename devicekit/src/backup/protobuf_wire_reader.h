#ifndef DEVICEKIT_BACKUP_PROTOBUF_WIRE_READER_H
#define DEVICEKIT_BACKUP_PROTOBUF_WIRE_READER_H
// Reads the fields of one protocol buffer message from its wire bytes,
// without a schema: each field's number and wire type, the value of a
// varint, and the bytes of a length-delimited field (a string, bytes or an
// embedded message, which the caller reads with a reader of its own). Fixed
// 32- and 64-bit values are skipped over. Groups (a wire form long out of
// use) and unknown wire types end the reading as malformed, as does a
// length that runs past the message. The reader only points into the bytes
// it was given; their owner keeps them alive.

#include <cstddef>
#include <cstdint>

namespace devicekit {

class ProtobufWireReader {
public:
    enum class WireType { Varint = 0, Fixed64 = 1, LengthDelimited = 2, Fixed32 = 5 };

    struct Field {
        std::uint32_t number = 0;
        WireType type = WireType::Varint;
        std::uint64_t varint = 0;             // for Varint
        const unsigned char* bytes = nullptr; // for LengthDelimited: inside the message
        std::size_t size = 0;                 // for LengthDelimited
    };

    ProtobufWireReader(const unsigned char* data, std::size_t size) : at_(data), end_(data + size) {}

    // Reads the next field into field. False at the end of the message and
    // when the rest is malformed; Malformed() tells the two apart.
    bool Next(Field* field);
    bool Malformed() const { return malformed_; }

private:
    bool ReadVarint(std::uint64_t* value);
    bool Fail();

    const unsigned char* at_;
    const unsigned char* end_;
    bool malformed_ = false;
};

} // namespace devicekit

#endif
