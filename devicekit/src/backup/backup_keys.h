#ifndef DEVICEKIT_BACKUP_BACKUP_KEYS_H
#define DEVICEKIT_BACKUP_BACKUP_KEYS_H
// The keys of an encrypted backup, opened with its password. Unlock derives
// the password key from the keybag (PBKDF2-HMAC-SHA256 over DPSL and DPIC
// when the bag has that step, then PBKDF2-HMAC-SHA1 over SALT and ITER) and
// unwraps every class key wrapped with it (AES key wrap, RFC 3394). The wrap
// carries its own check, so a wrong password shows as a class key that does
// not unwrap. With the class keys, a file's key (ManifestKey of
// Manifest.plist, EncryptionKey of a file's record) unwraps in turn.
//
// The derivation takes seconds with the counts real backups use (10,000,000
// SHA-256 rounds): call Unlock off the UI thread. A BackupKeys object owns its
// keys in memory only and wipes them when it goes.

#include "backup/aes_key.h"
#include "backup/backup_keybag.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace devicekit {

class BackupKeys {
public:
    enum class Status {
        Unlocked,
        WrongPassword, // no class key unwrapped with the password's key
        Unusable,      // the bag cannot be opened by any password
    };
    struct UnlockResult {
        Status status = Status::Unusable;
        std::unique_ptr<BackupKeys> keys; // set when Unlocked
        std::string problem;              // why, when not Unlocked
    };

    static UnlockResult Unlock(const BackupKeyBag& bag, std::string_view password);

    // The password's key of a bag. False only when OpenSSL fails.
    static bool DerivePasswordKey(const BackupKeyBag& bag, std::string_view password, AesKey* key);

    // AES key unwrap (RFC 3394, default IV) with a 256-bit key: size is a
    // multiple of 8 from 24 to 264 bytes, and out receives size - 8 bytes.
    // False when the size is wrong or the integrity check fails (the wrong
    // key, or damaged bytes); out is then wiped.
    static bool Unwrap(const AesKey& kek, const unsigned char* wrapped, std::size_t size, unsigned char* out);

    // Unwraps a file's key: a 4-byte little-endian protection class, then the
    // 40-byte wrapped key. False (with the reason) when the class has no key
    // here or the key does not unwrap.
    bool UnwrapFileKey(const unsigned char* data, std::size_t size, AesKey* key,
                       std::string* problem = nullptr) const;

    bool HasClassKey(std::uint32_t protectionClass) const { return classKeys_.count(protectionClass) != 0; }
    std::size_t ClassKeyCount() const { return classKeys_.size(); }

private:
    BackupKeys() = default;

    std::map<std::uint32_t, AesKey> classKeys_; // by protection class
};

} // namespace devicekit

#endif
