// Opening an encrypted backup's keys: keybags made in the test with a known
// password and small round counts, the RFC 3394 vectors for the unwrap, and
// the file keys that the class keys open.

#include "backup/backup_decryptor.h"
#include "backup/backup_keys.h"
#include "keybag_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace devicekit;
using namespace keybag_test;

namespace {

// Checks the cryptographic side of an encrypted backup: the AES key unwrap against RFC 3394
// vectors, the password key derived from a parsed bag, unlocking the bag's class keys, and
// unwrapping per-file keys with them. KeyBagRecipe builds the bags and also computes the expected
// password key and the wrapped file keys, so BackupKeys is measured against a second computation.
// A successful Unlock returns a keys object whose UnwrapFileKey turns a file's wrapped key into an
// AesKey for BackupDecryptor, and the manifest test follows that path end to end. ParseBag records
// a failed parse as a test failure but still returns a default bag, so the calling test can go on.
BackupKeyBag ParseBag(const std::string& bytes)
{
    std::string problem;
    std::optional<BackupKeyBag> bag = BackupKeyBag::Parse(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                          bytes.size(), &problem);
    if (!bag)
        ADD_FAILURE() << problem;
    return bag ? *bag : BackupKeyBag();
}

std::string Hex(const std::string& hex)
{
    std::string bytes;
    // Two hex digits make one byte, so "0A1F" gives the bytes 10 and 31. A trailing odd digit is
    // dropped because the loop needs i + 1 < size.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

AesKey KeyOf(const std::string& bytes)
{
    AesKey key;
    // Copies only the first AesKey::kSize bytes; the caller must pass at least that many.
    std::copy(bytes.begin(), bytes.begin() + AesKey::kSize, key.Data());
    return key;
}

std::string BytesOf(const AesKey& key)
{
    return std::string(reinterpret_cast<const char*>(key.Data()), AesKey::kSize);
}

const unsigned char* Data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

} // namespace

TEST(BackupKeys, UnwrapMatchesTheRfc3394VectorsAndRefusesDamage)
{
    // The 256-bit key-encryption key that both RFC 3394 vectors below use.
    const AesKey kek = KeyOf(Hex("00067880F5E256C7C47EEF1BB4E86325E82DCEBCDFAD870F21490F3DAED05397"));
    const struct {
        const char* wrapped;
        const char* plain;
    } vectors[] = {
        // 4.3: 128 bits of key data with a 256-bit KEK.
        {"64E8C3F9CE0F5BA263E9777905818A2A93C8191E7D6E8AE7", "00112233445566778899AABBCCDDEEFF"},
        // 4.6: 256 bits of key data with a 256-bit KEK.
        {"28C9F404C4B810F4CBCCB35CFB87F8263F5786E2D80ED326CBC7F0E71A99F43BFB988B9B7A02DD21",
         "00112233445566778899AABBCCDDEEFF000102030405060708090A0B0C0D0E0F"},
    };
    for (const auto& vector : vectors) {
        SCOPED_TRACE(vector.wrapped);
        const std::string wrapped = Hex(vector.wrapped);
        // Unwrapping strips the 8-byte integrity block, so the 24 wrapped bytes give 16 plain ones
        // and the 40 give 32.
        std::string plain(wrapped.size() - 8, '\0');
        ASSERT_TRUE(
            BackupKeys::Unwrap(kek, Data(wrapped), wrapped.size(), reinterpret_cast<unsigned char*>(&plain[0])));
        EXPECT_EQ(plain, Hex(vector.plain));

        // Any changed bit fails the integrity check, and the output is wiped.
        std::string damaged = wrapped;
        // Flips one bit in the middle of the wrapped data, away from either end.
        damaged[damaged.size() / 2] ^= 0x10;
        // Prefilling with 'x' shows that the failed unwrap overwrote the output with zeros rather
        // than leaving partial or old bytes.
        std::fill(plain.begin(), plain.end(), 'x');
        EXPECT_FALSE(
            BackupKeys::Unwrap(kek, Data(damaged), damaged.size(), reinterpret_cast<unsigned char*>(&plain[0])));
        EXPECT_EQ(plain, std::string(plain.size(), '\0'));
    }
    // Sizes the wrap cannot have: too short, not whole 8-byte blocks, too long.
    unsigned char out[512];
    const std::string bytes = Bytes(300, 1);
    // 0 and 8 carry no key data, and 16 carries a single block, which is refused too. 23, 25 and
    // 41 are not multiples of 8, and 272 is longer than Unwrap accepts. The 300-byte source covers
    // the largest size, and the 512-byte output has room for any of them.
    for (std::size_t size : {0, 8, 16, 23, 25, 41, 272})
        EXPECT_FALSE(BackupKeys::Unwrap(kek, Data(bytes), size, out)) << size;
}

TEST(BackupKeys, TheRightPasswordOpensTheClassKeysAndAWrongOneIsRefused)
{
    // Each check runs twice, once for a bag with the DPSL/DPIC step and once for a bag without it.
    for (const bool outerStep : {true, false}) {
        SCOPED_TRACE(outerStep ? "with the SHA-256 step" : "SHA-1 only");
        KeyBagRecipe recipe;
        recipe.outerStep = outerStep;
        const BackupKeyBag bag = ParseBag(recipe.Build());

        AesKey derived;
        ASSERT_TRUE(BackupKeys::DerivePasswordKey(bag, recipe.password, &derived));
        // The derived key must equal the recipe's own PasswordKey for the same salts and round
        // counts.
        EXPECT_EQ(BytesOf(derived), recipe.PasswordKey());

        BackupKeys::UnlockResult opened = BackupKeys::Unlock(bag, recipe.password);
        ASSERT_EQ(opened.status, BackupKeys::Status::Unlocked) << opened.problem;
        ASSERT_TRUE(opened.keys);
        // All three class keys of the recipe open, and each class is found by HasClassKey.
        EXPECT_EQ(opened.keys->ClassKeyCount(), 3u);
        for (std::uint32_t protectionClass : {1, 3, 4})
            EXPECT_TRUE(opened.keys->HasClassKey(protectionClass));

        // The empty string and the right password plus a trailing space are refused along with
        // another wrong string, so Unlock neither trims the password nor matches a prefix.
        for (const std::string& wrong : {std::string("correct horsf"), std::string(), recipe.password + " "}) {
            const BackupKeys::UnlockResult refused = BackupKeys::Unlock(bag, wrong);
            EXPECT_EQ(refused.status, BackupKeys::Status::WrongPassword) << wrong;
            EXPECT_FALSE(refused.keys);
            // A wrong password gives exactly this problem text and no keys object at all.
            EXPECT_EQ(refused.problem, "wrong password");
        }
    }
}

TEST(BackupKeys, TheManifestKeyOpensTheManifestDatabase)
{
    const KeyBagRecipe recipe;
    const BackupKeys::UnlockResult opened = BackupKeys::Unlock(ParseBag(recipe.Build()), recipe.password);
    ASSERT_TRUE(opened.keys) << opened.problem;

    const std::string fileKey = Bytes(32, 42);
    // The wrapped file key is a 4-byte class number followed by the wrap, here under class 3's
    // key.
    const std::string manifestKey = recipe.WrappedFileKey(3, fileKey);
    AesKey key;
    std::string problem;
    // The unwrapped key must come out byte for byte as the file key the recipe wrapped.
    ASSERT_TRUE(opened.keys->UnwrapFileKey(Data(manifestKey), manifestKey.size(), &key, &problem)) << problem;
    EXPECT_EQ(BytesOf(key), fileKey);

    // A 4096-byte page that opens with the 16-byte SQLite header string, as a manifest database
    // does.
    const std::string database = "SQLite format 3" + std::string(1, '\0') + Bytes(4096 - 16, 7);
    // The database is encrypted with the raw file key but decrypted with the key UnwrapFileKey
    // produced, so any difference between the two shows up as a mismatch.
    const std::string encrypted = EncryptFile(fileKey, database);
    std::string plain;
    ASSERT_TRUE(
        BackupDecryptor::DecryptBuffer(key, Data(encrypted), encrypted.size(), std::nullopt, &plain, &problem))
        << problem;
    EXPECT_EQ(plain, database);
}

TEST(BackupKeys, FileKeysThatCannotOpenAreRefusedWithTheirReason)
{
    const KeyBagRecipe recipe;
    const BackupKeys::UnlockResult opened = BackupKeys::Unlock(ParseBag(recipe.Build()), recipe.password);
    ASSERT_TRUE(opened.keys) << opened.problem;
    // A 4-byte class and a 40-byte wrap make 44 bytes. Cutting one 8-byte block leaves 36, and
    // adding one makes 52, which are the sizes the first cases report.
    const std::string good = recipe.WrappedFileKey(4, Bytes(32, 43));
    std::string damaged = good;
    // Byte 20 lies inside the wrap, so the class still resolves and only the integrity check can
    // fail.
    damaged[20] ^= 1;
    KeyBagRecipe other;
    // A recipe with a different class 4 key: its file key has the right size and class but cannot
    // unwrap under this bag's class key.
    other.classKeys[4] = Bytes(32, 99);

    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "of 0 bytes"},
        {"the class alone", good.substr(0, 4), "of 4 bytes"},
        {"cut short", good.substr(0, good.size() - 8), "of 36 bytes"},
        {"a block too many", good + Bytes(8, 1), "of 52 bytes"},
        {"a class the bag lacks", LittleEndian32(2) + good.substr(4), "no key for protection class 2"},
        {"a class beyond 8 bits", LittleEndian32(0x104) + good.substr(4), "no key for protection class 260"},
        {"damaged", damaged, "does not unwrap"},
        {"wrapped by another bag's class key", other.WrappedFileKey(4, Bytes(32, 43)), "does not unwrap"},
    };
    // The class-beyond-8-bits case uses 0x104, which is 260 and has the low byte 4. It must still
    // miss, so the whole 32-bit class is compared rather than its low byte.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        AesKey key = KeyOf(Bytes(32, 1));
        std::string problem;
        EXPECT_FALSE(opened.keys->UnwrapFileKey(Data(test.bytes), test.bytes.size(), &key, &problem));
        EXPECT_NE(problem.find(test.reason), std::string::npos) << problem;
    }
}

