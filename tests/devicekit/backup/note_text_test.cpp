// The text of notes: protocol buffers written here by a small encoder in the
// layout of a note's data (document 2 -> note 3 -> text 2), gzipped with
// zlib, among unknown fields, cut short, damaged, and inflating past the
// budget.

#include "backup/note_text.h"
#include "note_data_builder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using devicekit::NoteText;
using namespace note_data_builder;

// Both test helpers below pass a string's bytes through this, since NoteText takes an unsigned
// byte pointer and a length.
const unsigned char* Data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The budget caps the inflated protobuf in bytes; the cases at the end show the cap is inclusive.
std::optional<std::string> Read(const std::string& gzip, std::size_t budget = NoteText::kDefaultInflateBudget)
{
    return NoteText::Read(Data(gzip), gzip.size(), budget);
}

std::optional<std::string> FromProtobuf(const std::string& protobuf)
{
    return NoteText::FromProtobuf(Data(protobuf), protobuf.size());
}

} // namespace

// An empty text comes back as an empty string, not as nullopt. The 300000-byte text reads under
// the default budget, so that budget is at least that protobuf's size.
TEST(NoteText, ReadsTheTextOfAGzippedNote)
{
    const std::string emoji = "\xf0\x9f\x93\x9d \xef\xbf\xbc"; // a memo, the attachment mark
    for (const std::string& text : {std::string(), std::string("Shopping\nmilk"), std::string(1000, 'n') + emoji,
                                    std::string(300000, 'z')}) {
        // Traced by size because the long texts would swamp the failure output.
        SCOPED_TRACE(text.size());
        EXPECT_EQ(Read(Gzip(NoteProtobuf(text))), std::optional<std::string>(text));
    }
}

TEST(NoteText, SkipsUnknownFieldsAtEveryLevel)
{
    const std::string unknown = VarintField(7, 300) + Fixed64Field(8) + Fixed32Field(9) + Bytes(10, "other") +
                                VarintField(536870911, UINT64_MAX); // the largest field number and value
    // The field numbers of the path used with another wire type are unknown
    // fields too.
    const std::string note = unknown + VarintField(2, 5) + Bytes(2, "the text") + unknown + Bytes(2, "second");
    // The note at field 3 with wire type 5 is skipped. Of the two notes with wire type 2, only the
    // first one's text counts.
    const std::string document = unknown + Fixed32Field(3) + Bytes(3, note) + unknown + Bytes(3, Bytes(2, "x"));
    // The document under field 4 is an unknown field, so only the one under field 2 is read, and
    // its note's second text is ignored.
    const std::string protobuf = unknown + Bytes(4, document) + Bytes(2, document) + unknown;
    EXPECT_EQ(FromProtobuf(protobuf), std::optional<std::string>("the text"));
    EXPECT_EQ(Read(Gzip(protobuf)), std::optional<std::string>("the text"));
}

TEST(NoteText, CutsTheTextAtTheFirstByteThatIsNotUtf8)
{
    // Text stops at the first invalid byte.
    EXPECT_EQ(FromProtobuf(NoteProtobuf("ok\xff rest")), std::optional<std::string>("ok"));
    // A NUL byte ends the text too, though it is valid UTF-8.
    EXPECT_EQ(FromProtobuf(NoteProtobuf(std::string("ok\0rest", 7))), std::optional<std::string>("ok"));
    // A multibyte sequence that the end of the text cuts short is dropped whole, not kept in part.
    EXPECT_EQ(FromProtobuf(NoteProtobuf("ok\xe2\x82")), std::optional<std::string>("ok"));
}

