// The text of archived attributed strings: archives made here byte by byte in
// the layout the messages database holds, with each length form, and cut or
// damaged ones.

#include "backup/typedstream_text.h"
#include "record_encodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using devicekit::TypedStreamText;

const std::string kHead = RecordEncodings::ArchiveHead();
const std::string kTail = RecordEncodings::ArchiveTail();

// An archive in the messages database's layout, with the string object's
// class name and type header as given.
std::string Archive(const std::string& text, const std::string& className = "NSString",
                    const std::string& typeHeader = std::string("\x01\x94\x84\x01+", 5))
{
    return RecordEncodings::AttributedBody(text, className, typeHeader);
}

std::optional<std::string> Read(const std::string& bytes)
{
    return TypedStreamText::Read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(TypedStreamText, ReadsTheTextInEachLengthForm)
{
    const std::string emoji = "Caf\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbc"; // é, a face, the attachment mark
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one byte", "Hello"},
        {"largest one byte", std::string(0x7f, 'a')},
        {"smallest 16 bits", std::string(0x80, 'b')},
        {"16 bits", std::string(300, 'c') + emoji},
        {"largest 16 bits", std::string(0xffff, 'd')},
        {"32 bits", std::string(70000, 'e') + emoji},
        {"multibyte", emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> text = Read(Archive(c.text));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
}

TEST(TypedStreamText, ReadsOnlyTheStringObjectItself)
{
    // A mutable string, as some systems archive it.
    EXPECT_EQ(Read(Archive("mutable", "NSMutableString")), std::optional<std::string>("mutable"));
    // A text that holds an archive of its own: the outer string is the one.
    const std::string inner = std::string("\x08NSString\x01+\x03", 11) + "abc";
    EXPECT_EQ(Read(Archive("x" + inner + "y")), std::optional<std::string>("x" + inner + "y"));
    // The type header of another system version, a byte longer.
    EXPECT_EQ(Read(Archive("hi", "NSString", std::string("\x01\x95\x84\x84\x01+", 6))),
              std::optional<std::string>("hi"));
}

TEST(TypedStreamText, CutsTheTextAtTheFirstByteThatIsNotUtf8)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string("ab\xff") + "cd", "ab"},
        {"ab\xc3", "ab"},                 // a sequence cut off at the end
        {"ab\xc0\xaf", "ab"},             // overlong
        {"ab\xed\xa0\x80", "ab"},         // a surrogate
        {"ab\xf4\x90\x80\x80", "ab"},     // beyond U+10FFFF
        {std::string("ab\0cd", 5), "ab"}, // NUL
        {"\x80rest", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Read(Archive(c.text)), std::optional<std::string>(c.expected));
    }
}

TEST(TypedStreamText, RefusesWhatIsNoSuchArchive)
{
    const std::string good = Archive("Hello");
    std::string noSignature = good;
    noSignature.replace(2, 11, "streamtypes");
    std::string lateSignature = std::string(8, ' ') + good;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no signature", noSignature},
        {"signature far into the data", lateSignature},
        {"another class", Archive("Hello", "NSNumber")},
        {"a class ending in NSString", Archive("Hello", "XNSString")},
        {"no type string", Archive("Hello", "NSString", std::string("\x01\x94\x84\x01i", 5))},
        {"type string too far on", Archive("Hello", "NSString", std::string(13, '\x84') + "\x01+")},
        {"unknown length form", kHead + "\x08NSString" + std::string("\x01\x94\x84\x01+\x83\x05", 7) + "Hello"},
        {"16-bit length cut off", kHead + "\x08NSString" + std::string("\x01\x94\x84\x01+\x81\x05", 7)},
        {"32-bit length cut off", kHead + "\x08NSString" + std::string("\x01\x94\x84\x01+\x82\x05\x00\x00", 9)},
        {"length one past the end", kHead + "\x08NSString" + std::string("\x01\x94\x84\x01+\x06", 6) + "Hello"},
        {"32-bit length far past the end",
         kHead + "\x08NSString" + std::string("\x01\x94\x84\x01+\x82\xff\xff\xff\xff", 10) + "Hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes), std::nullopt);
    }
    EXPECT_EQ(TypedStreamText::Read(nullptr, 0), std::nullopt);
}

TEST(TypedStreamText, RefusesEveryArchiveCutBeforeTheTextEnds)
{
    for (const std::string& text : {std::string("Hello"), std::string(200, 'x'), std::string(70000, 'y')}) {
        const std::string archive = Archive(text);
        const std::size_t textEnd = archive.size() - kTail.size();
        // Cut into fresh buffers so that the sanitizers see a read past the end.
        const std::size_t step = text.size() > 1000 ? 997 : 1;
        for (std::size_t size = 0; size < textEnd; size += step) {
            const std::vector<unsigned char> cut(archive.begin(), archive.begin() + size);
            EXPECT_EQ(TypedStreamText::Read(cut.data(), cut.size()), std::nullopt) << size;
        }
        const std::vector<unsigned char> whole(archive.begin(), archive.begin() + textEnd);
        EXPECT_EQ(TypedStreamText::Read(whole.data(), whole.size()), std::optional<std::string>(text));
    }
}
