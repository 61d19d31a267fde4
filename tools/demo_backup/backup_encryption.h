#ifndef DEMO_BACKUP_BACKUP_ENCRYPTION_H
#define DEMO_BACKUP_BACKUP_ENCRYPTION_H
// What an encrypted backup needs, made with OpenSSL: the keybag whose class
// keys are wrapped with the password's key (PBKDF2-HMAC-SHA256 over DPSL and
// DPIC, then PBKDF2-HMAC-SHA1 over SALT and ITER, AES key wrap), a wrapped
// file key (4-byte little-endian class, then the key wrapped with that class
// key) and AES-256-CBC with a zero IV and PKCS#7 padding for each file.
//
// Salts and keys are not random: they come from a label through SHA-256, so
// the generator writes the same bytes on every run. That is fine for demo
// data and never for a real backup.

#include <cstdint>
#include <map>
#include <string>

class BackupEncryption {
public:
    BackupEncryption(const std::string& password, std::uint32_t outerIterations, std::uint32_t iterations);

    // Manifest.plist's BackupKeyBag.
    const std::string& KeyBag() const { return keyBag_; }
    // ManifestKey, or a file's EncryptionKey: the class and the wrapped key.
    std::string WrapFileKey(std::uint32_t protectionClass, const std::string& fileKey) const;
    // A new file key, different for every label.
    static std::string FileKey(const std::string& label) { return Bytes("file key " + label, 32); }

    static std::string Encrypt(const std::string& key, const std::string& plain);
    // count bytes that depend on label alone.
    static std::string Bytes(const std::string& label, std::size_t count);

private:
    std::map<std::uint32_t, std::string> classKeys_;
    std::string keyBag_;
};

#endif
