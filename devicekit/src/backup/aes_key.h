#ifndef DEVICEKIT_BACKUP_AES_KEY_H
#define DEVICEKIT_BACKUP_AES_KEY_H
// A 256-bit AES key of an encrypted backup (the password key, a class key, a
// file's key). Keys live in memory only: every copy wipes its bytes when it
// goes, so a key never outlives the object that holds it.

#include <openssl/crypto.h>

#include <array>
#include <cstddef>

namespace devicekit {

class AesKey {
public:
    static constexpr std::size_t kSize = 32;

    AesKey() { bytes_.fill(0); }
    ~AesKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    AesKey(const AesKey&) = default;
    AesKey& operator=(const AesKey&) = default;

    unsigned char* Data() { return bytes_.data(); }
    const unsigned char* Data() const { return bytes_.data(); }

private:
    std::array<unsigned char, kSize> bytes_;
};

} // namespace devicekit

#endif
