// The store of the user's remembered choices: what it gives before anything
// is stored, values that survive a round trip whatever they hold, lines it
// does not know, and a file someone else damaged.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/base/option_store.h"
#include "app/base/product_paths.h"
#include "support/temp_home.h"

namespace {

std::string StorePath()
{
    return GetOptionStorePath().utf8_string();
}

class OptionStoreTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(StorePath()); }
    void TearDown() override { std::filesystem::remove(StorePath()); }
};

} // namespace

TEST_F(OptionStoreTest, GivesTheFallbackUntilSomethingIsStored)
{
    EXPECT_EQ(GetOptionStorePath(), GetUserFilesDir() + "/options.txt");
    EXPECT_FALSE(ReadBoolOption("export.convert-heic", false));
    EXPECT_TRUE(ReadBoolOption("export.convert-heic", true));
    EXPECT_EQ(ReadTextOption("export.picture-folder", "/home"), "/home");
    EXPECT_FALSE(std::filesystem::exists(StorePath())); // reading makes nothing
}

TEST_F(OptionStoreTest, ValuesSurviveARoundTripAndOthersStay)
{
    ASSERT_TRUE(WriteBoolOption("export.convert-heic", true));
    const wxString folder = wxString::FromUTF8("/home/anna/Bilder/Urlaub = 2024\\a\nb\r");
    ASSERT_TRUE(WriteTextOption("export.picture-folder", folder));
    EXPECT_TRUE(ReadBoolOption("export.convert-heic", false));
    EXPECT_EQ(ReadTextOption("export.picture-folder"), folder);

    ASSERT_TRUE(WriteBoolOption("export.convert-heic", false));
    EXPECT_FALSE(ReadBoolOption("export.convert-heic", true));
    EXPECT_EQ(ReadTextOption("export.picture-folder"), folder);
    // One line per key, and no temporary file left beside it.
    EXPECT_EQ(ReadTextFile(StorePath()),
              "export.convert-heic=0\nexport.picture-folder=/home/anna/Bilder/Urlaub = 2024\\\\a\\nb\\r\n");
    EXPECT_FALSE(std::filesystem::exists(StorePath() + ".new"));
}

TEST_F(OptionStoreTest, UnknownAndDamagedLinesAreKeptOrPassedOver)
{
    WriteTextFile(StorePath(), "a.later.version=7\nno equals sign\n=no key\nexport.convert-heic=yes\n\n");
    EXPECT_TRUE(ReadBoolOption("export.convert-heic", true)); // neither 1 nor 0
    EXPECT_FALSE(ReadBoolOption("export.convert-heic", false));
    EXPECT_EQ(ReadTextOption("a.later.version"), "7");
    ASSERT_TRUE(WriteBoolOption("export.convert-heic", true));
    EXPECT_EQ(ReadTextOption("a.later.version"), "7");
    EXPECT_TRUE(ReadBoolOption("export.convert-heic", false));
}