TEST(BackupKeys, OnlyKeysWrappedByThePasswordAloneAreOpened)
{
    KeyBagRecipe recipe;
    // Only class 1 is in the recipe, so any other opened key would have to come from the extra
    // items appended below.
    recipe.classKeys = {{1, Bytes(32, 11)}};
    const std::string passwordKey = recipe.PasswordKey();
    // Beside the sound key of class 1: one the device's key wraps too, one
    // with no password wrap, one damaged, one of another size.
    std::string damaged = Wrap(passwordKey, Bytes(32, 15));
    // Flipping the top bit of byte 3 spoils the wrap meant for class 5.
    damaged[3] ^= 0x80;
    // Class 1 uses wrap type 2, the password alone. Class 2 uses type 3, class 6 uses type 0,
    // class 5 is damaged and class 7 holds a 16-byte key. Unlock skips all four without failing.
    const std::string bytes = recipe.Build() +
                              KeyBagRecipe::ClassKeyItems(2, 3, Wrap(passwordKey, Bytes(32, 12))) +
                              KeyBagRecipe::ClassKeyItems(6, 0, Bytes(40, 16)) +
                              KeyBagRecipe::ClassKeyItems(5, 2, damaged) +
                              KeyBagRecipe::ClassKeyItems(7, 2, Wrap(passwordKey, Bytes(16, 17)));
    const BackupKeys::UnlockResult opened = BackupKeys::Unlock(ParseBag(bytes), recipe.password);
    ASSERT_EQ(opened.status, BackupKeys::Status::Unlocked) << opened.problem;
    EXPECT_EQ(opened.keys->ClassKeyCount(), 1u);
    EXPECT_TRUE(opened.keys->HasClassKey(1));

    // A bag that no password could open says so rather than "wrong password".
    KeyBagRecipe none;
    // With no class keys at all, or only one of wrap type 1, no password could be checked, so
    // Unlock reports Unusable rather than WrongPassword.
    none.classKeys.clear();
    const std::string deviceOnly = none.Header() + KeyBagRecipe::ClassKeyItems(1, 1, Bytes(40, 3));
    for (const std::string& unusable : {none.Build(), deviceOnly}) {
        const BackupKeys::UnlockResult refused = BackupKeys::Unlock(ParseBag(unusable), none.password);
        EXPECT_EQ(refused.status, BackupKeys::Status::Unusable);
        EXPECT_FALSE(refused.keys);
        EXPECT_NE(refused.problem.find("no class key"), std::string::npos) << refused.problem;
    }
}

// The derivation with the round counts of real backups: seconds, so it runs
// only when asked (--gtest_also_run_disabled_tests) and prints its time.
TEST(BackupKeys, DISABLED_DerivationWithRealRoundCounts)
{
    KeyBagRecipe recipe;
    recipe.outerIterations = 10000000;
    recipe.iterations = 10000;
    // The header alone is enough for DerivePasswordKey; the bag needs no class keys for this
    // timing.
    const BackupKeyBag bag = ParseBag(recipe.Header());
    AesKey key;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(BackupKeys::DerivePasswordKey(bag, recipe.password, &key));
    // The steady clock keeps wall-clock adjustments out of the measured time.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("PBKDF2-HMAC-SHA256 x %u + PBKDF2-HMAC-SHA1 x %u: %.2f s\n", recipe.outerIterations,
                recipe.iterations, took.count());
}
