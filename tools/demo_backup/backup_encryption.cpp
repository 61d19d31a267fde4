/*
 * Produces the keybag, wrapped keys and file ciphertext for an encrypted backup. The constructor
 * derives a password key, then builds the keybag while it fills `classKeys_`, one deterministic
 * key per class in `kClasses`. `WrapFileKey` reads that map, so it works only for those classes.
 * `Bytes` supplies every salt and key from a label, so two runs with the same inputs write
 * identical output. Any OpenSSL failure ends the process through `Die`, so callers never get a
 * partial result.
 */
#include "backup_encryption.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Prints which step failed and exits with status 1, so no caller has to handle an error return
// from this file.
[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "demo_backup: %s failed\n", what);
    std::exit(1);
}

// Lets `unique_ptr` free the cipher context on every path, including the early exit through `Die`.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Most significant byte first: 300 becomes the bytes 00 00 01 2C.
std::string BigEndian32(std::uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// One keybag entry: exactly four bytes of tag, a four-byte big-endian length, then the value. A
// 20-byte salt under "SALT" takes 28 bytes.
std::string Item(const char* tag, const std::string& value)
{
    return std::string(tag, 4) + BigEndian32(static_cast<std::uint32_t>(value.size())) + value;
}

std::string NumberItem(const char* tag, std::uint32_t value)
{
    return Item(tag, BigEndian32(value));
}

const unsigned char* Unsigned(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// AES key wrap (RFC 3394) with a 256-bit key.
std::string Wrap(const std::string& kek, const std::string& plain)
{
    // With a 32-byte key to wrap, the result is 40 bytes, because the wrap adds 8 bytes. The
    // buffer leaves room for 16.
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        Die("the cipher context");
    // The EVP interface uses the wrap cipher only with this flag set on the context.
    EVP_CIPHER_CTX_set_flags(context.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
    std::string out(plain.size() + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    int length = 0;
    int tail = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_wrap(), nullptr, Unsigned(kek), nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), o, &length, Unsigned(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), o + length, &tail) != 1)
        Die("the key wrap");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

// The protection classes a backup's keybag holds keys for. Class 2 is an
// asymmetric key on the phone; its bag entry carries a public key as well.
constexpr std::uint32_t kClasses[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

} // namespace

// A SHA-256 digest of "label#0", "label#1" and so on, concatenated. A count of 40 takes two
// 32-byte digests and keeps the first 40 bytes. A count of 0 runs no block and returns an empty
// string.
std::string BackupEncryption::Bytes(const std::string& label, std::size_t count)
{
    std::string out;
    for (std::uint32_t block = 0; out.size() < count; ++block) {
        const std::string input = label + '#' + std::to_string(block);
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(Unsigned(input), input.size(), digest);
        out.append(reinterpret_cast<const char*>(digest), sizeof digest);
    }
    out.resize(count);
    return out;
}

BackupEncryption::BackupEncryption(const std::string& password, std::uint32_t outerIterations,
                                   std::uint32_t iterations)
{
    // Both salts are fixed labels, so the same password and iteration counts always give the same
    // password key.
    const std::string outerSalt = Bytes("DPSL", 20);
    const std::string salt = Bytes("SALT", 20);
    std::string stretched(32, '\0');
    std::string passwordKey(32, '\0');
    // The first pass stretches the password with SHA-256 over DPSL for outerIterations rounds. The
    // second pass feeds that 32-byte result through SHA-1 over SALT for iterations rounds, which
    // gives the AES-256 key that wraps every class key.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Unsigned(outerSalt),
                          static_cast<int>(outerSalt.size()), static_cast<int>(outerIterations), EVP_sha256(), 32,
                          reinterpret_cast<unsigned char*>(&stretched[0])) != 1 ||
        PKCS5_PBKDF2_HMAC(stretched.data(), static_cast<int>(stretched.size()), Unsigned(salt),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha1(), 32,
                          reinterpret_cast<unsigned char*>(&passwordKey[0])) != 1)
        Die("the password derivation");

    // The header items come first, and their values are the ones the derivation above used, so a
    // reader can repeat the derivation from the bag alone.
    keyBag_ = NumberItem("VERS", 4) + NumberItem("TYPE", 1) + Item("UUID", Bytes("bag uuid", 16)) +
              Item("HMCK", Bytes("HMCK", 40)) + NumberItem("WRAP", 0) + Item("SALT", salt) +
              NumberItem("ITER", iterations) + NumberItem("DPWT", 1) + NumberItem("DPIC", outerIterations) +
              Item("DPSL", outerSalt);
    // Each class adds UUID, CLAS, WRAP, KTYP and WPKY items. The key is also kept in `classKeys_`,
    // because `WrapFileKey` must wrap with the same key the bag holds.
    for (std::uint32_t protectionClass : kClasses) {
        const std::string name = std::to_string(protectionClass);
        const std::string classKey = Bytes("class key " + name, 32);
        classKeys_[protectionClass] = classKey;
        keyBag_ += Item("UUID", Bytes("class uuid " + name, 16)) + NumberItem("CLAS", protectionClass) +
                   NumberItem("WRAP", 2) + NumberItem("KTYP", protectionClass == 2 ? 1 : 0) +
                   Item("WPKY", Wrap(passwordKey, classKey));
        // Only class 2 is marked KTYP 1, and only it gets a PBKY item after its wrapped key.
        if (protectionClass == 2)
            keyBag_ += Item("PBKY", Bytes("class public key " + name, 32));
    }
}

// Asking for a class outside 1 to 11 exits the process.
std::string BackupEncryption::WrapFileKey(std::uint32_t protectionClass, const std::string& fileKey) const
{
    const auto classKey = classKeys_.find(protectionClass);
    if (classKey == classKeys_.end())
        Die("finding the class key");
    const std::string wrapped = Wrap(classKey->second, fileKey);
    // The class goes first in four little-endian bytes: class 4 with a 32-byte key gives 04 00 00
    // 00 followed by the 40 wrapped bytes, 44 in all.
    return std::string{static_cast<char>(protectionClass), static_cast<char>(protectionClass >> 8),
                       static_cast<char>(protectionClass >> 16), static_cast<char>(protectionClass >> 24)} +
           wrapped;
}

// A file's ciphertext. The key must be 32 bytes for AES-256.
std::string BackupEncryption::Encrypt(const std::string& key, const std::string& plain)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        Die("the cipher context");
    // The IV is all zeros, so identical plaintext under the same key gives identical ciphertext.
    const unsigned char iv[16] = {};
    // PKCS#7 padding adds 1 to 16 bytes: 100 bytes become 112, and 32 become 48. The extra 32
    // bytes of room cover the largest case.
    std::string out(plain.size() + 32, '\0');
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    int length = 0;
    int tail = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, Unsigned(key), iv) != 1 ||
        EVP_EncryptUpdate(context.get(), o, &length, Unsigned(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), o + length, &tail) != 1)
        Die("the encryption");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}
