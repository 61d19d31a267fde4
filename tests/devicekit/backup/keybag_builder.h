#ifndef TESTS_DEVICEKIT_BACKUP_KEYBAG_BUILDER_H
#define TESTS_DEVICEKIT_BACKUP_KEYBAG_BUILDER_H
// Encrypted-backup material made by the tests with OpenSSL alone: keybag
// items, a whole keybag whose class keys are wrapped with a password's key,
// wrapped file keys and AES-256-CBC files. The derivation and the wrapping
// are written here independently of the library, so a test that opens what
// this makes checks the library against the format, not against itself.

#include <openssl/evp.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace keybag_test {

inline std::string Bytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

inline std::string BigEndian32(std::uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string LittleEndian32(std::uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
}

// One item: tag, big-endian length, value.
inline std::string Item(const std::string& tag, const std::string& value)
{
    return tag + BigEndian32(static_cast<std::uint32_t>(value.size())) + value;
}

inline std::string NumberItem(const std::string& tag, std::uint32_t value)
{
    return Item(tag, BigEndian32(value));
}

struct CipherContext {
    CipherContext() : context(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
    EVP_CIPHER_CTX* context;
};

// AES key wrap (RFC 3394) of plain with a 256-bit kek.
inline std::string Wrap(const std::string& kek, const std::string& plain)
{
    CipherContext cipher;
    EVP_CIPHER_CTX_set_flags(cipher.context, EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
    std::string out(plain.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    if (EVP_EncryptInit_ex(cipher.context, EVP_aes_256_wrap(), nullptr,
                           reinterpret_cast<const unsigned char*>(kek.data()), nullptr) != 1 ||
        EVP_EncryptUpdate(cipher.context, o, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.context, o + length, &tail) != 1)
        throw std::runtime_error("wrap failed");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

// AES-256-CBC with a zero IV and PKCS#7 padding, as a backup stores a file.
inline std::string EncryptFile(const std::string& key, const std::string& plain)
{
    CipherContext cipher;
    const unsigned char iv[16] = {};
    std::string out(plain.size() + 32, '\0');
    int length = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    if (EVP_EncryptInit_ex(cipher.context, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()), iv) != 1 ||
        EVP_EncryptUpdate(cipher.context, o, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.context, o + length, &tail) != 1)
        throw std::runtime_error("encryption failed");
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

// A backup keybag for a password. Small round counts keep the tests quick.
struct KeyBagRecipe {
    std::string password = "correct horse";
    std::string salt = Bytes(20, 1);
    std::uint32_t iterations = 3;
    bool outerStep = true; // DPSL/DPIC, as newer systems write
    std::string outerSalt = Bytes(20, 2);
    std::uint32_t outerIterations = 5;
    // Class keys by protection class (32 bytes each), wrapped with the
    // password's key (WRAP 2).
    std::map<std::uint32_t, std::string> classKeys = {{1, Bytes(32, 11)}, {3, Bytes(32, 13)}, {4, Bytes(32, 14)}};

    std::string PasswordKey() const
    {
        std::string stretched = password;
        if (outerStep) {
            stretched.assign(32, '\0');
            PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                              reinterpret_cast<const unsigned char*>(outerSalt.data()),
                              static_cast<int>(outerSalt.size()), static_cast<int>(outerIterations), EVP_sha256(),
                              32, reinterpret_cast<unsigned char*>(&stretched[0]));
        }
        std::string key(32, '\0');
        PKCS5_PBKDF2_HMAC(stretched.data(), static_cast<int>(stretched.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          static_cast<int>(iterations), EVP_sha1(), 32, reinterpret_cast<unsigned char*>(&key[0]));
        return key;
    }

    std::string Header() const
    {
        std::string bag = NumberItem("VERS", 4) + NumberItem("TYPE", 1) + Item("UUID", Bytes(16, 3)) +
                          Item("HMCK", Bytes(40, 4)) + NumberItem("WRAP", 0) + Item("SALT", salt) +
                          NumberItem("ITER", iterations);
        if (outerStep)
            bag += NumberItem("DPWT", 1) + NumberItem("DPIC", outerIterations) + Item("DPSL", outerSalt);
        return bag;
    }

    static std::string ClassKeyItems(std::uint32_t protectionClass, std::uint32_t wrap, const std::string& wrapped)
    {
        return Item("UUID", Bytes(16, 100 + protectionClass)) + NumberItem("CLAS", protectionClass) +
               NumberItem("WRAP", wrap) + NumberItem("KTYP", 0) + Item("WPKY", wrapped);
    }

    std::string Build() const
    {
        const std::string key = PasswordKey();
        std::string bag = Header();
        for (const auto& [protectionClass, classKey] : classKeys)
            bag += ClassKeyItems(protectionClass, 2, Wrap(key, classKey));
        return bag;
    }

    // A ManifestKey / EncryptionKey: the class, then the file key wrapped
    // with that class's key.
    std::string WrappedFileKey(std::uint32_t protectionClass, const std::string& fileKey) const
    {
        return LittleEndian32(protectionClass) + Wrap(classKeys.at(protectionClass), fileKey);
    }
};

} // namespace keybag_test

#endif
