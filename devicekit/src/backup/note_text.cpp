#include "backup/note_text.h"

#include "backup/protobuf_wire_reader.h"
#include "utf8_text.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace devicekit {

namespace {

// Inflates a whole gzip stream into out. False when the stream is damaged or
// cut off, or when it would inflate past budget bytes: the output grows a
// piece at a time, so a bomb costs no more than the budget. Bytes after the
// end of the stream are ignored.
bool Gunzip(const unsigned char* data, std::size_t size, std::size_t budget, std::string* out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    constexpr std::size_t kPiece = 64 * 1024;
    const unsigned char* input = data;
    std::size_t inputLeft = size;
    out->clear();
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const std::size_t chunk = std::min<std::size_t>(inputLeft, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = static_cast<uInt>(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        const std::size_t used = out->size();
        if (used >= budget) {
            // A full budget is still fine if the stream ends right here (only
            // its trailer left): one byte of room tells.
            unsigned char probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            result = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0 || (result != Z_OK && result != Z_STREAM_END)) {
                inflateEnd(&stream);
                return false;
            }
            continue;
        }
        const std::size_t room = std::min(kPiece, budget - used);
        out->resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(&(*out)[used]);
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_NO_FLUSH);
        out->resize(used + room - stream.avail_out);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK) {
            // Z_BUF_ERROR with no input left is a stream cut off.
            inflateEnd(&stream);
            return false;
        }
        if (stream.avail_in == 0 && inputLeft == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            return false;
        }
    }
    inflateEnd(&stream);
    return true;
}

} // namespace

std::optional<std::string> NoteText::Read(const unsigned char* data, std::size_t size, std::size_t budget)
{
    if (!data)
        return std::nullopt;
    std::string inflated;
    if (!Gunzip(data, size, budget, &inflated))
        return std::nullopt;
    return FromProtobuf(reinterpret_cast<const unsigned char*>(inflated.data()), inflated.size());
}

std::optional<std::string> NoteText::FromProtobuf(const unsigned char* data, std::size_t size)
{
    if (!data && size > 0)
        return std::nullopt;
    // document (2) -> note (3) -> text (2): a fixed path, walked level by
    // level, so nesting in the data cannot make the reading deeper.
    constexpr std::uint32_t kPath[] = {2, 3, 2};
    const unsigned char* message = data;
    std::size_t messageSize = size;
    for (const std::uint32_t number : kPath) {
        ProtobufWireReader reader(message, messageSize);
        ProtobufWireReader::Field field;
        const unsigned char* found = nullptr;
        std::size_t foundSize = 0;
        while (reader.Next(&field)) {
            if (!found && field.number == number && field.type == ProtobufWireReader::WireType::LengthDelimited) {
                found = field.bytes;
                foundSize = field.size;
            }
        }
        if (reader.Malformed() || !found)
            return std::nullopt;
        message = found;
        messageSize = foundSize;
    }
    const char* text = reinterpret_cast<const char*>(message);
    return std::string(text, Utf8Text::ValidPrefixLength(text, messageSize));
}

} // namespace devicekit
