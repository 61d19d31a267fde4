// Reading property lists within their limits: the XML reader against
// libplist's own reading, the documents and files it refuses, integers and
// their ranges, and the budget of reshaped lists.

#include "devicekit_fixture.h"

#include "list_budget.h"
#include "plist_file.h"
#include "support/temp_home.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <functional>

using devicekit::ListBudget;
using devicekit::ListSize;
using devicekit::PlistFile;
using devicekit::PlistLimits;
using devicekit::PlistPtr;

namespace {

// Turns a tree into libplist's XML text so two trees can be compared as strings. A failed
// conversion gives an empty string.
std::string ToXml(plist_t node)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::string text = xml ? std::string(xml, length) : "";
    plist_to_xml_free(xml);
    return text;
}

// The bytes go straight to PlistFile::Parse with default limits unless others are given. Parse
// also judges binary input, as the "bplist00" case below shows.
PlistPtr ParseXml(const std::string& text, std::string* problem, const PlistLimits& limits = PlistLimits())
{
    return PlistFile::Parse(text.data(), text.size(), limits, problem);
}

// Searches only the folder itself and its "lists" and "records" subfolders, not deeper. A
// subfolder that does not exist is skipped. A name must be longer than 6 characters, so a file
// named just ".plist" is not included.
std::vector<std::string> PlistFilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    for (const char* sub : {"", "/lists", "/records"}) {
        DIR* dir = opendir((folder + sub).c_str());
        if (!dir)
            continue;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0)
                files.push_back(folder + sub + "/" + name);
        }
        closedir(dir);
    }
    return files;
}

} // namespace

// Each document is read both by plist_from_xml and by PlistFile, and the two trees must serialize
// to identical XML.
TEST(PlistFile, XmlIsReadAsLibplistReadsIt)
{
    // Every file of the demo iPhone, and one document with every kind of value.
    std::vector<std::string> documents;
    for (const std::string& path : PlistFilesBelow(DemoDeviceFolder("iphone")))
        documents.push_back(ReadTextFile(path));
    // Requiring at least 16 files makes a wrong or empty demo folder fail instead of passing with
    // nothing checked.
    ASSERT_GE(documents.size(), 16u);
    // This document covers entities, an empty string, kept whitespace, a padded integer, the
    // largest int64, a real, booleans, a date, base64 with a newline, empty containers, CDATA, a
    // comment and a duplicate key. Both readers must agree on all of them, including which
    // duplicate wins.
    documents.push_back(XmlPlist(
        "<dict><key>text</key><string>caf\xc3\xa9 &amp; &lt;tea&gt; &#x4E2D;</string>"
        "<key>empty</key><string/><key>spaced</key><string>  two  words\n</string>"
        "<key>numbers</key><array><integer>0</integer><integer>42</integer><integer>-5</integer>"
        "<integer> 7 </integer><integer>9223372036854775807</integer>"
        "</array><key>real</key><real>3.25</real><key>yes</key><true/><key>no</key><false/>"
        "<key>date</key><date>2024-03-12T10:15:00Z</date><key>data</key><data>aGVs\nbG8=</data>"
        "<key>nested</key><array><dict/><array/><dict><key>a</key><array><string>b</string></array></dict>"
        "</array><key>cdata</key><string><![CDATA[<not a tag>]]></string><!-- a comment -->"
        "<key>dup</key><string>first</string><key>dup</key><string>second</string></dict>"));
    for (const std::string& document : documents) {
        plist_t expected = nullptr;
        plist_from_xml(document.data(), static_cast<uint32_t>(document.size()), &expected);
        ASSERT_NE(expected, nullptr) << document.substr(0, 200);
        std::string problem;
        PlistPtr read = ParseXml(document, &problem);
        ASSERT_NE(read.get(), nullptr) << problem << "\n" << document.substr(0, 200);
        EXPECT_EQ(ToXml(read.get()), ToXml(expected)) << document.substr(0, 200);
        plist_free(expected);
    }
}

