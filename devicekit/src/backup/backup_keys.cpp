#include "backup/backup_keys.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace devicekit {

namespace {

constexpr std::size_t kWrappedAesKeyBytes = AesKey::kSize + 8;
constexpr std::size_t kMaxWrappedBytes = 264;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// A fixed buffer that wipes itself, for key material on its way somewhere.
class ScratchBytes {
public:
    ScratchBytes() = default;
    ~ScratchBytes() { OPENSSL_cleanse(bytes_, sizeof bytes_); }
    ScratchBytes(const ScratchBytes&) = delete;
    ScratchBytes& operator=(const ScratchBytes&) = delete;
    unsigned char* Data() { return bytes_; }
    static constexpr std::size_t Size() { return sizeof bytes_; }

private:
    unsigned char bytes_[kMaxWrappedBytes + 16] = {};
};

} // namespace

bool BackupKeys::DerivePasswordKey(const BackupKeyBag& bag, std::string_view password, AesKey* key)
{
    if (password.size() > INT_MAX || bag.salt.size() > INT_MAX || bag.outerSalt.size() > INT_MAX ||
        bag.iterations == 0 || bag.iterations > BackupKeyBag::kMaxIterations ||
        bag.outerIterations > BackupKeyBag::kMaxIterations)
        return false;
    const char* text = password.empty() ? "" : password.data();
    int textLength = static_cast<int>(password.size());
    // Newer systems stretch the password with SHA-256 first; its result is
    // then the password of the SHA-1 step.
    AesKey stretched;
    if (bag.HasOuterStep()) {
        if (PKCS5_PBKDF2_HMAC(text, textLength, bag.outerSalt.data(), static_cast<int>(bag.outerSalt.size()),
                              static_cast<int>(bag.outerIterations), EVP_sha256(), AesKey::kSize,
                              stretched.Data()) != 1)
            return false;
        text = reinterpret_cast<const char*>(stretched.Data());
        textLength = AesKey::kSize;
    }
    return PKCS5_PBKDF2_HMAC(text, textLength, bag.salt.data(), static_cast<int>(bag.salt.size()),
                             static_cast<int>(bag.iterations), EVP_sha1(), AesKey::kSize, key->Data()) == 1;
}

bool BackupKeys::Unwrap(const AesKey& kek, const unsigned char* wrapped, std::size_t size, unsigned char* out)
{
    if (!wrapped || !out || size < 24 || size > kMaxWrappedBytes || size % 8 != 0)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context)
        return false;
    EVP_CIPHER_CTX_set_flags(context.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
    // OpenSSL may be told that its output holds a block more than the input;
    // it writes size - 8 bytes, into scratch space that is wiped.
    ScratchBytes plain;
    int length = 0;
    int tail = 0;
    const bool unwrapped = EVP_DecryptInit_ex(context.get(), EVP_aes_256_wrap(), nullptr, kek.Data(), nullptr) ==
                               1 &&
                           EVP_DecryptUpdate(context.get(), plain.Data(), &length, wrapped,
                                             static_cast<int>(size)) == 1 &&
                           length == static_cast<int>(size - 8) &&
                           EVP_DecryptFinal_ex(context.get(), plain.Data() + length, &tail) == 1 && tail == 0;
    if (unwrapped)
        std::copy(plain.Data(), plain.Data() + size - 8, out);
    else
        OPENSSL_cleanse(out, size - 8);
    return unwrapped;
}

BackupKeys::UnlockResult BackupKeys::Unlock(const BackupKeyBag& bag, std::string_view password)
{
    UnlockResult result;
    AesKey passwordKey;
    if (!DerivePasswordKey(bag, password, &passwordKey)) {
        result.problem = "the password's key could not be derived";
        return result;
    }
    std::unique_ptr<BackupKeys> keys(new BackupKeys);
    std::size_t tried = 0;
    for (const BackupClassKey& classKey : bag.classKeys) {
        // A key wrapped with the device's own key as well opens only on the
        // device; one of another size is no AES-256 key.
        if ((classKey.wrap & BackupKeyBag::kWrappedByPassword) == 0 ||
            (classKey.wrap & BackupKeyBag::kWrappedByDevice) != 0 ||
            classKey.wrappedKey.size() != kWrappedAesKeyBytes)
            continue;
        ++tried;
        AesKey unwrapped;
        if (Unwrap(passwordKey, classKey.wrappedKey.data(), classKey.wrappedKey.size(), unwrapped.Data()))
            keys->classKeys_.emplace(classKey.protectionClass, unwrapped);
    }
    if (tried == 0) {
        result.problem = "no class key of the keybag is wrapped with the password";
        return result;
    }
    // A wrong password unwraps nothing (each unwrap has a 64-bit check).
    // Keys that fail beside others that open are damaged: the files of
    // their classes will not open, the rest will.
    if (keys->classKeys_.empty()) {
        result.status = Status::WrongPassword;
        result.problem = "wrong password";
        return result;
    }
    result.status = Status::Unlocked;
    result.keys = std::move(keys);
    return result;
}

bool BackupKeys::UnwrapFileKey(const unsigned char* data, std::size_t size, AesKey* key,
                               std::string* problem) const
{
    if (!data || size != 4 + kWrappedAesKeyBytes) {
        if (problem)
            *problem = "a wrapped file key of " + std::to_string(size) + " bytes";
        return false;
    }
    const std::uint32_t protectionClass = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                          std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
    const auto classKey = classKeys_.find(protectionClass);
    if (classKey == classKeys_.end()) {
        if (problem)
            *problem = "no key for protection class " + std::to_string(protectionClass);
        return false;
    }
    if (!Unwrap(classKey->second, data + 4, kWrappedAesKeyBytes, key->Data())) {
        if (problem)
            *problem = "the file's key does not unwrap with its class key";
        return false;
    }
    return true;
}

} // namespace devicekit