TEST(NoteText, RefusesMalformedMessages)
{
    const std::string document = Bytes(3, Bytes(2, "text"));
    // Each case must be refused both as a bare protobuf and once gzipped, so the two entry points
    // agree.
    const struct {
        const char* name;
        std::string protobuf;
    } cases[] = {
        {"empty", ""},
        {"no document", VarintField(1, 0) + Bytes(4, document)},
        {"no note", Bytes(2, Bytes(4, Bytes(2, "text")))},
        {"no text", Bytes(2, Bytes(3, Bytes(4, "text")))},
        {"text as a number", Bytes(2, Bytes(3, VarintField(2, 7)))},
        {"a group before the document", Key(5, 3) + Key(5, 4) + Bytes(2, document)},
        {"a group inside the note", Bytes(2, Bytes(3, Bytes(2, "text") + Key(6, 3)))},
        {"wire type 6", Key(5, 6) + Bytes(2, document)},
        {"field number 0", Key(0, 0) + Varint(1) + Bytes(2, document)},
        {"field number over 29 bits", Varint(std::uint64_t(1) << 32) + Varint(1) + Bytes(2, document)},
        {"varint of eleven bytes", Key(5, 0) + std::string(10, '\xff') + '\x01' + Bytes(2, document)},
        {"varint over 64 bits", Key(5, 0) + std::string(9, '\xff') + '\x02' + Bytes(2, document)},
        {"length past the end", Bytes(2, document) + Key(4, 2) + Varint(2) + "x"},
        {"absurd length", Bytes(2, document) + Key(4, 2) + Varint(UINT64_MAX) + "x"},
        {"fixed64 cut off", Bytes(2, document) + Key(4, 1) + "1234567"},
        {"fixed32 cut off", Bytes(2, document) + Key(4, 5) + "123"},
        {"key cut off", Bytes(2, document) + '\x80'},
        {"text length past its note", Bytes(2, Bytes(3, Key(2, 2) + Varint(5) + "text"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FromProtobuf(c.protobuf), std::nullopt);
        EXPECT_EQ(Read(Gzip(c.protobuf)), std::nullopt);
    }
    // A null pointer with zero size is refused like the empty message.
    EXPECT_EQ(NoteText::FromProtobuf(nullptr, 0), std::nullopt);
}

TEST(NoteText, RefusesEveryNoteCutShort)
{
    // With 5000 bytes of text, the length prefixes take more than one byte. The loop below tries
    // every cut in the first 64 bytes, then every 61st, and refuses each one.
    const std::string protobuf = NoteProtobuf(std::string(5000, 'q'));
    const std::string gzip = Gzip(protobuf);
    // Fresh buffers, so that the sanitizers see a read past the end.
    for (std::size_t size = 0; size < protobuf.size(); size += size < 64 ? 1 : 61) {
        const std::vector<unsigned char> cut(protobuf.begin(), protobuf.begin() + size);
        EXPECT_EQ(NoteText::FromProtobuf(cut.data(), cut.size()), std::nullopt) << size;
    }
    // Every prefix of the gzip stream is refused, including those that end just before the
    // trailer.
    for (std::size_t size = 0; size < gzip.size(); ++size) {
        const std::vector<unsigned char> cut(gzip.begin(), gzip.begin() + size);
        EXPECT_EQ(NoteText::Read(cut.data(), cut.size()), std::nullopt) << size;
    }
}

TEST(NoteText, RefusesDataThatIsNotGzip)
{
    const std::string protobuf = NoteProtobuf("text");
    // compress() writes a zlib-wrapped stream, not a gzip one, and Read must refuse that wrapper.
    std::string zlibStream(compressBound(protobuf.size()), '\0');
    uLongf zlibSize = zlibStream.size();
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(&zlibStream[0]), &zlibSize, Data(protobuf), protobuf.size()),
              Z_OK);
    zlibStream.resize(zlibSize);
    std::string damaged = Gzip(protobuf);
    // In a gzip trailer, a four-byte CRC-32 comes before the four-byte length, so the sixth byte
    // from the end lies in the CRC.
    damaged[damaged.size() - 6] ^= 0x01; // the checksum no longer matches
    // A bare protobuf without any gzip header is refused.
    EXPECT_EQ(Read(protobuf), std::nullopt);
    EXPECT_EQ(Read(zlibStream), std::nullopt);
    EXPECT_EQ(Read(damaged), std::nullopt);
    EXPECT_EQ(NoteText::Read(nullptr, 0), std::nullopt);
}

TEST(NoteText, RefusesANoteThatInflatesPastTheBudget)
{
    // 64 MiB of text in about 64 KiB of gzip.
    const std::string bomb = Gzip(NoteProtobuf(std::string(64u * 1024u * 1024u, 'a')));
    // This guards the ratio, so that the test truly feeds a small input that expands past 64 MiB.
    ASSERT_LT(bomb.size(), 128u * 1024u);
    // Because this must fail, the default budget lies below the bomb's inflated size.
    EXPECT_EQ(Read(bomb), std::nullopt);

    // The budget holds exactly: a note of its size reads, one byte less does not.
    const std::string protobuf = NoteProtobuf(std::string(200000, 'b'));
    const std::string gzip = Gzip(protobuf);
    // The budget is measured against the whole protobuf, keys and lengths included, not against
    // the 200000 bytes of text.
    EXPECT_EQ(Read(gzip, protobuf.size()), std::optional<std::string>(std::string(200000, 'b')));
    EXPECT_EQ(Read(gzip, protobuf.size() - 1), std::nullopt);
    // A budget of zero refuses even a well-formed note.
    EXPECT_EQ(Read(gzip, 0), std::nullopt);
}
