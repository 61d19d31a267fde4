#ifndef DEVICEKIT_BACKUP_BACKUP_KEYBAG_H
#define DEVICEKIT_BACKUP_BACKUP_KEYBAG_H
// The keybag of an encrypted backup (BackupKeyBag in Manifest.plist): the
// salts and round counts that turn the backup password into a key, and the
// class keys wrapped with that key. It is a run of items, each a 4-byte tag,
// a 4-byte big-endian length and the value: first the bag's own items, then
// one group per class key, each group starting with its UUID.
//
// The bytes come from a backup folder, so they are hostile until checked:
// Parse refuses lengths past the end, a bag over its budgets, and salts or
// round counts that are missing or absurd. A parsed bag holds only plain
// copies of its values; nothing here is secret (the class keys are still
// wrapped).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devicekit {

// One class key: the protection class it opens and its wrapped key.
struct BackupClassKey {
    std::vector<unsigned char> uuid;       // UUID
    std::uint32_t protectionClass = 0;     // CLAS
    std::uint32_t wrap = 0;                // WRAP: bit 1 device key, bit 2 password key
    std::uint32_t keyType = 0;             // KTYP: 0 AES, 1 Curve25519
    std::vector<unsigned char> wrappedKey; // WPKY
};

struct BackupKeyBag {
    // WRAP flags of a class key.
    static constexpr std::uint32_t kWrappedByDevice = 1;
    static constexpr std::uint32_t kWrappedByPassword = 2;

    // Budgets of Parse. Real bags are a few kilobytes with about a dozen
    // class keys and 10,000,000 rounds at most.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxClassKeys = 64;
    static constexpr std::size_t kMaxSaltBytes = 256;
    static constexpr std::size_t kMaxWrappedKeyBytes = 256;
    static constexpr std::uint64_t kMaxIterations = 100000000;

    std::uint32_t version = 0;       // VERS
    std::uint32_t type = 0;          // TYPE: 1 for a backup's bag
    std::vector<unsigned char> uuid; // UUID
    std::uint32_t wrap = 0;          // WRAP
    std::vector<unsigned char> salt; // SALT, for the PBKDF2-HMAC-SHA1 step
    std::uint32_t iterations = 0;    // ITER
    // The PBKDF2-HMAC-SHA256 step that newer systems run first; both present
    // or both absent.
    std::vector<unsigned char> outerSalt; // DPSL
    std::uint32_t outerIterations = 0;    // DPIC, 0 when there is no such step
    std::vector<BackupClassKey> classKeys;

    bool HasOuterStep() const { return outerIterations != 0; }
    // The class key of a protection class, or null.
    const BackupClassKey* ClassKey(std::uint32_t protectionClass) const;

    // Reads a bag; nothing (and the reason in problem) when the bytes are not
    // a sound bag. Unknown tags are skipped: newer systems add some.
    static std::optional<BackupKeyBag> Parse(const unsigned char* data, std::size_t size,
                                             std::string* problem = nullptr);
};

} // namespace devicekit

#endif
