// The fuzz target of an encrypted backup's keybag: any bytes as the
// BackupKeyBag of a Manifest.plist. A bag that parses is checked against the
// budgets and, when its round counts are small, opened with a password, and
// its class keys are tried on a file key cut from the same bytes. The bytes
// are also decrypted as a file, with and without a size. A violation aborts,
// which the fuzzer reports.
//
// Built with libFuzzer by the HANDOVER_FUZZ option (scripts/fuzz.sh); the
// tests also run it over the kept inputs without libFuzzer.

#include "backup/backup_decryptor.h"
#include "backup/backup_keybag.h"
#include "backup/backup_keys.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace devicekit;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckBag(const BackupKeyBag& bag, std::size_t size)
{
    Check(size <= BackupKeyBag::kMaxBytes);
    Check(!bag.salt.empty() && bag.salt.size() <= BackupKeyBag::kMaxSaltBytes);
    Check(bag.iterations >= 1 && bag.iterations <= BackupKeyBag::kMaxIterations);
    Check(bag.HasOuterStep() == !bag.outerSalt.empty());
    Check(bag.outerIterations <= BackupKeyBag::kMaxIterations);
    Check(bag.outerSalt.size() <= BackupKeyBag::kMaxSaltBytes);
    Check(bag.classKeys.size() <= BackupKeyBag::kMaxClassKeys);
    for (const BackupClassKey& key : bag.classKeys) {
        Check(!key.wrappedKey.empty() && key.wrappedKey.size() <= BackupKeyBag::kMaxWrappedKeyBytes);
        Check(bag.ClassKey(key.protectionClass) == &key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string problem;
    const std::optional<BackupKeyBag> bag = BackupKeyBag::Parse(data, size, &problem);
    Check(!bag == !problem.empty());
    if (bag) {
        CheckBag(*bag, size);
        // Real counts take seconds; the fuzzer opens only quick bags.
        if (bag->iterations <= 64 && bag->outerIterations <= 64) {
            const BackupKeys::UnlockResult result = BackupKeys::Unlock(*bag, "fuzz");
            Check((result.status == BackupKeys::Status::Unlocked) == (result.keys != nullptr));
            Check(result.keys || !result.problem.empty());
            if (result.keys) {
                Check(result.keys->ClassKeyCount() >= 1);
                // The input's last 44 bytes as a wrapped file key.
                AesKey key;
                if (size >= 44)
                    result.keys->UnwrapFileKey(data + size - 44, 44, &key);
            }
        }
    }

    // The bytes as an encrypted file: a size from the first two bytes.
    AesKey key;
    std::string plain;
    const std::uint64_t declared = size >= 2 ? (data[0] | data[1] << 8) : 0;
    for (const std::optional<std::uint64_t> expected : {std::optional<std::uint64_t>(), std::optional(declared)}) {
        problem.clear();
        const bool decrypted = BackupDecryptor::DecryptBuffer(key, data, size, expected, &plain, &problem);
        Check(decrypted == problem.empty());
        Check(decrypted || plain.empty());
        if (decrypted) {
            Check(size % 16 == 0);
            Check(expected ? plain.size() == *expected : plain.size() < size && plain.size() + 16 >= size);
        }
    }
    return 0;
}