TEST(PlistFile, RefusedDocumentsSayWhy)
{
    // These tighter limits apply only to the cases that name them. The other cases pass {} and get
    // the defaults.
    PlistLimits small;
    small.maxNodes = 10;
    small.maxTextBytes = 16;
    small.maxFileBytes = 4096;
    // 257 keys is one more than the 256 a dict may hold.
    std::string manyKeys;
    for (int i = 0; i < 257; ++i)
        manyKeys += "<key>k" + std::to_string(i) + "</key><true/>";
    // Ten <true/> plus their enclosing array make 11 nodes, one over the limit of 10.
    std::string elevenNodes;
    for (int i = 0; i < 10; ++i)
        elevenNodes += "<true/>";
    // In "a dict member counts its key", substr(0, 56) keeps 8 of the 7-character <true/> tags.
    // The dict, key and array plus those 8 make 11 nodes, so the key must be counted. The "20 <<
    // 20" comment is 20 MiB of text.
    const struct {
        const char* what;
        std::string document;
        const char* reason;
        PlistLimits limits;
    } cases[] = {
        {"entities",
         "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<plist><string>&b;&b;&b;</string></plist>",
         "declares entities",
         {}},
        {"an unknown element", XmlPlist("<dict><key>a</key><script/></dict>"), "unknown element <script>", {}},
        {"an element inside a value", XmlPlist("<string>a<true/></string>"), "inside a value", {}},
        {"text between values", XmlPlist("<array>loose<true/></array>"), "text outside a value", {}},
        {"a key without a value", XmlPlist("<dict><key>a</key></dict>"), "key without a value", {}},
        {"a value without a key", XmlPlist("<dict><string>a</string></dict>"), "without a key", {}},
        {"two keys in a row", XmlPlist("<dict><key>a</key><key>b</key><true/></dict>"), "two keys", {}},
        {"a key in an array", XmlPlist("<array><key>a</key></array>"), "key outside a dict", {}},
        {"two values in plist", XmlPlist("<true/><false/>"), "more than one value", {}},
        {"an empty plist", XmlPlist(""), "empty <plist>", {}},
        {"a dict of 257 keys", XmlPlist("<dict>" + manyKeys + "</dict>"), "more than 256 keys", {}},
        {"eleven nodes", XmlPlist("<array>" + elevenNodes + "</array>"), "more than 10 nodes", small},
        {"a dict member counts its key",
         XmlPlist("<dict><key>a</key><array>" + elevenNodes.substr(0, 56) + "</array></dict>"),
         "more than 10 nodes", small},
        {"seventeen bytes of text", XmlPlist("<string>abcdefghijklmnopq</string>"), "more than 16 bytes", small},
        {"a file over the size", XmlPlist("<string>" + std::string(5000, ' ') + "</string>"), "larger than 4096",
         small},
        {"a comment of 20 MB",
         "<plist><!--" + std::string(20 << 20, 'c') + "--><true/></plist>",
         "too long to read",
         {}},
        {"not well-formed", "<plist><dict></plist>", "not a well-formed XML property list", {}},
        {"not XML at all", "\x01\x02 hello", "not a well-formed XML property list", {}},
        {"empty", "", "is empty", {}},
        {"a binary header only", "bplist00", "not a sound binary property list", {}},
    };
    // Each case must give a null tree and a problem message that contains the expected reason as a
    // substring.
    for (const auto& c : cases) {
        std::string problem;
        PlistPtr read = ParseXml(c.document, &problem, c.limits);
        EXPECT_EQ(read.get(), nullptr) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(PlistFile, RefusedFilesAreReportedAndMissingOnesAreNot)
{
    const std::string folder = MakeTempFolder("reported");
    std::string deep;
    // 300 nested arrays go past the limit of 256 levels.
    for (int i = 0; i < 300; ++i)
        deep = "<array>" + deep + "</array>";
    WriteTextFile(folder + "/deep.plist", XmlPlist(deep));
    // Stderr must hold exactly one line, for the deep file. A missing file or a missing folder
    // gives null without logging anything.
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlistFile::Read(folder + "/deep.plist").get(), nullptr);
    EXPECT_EQ(PlistFile::Read(folder + "/missing.plist").get(), nullptr);
    EXPECT_EQ(PlistFile::Read(folder + "/no/such/folder.plist").get(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "devicekit: refused " + folder +
                       "/deep.plist: it nests arrays and dicts more than 256 levels deep\n");
}

TEST(PlistFile, IntegersAreReadWithinTheirRange)
{
    // "stored" is what UintOf reads back. Negative numbers are kept as two's complement, so -4 is
    // UINT64_MAX - 3. GetUint refuses any value with the top bit set: 9223372036854775807 passes
    // and 9223372036854775808 does not. GetInt accepts only values that fit an int.
    const struct {
        const char* text;
        std::uint64_t stored; // what the tree holds
        bool isSize;          // GetUint accepts it
        PlistFile::IntRead asInt;
        int intValue;
    } cases[] = {
        {"0", 0, true, PlistFile::IntRead::Valid, 0},
        {"42", 42, true, PlistFile::IntRead::Valid, 42},
        {"0x10", 16, true, PlistFile::IntRead::Valid, 16},
        {"-4", UINT64_MAX - 3, false, PlistFile::IntRead::Valid, -4},
        {"2147483647", 2147483647u, true, PlistFile::IntRead::Valid, INT_MAX},
        {"-2147483648", std::uint64_t{0} - 2147483648u, false, PlistFile::IntRead::Valid, INT_MIN},
        {"2147483648", 2147483648u, true, PlistFile::IntRead::OutOfRange, 0},
        {"-2147483649", std::uint64_t{0} - 2147483649u, false, PlistFile::IntRead::OutOfRange, 0},
        {"4294967296", 4294967296u, true, PlistFile::IntRead::OutOfRange, 0},
        {"9223372036854775807", 9223372036854775807u, true, PlistFile::IntRead::OutOfRange, 0},
        {"9223372036854775808", 9223372036854775808u, false, PlistFile::IntRead::OutOfRange, 0},
        {"18446744073709551616", UINT64_MAX, false, PlistFile::IntRead::Valid, -1},
        {"twelve", UINT64_MAX, false, PlistFile::IntRead::Valid, -1},
        {"", UINT64_MAX, false, PlistFile::IntRead::Valid, -1},
    };
    for (const auto& c : cases) {
        std::string problem;
        // Each text is read as the only member, "n", of its own dict.
        PlistPtr dict = ParseXml(
            XmlPlist(std::string("<dict><key>n</key><integer>") + c.text + "</integer></dict>"), &problem);
        ASSERT_NE(dict.get(), nullptr) << c.text << ": " << problem;
        EXPECT_EQ(UintOf(dict.get(), "n"), c.stored) << c.text;
        // The 12345 sentinel shows that GetUint leaves its output untouched whenever it refuses.
        std::uint64_t size = 12345;
        EXPECT_EQ(PlistFile::GetUint(dict.get(), "n", &size), c.isSize) << c.text;
        EXPECT_EQ(size, c.isSize ? c.stored : 12345u) << c.text;
        int value = 0;
        EXPECT_EQ(PlistFile::GetInt(dict.get(), "n", &value), c.asInt) << c.text;
        // The value is checked only for a Valid result; for OutOfRange it is left unchecked.
        if (c.asInt == PlistFile::IntRead::Valid) {
            EXPECT_EQ(value, c.intValue) << c.text;
        }
    }
    std::string problem;
    // A string member reads as Missing for GetInt, just as an absent key does.
    PlistPtr none = ParseXml(XmlPlist("<dict><key>n</key><string>4</string></dict>"), &problem);
    int value = 0;
    EXPECT_EQ(PlistFile::GetInt(none.get(), "n", &value), PlistFile::IntRead::Missing);
    EXPECT_EQ(PlistFile::GetInt(none.get(), "other", &value), PlistFile::IntRead::Missing);
}

TEST(ListBudget, TakesListsUntilOneOrAllWouldGoOver)
{
    // The limits are read from the class itself, so the cases keep up if the limits change.
    const std::uint64_t nodes = ListBudget::kMaxListNodes;
    const std::uint64_t text = ListBudget::kMaxListTextBytes;
    const std::uint64_t deviceNodes = ListBudget::kMaxDeviceNodes;
    const std::uint64_t deviceText = ListBudget::kMaxDeviceTextBytes;
    // "taken" gives Take's expected result for each list in turn. lastReason must appear in the
    // reason from the final call, and an empty lastReason matches anything.
    const struct {
        const char* what;
        std::vector<ListSize> lists;
        std::vector<bool> taken;
        const char* lastReason;
    } cases[] = {
        {"one list at its limits", {{nodes, text}}, {true}, ""},
        {"one node too many", {{nodes + 1, 0}}, {false}, "one list may hold"},
        {"one byte too many", {{0, text + 1}}, {false}, "bytes of text as a list, more than the"},
        {"the device's nodes",
         {{nodes, 0}, {deviceNodes - nodes, 0}, {1, 0}},
         {true, true, false},
         "all lists of a device may hold"},
        {"the device's text",
         {{0, text}, {0, deviceText - text + 1}, {0, deviceText - text}},
         {true, false, true},
         ""},
        {"a refused list takes nothing", {{nodes + 1, 0}, {nodes, 0}}, {false, true}, ""},
    };
    // In the device-text case, the second list brings the total to deviceText + 1 and is refused.
    // The third brings it to exactly deviceText and is accepted, which shows a refused list is not
    // charged against the budget.
    for (const auto& c : cases) {
        ListBudget budget;
        std::string reason;
        for (size_t i = 0; i < c.lists.size(); ++i) {
            // Clearing the reason before each Take leaves only the final call's reason for the
            // check after the loop.
            reason.clear();
            EXPECT_EQ(budget.Take(c.lists[i], &reason), c.taken[i]) << c.what << " list " << i;
        }
        EXPECT_NE(reason.find(c.lastReason), std::string::npos) << c.what << ": " << reason;
    }
}
