// Reading a backup's keybag: a bag as newer and older systems write it, and
// a table of hostile bags, each refused with its reason.

#include "backup/backup_keybag.h"
#include "keybag_builder.h"

#include <gtest/gtest.h>

using namespace devicekit;
using namespace keybag_test;

namespace {

// Feeds byte strings from the keybag builder to BackupKeyBag::Parse and checks two things: what a
// well-formed bag yields, and why a malformed one fails. The first test reads the default
// KeyBagRecipe as built. The second reads an older form without DPSL and DPIC, with foreign tags
// mixed in. The third runs a table of inputs through Parse and requires each problem text to
// contain that case's reason. Each item is a four-character tag, a four-byte big-endian length and
// that many value bytes, as the length-patching cases show.
std::optional<BackupKeyBag> Parse(const std::string& bytes, std::string* problem = nullptr)
{
    return BackupKeyBag::Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), problem);
}

std::vector<unsigned char> Vector(const std::string& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

} // namespace

TEST(BackupKeyBag, ReadsTheBagAndItsClassKeys)
{
    const KeyBagRecipe recipe;
    std::string problem;
    // The default recipe writes a version 4 bag with the SHA-256 step, the UUID Bytes(16, 3) and
    // class keys for classes 1, 3 and 4.
    const std::optional<BackupKeyBag> bag = Parse(recipe.Build(), &problem);
    ASSERT_TRUE(bag) << problem;
    // On success the problem text stays empty.
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(bag->version, 4u);
    EXPECT_EQ(bag->type, 1u);
    EXPECT_EQ(bag->uuid, Vector(Bytes(16, 3)));
    EXPECT_EQ(bag->salt, Vector(recipe.salt));
    EXPECT_EQ(bag->iterations, recipe.iterations);
    EXPECT_TRUE(bag->HasOuterStep());
    EXPECT_EQ(bag->outerSalt, Vector(recipe.outerSalt));
    EXPECT_EQ(bag->outerIterations, recipe.outerIterations);
    ASSERT_EQ(bag->classKeys.size(), 3u);
    // Keys come back in the order they appear in the bag, and each carries its own UUID, Bytes(16,
    // 100 + class), so class 3 has the UUID of sixteen bytes made by Bytes(16, 103).
    const std::uint32_t classes[] = {1, 3, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const BackupClassKey& key = bag->classKeys[i];
        EXPECT_EQ(key.protectionClass, classes[i]);
        EXPECT_EQ(key.wrap, 2u);
        EXPECT_EQ(key.keyType, 0u);
        EXPECT_EQ(key.uuid, Vector(Bytes(16, 100 + classes[i])));
        // Forty bytes is a 32-byte class key plus the 8-byte integrity block that the RFC 3394
        // wrap adds.
        EXPECT_EQ(key.wrappedKey.size(), 40u);
        // ClassKey hands back a pointer into classKeys itself, so its address must equal the
        // element's.
        EXPECT_EQ(bag->ClassKey(classes[i]), &key);
    }
    // Class 2 is not in the bag, so the lookup gives null.
    EXPECT_EQ(bag->ClassKey(2), nullptr);
}

TEST(BackupKeyBag, OlderBagsHaveNoSha256StepAndUnknownTagsAreSkipped)
{
    KeyBagRecipe recipe;
    recipe.outerStep = false;
    // Tags of other versions, in the header and inside a class key, and a
    // signature after the last key.
    std::string bytes = recipe.Header() + Item("TKMT", BigEndian32(0)) + Item("GRCE", "");
    // PBKY follows the class key's own items, so it falls inside that key and must be skipped
    // without ending or spoiling it.
    bytes += KeyBagRecipe::ClassKeyItems(5, 2, Bytes(40, 9)) + Item("PBKY", Bytes(32, 8));
    bytes += Item("SIGN", Bytes(20, 7));
    std::string problem;
    const std::optional<BackupKeyBag> bag = Parse(bytes, &problem);
    ASSERT_TRUE(bag) << problem;
    // Without DPSL and DPIC the bag reports no outer step and leaves outerSalt empty.
    EXPECT_FALSE(bag->HasOuterStep());
    EXPECT_TRUE(bag->outerSalt.empty());
    ASSERT_EQ(bag->classKeys.size(), 1u);
    EXPECT_EQ(bag->classKeys[0].protectionClass, 5u);
    EXPECT_EQ(bag->classKeys[0].wrappedKey, Vector(Bytes(40, 9)));
}

TEST(BackupKeyBag, HostileBagsAreRefusedWithTheirReason)
{
    KeyBagRecipe recipe;
    // good is the full default bag, header is the same recipe without the SHA-256 step, and base
    // has a salt but lacks ITER, so each case below breaks one thing.
    const std::string good = recipe.Build();
    KeyBagRecipe older = recipe;
    older.outerStep = false;
    const std::string header = older.Header();
    const std::string base = NumberItem("VERS", 4) + Item("UUID", Bytes(16, 3)) + Item("SALT", Bytes(20, 1));
    const std::string classKey = KeyBagRecipe::ClassKeyItems(1, 2, Bytes(40, 5));
    std::string manyKeys = header;
    // Classes 0 through kMaxClassKeys make one key more than the limit, all with distinct classes,
    // so only the count check can fire.
    for (std::uint32_t i = 0; i <= BackupKeyBag::kMaxClassKeys; ++i)
        manyKeys += KeyBagRecipe::ClassKeyItems(i, 2, Bytes(40, i));
    std::string lengthPastEnd = good;
    // Index 4 is the high byte of the first item's big-endian length, so that length becomes at
    // least 0x7f000000.
    lengthPastEnd[4] = '\x7f'; // VERS now claims 2 GB

    const struct {
        const char* name;
        std::string bytes;
        const char* reason; // a part of the problem text
    } cases[] = {
        {"empty", "", "no salt"},
        {"cut inside a header", good.substr(0, good.size() - 45), "item header"},
        {"cut inside a value", good.substr(0, good.size() - 3), "past the end"},
        {"a length past the end", lengthPastEnd, "past the end"},
        {"a length of 4 GB", "VERS\xff\xff\xff\xff" + good, "past the end"},
        {"over the byte budget", Item("HMCK", std::string(BackupKeyBag::kMaxBytes, 'x')), "larger than"},
        {"no salt", NumberItem("ITER", 10), "no salt"},
        {"no iteration count", base, "no iteration count"},
        {"zero iterations", base + NumberItem("ITER", 0), "0 iterations"},
        {"too many iterations", base + NumberItem("ITER", 100000001), "100000001 iterations"},
        {"a count above 32 bits", base + Item("ITER", std::string("\x01\0\0\0\0", 5)), "out of range"},
        {"a number of 9 bytes", base + Item("ITER", std::string(9, '\0')), "number of 9 bytes"},
        {"an empty number", base + Item("TYPE", "") + NumberItem("ITER", 1), "number of 0 bytes"},
        {"an empty salt", Item("SALT", "") + NumberItem("ITER", 1), "salt of 0 bytes"},
        {"an oversized salt", Item("SALT", std::string(257, 's')) + NumberItem("ITER", 1), "salt of 257"},
        {"DPSL without DPIC", header + Item("DPSL", Bytes(20, 2)), "one of DPSL and DPIC"},
        {"DPIC without DPSL", header + NumberItem("DPIC", 10), "one of DPSL and DPIC"},
        {"zero SHA-256 rounds", header + NumberItem("DPIC", 0) + Item("DPSL", "s"), "0 SHA-256"},
        {"too many SHA-256 rounds", header + NumberItem("DPIC", 200000000) + Item("DPSL", "s"), "SHA-256"},
        {"a repeated salt", header + Item("SALT", "again"), "SALT appears twice"},
        {"an empty UUID", Item("UUID", "") + header, "UUID of 0 bytes"},
        {"a class key without a class",
         header + Item("UUID", Bytes(16, 6)) + NumberItem("WRAP", 2) + Item("WPKY", Bytes(40, 6)),
         "no protection class"},
        {"a class key without a wrapped key", header + Item("UUID", Bytes(16, 6)) + NumberItem("CLAS", 1),
         "no wrapped key"},
        {"a class key with two classes", header + classKey + NumberItem("CLAS", 2), "CLAS appears twice"},
        {"two keys for one class", header + classKey + classKey, "two keys for protection class 1"},
        {"an oversized wrapped key", header + KeyBagRecipe::ClassKeyItems(1, 2, std::string(257, 'k')),
         "wrapped class key of 257"},
        {"too many class keys", manyKeys, "more than 64 class keys"},
    };
    // Each case must fail, and its problem text must contain the reason as a substring. That pins
    // which check fired without fixing the whole wording.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::string problem;
        EXPECT_FALSE(Parse(test.bytes, &problem));
        EXPECT_NE(problem.find(test.reason), std::string::npos) << problem;
    }
    // A null buffer is refused even with a nonzero size and no problem pointer.
    EXPECT_FALSE(BackupKeyBag::Parse(nullptr, 10));
}
