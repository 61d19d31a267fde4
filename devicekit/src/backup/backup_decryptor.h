#ifndef DEVICEKIT_BACKUP_BACKUP_DECRYPTOR_H
#define DEVICEKIT_BACKUP_BACKUP_DECRYPTOR_H
// Decrypts one file of an encrypted backup (Manifest.db, or a file with the
// key from its record): AES-256-CBC with a zero IV over the whole file. The
// plaintext is cut to the file's Size from its record; without a size, the
// PKCS#7 padding of the last block is checked and removed.
//
// The decryptor streams: bytes go in as they are read and the plaintext goes
// to a sink as soon as it is known, so a large file never sits in memory.
// The last block is held back until Finish, which is where a short file, a
// length that is not whole blocks, or bad padding (usually the wrong key)
// shows. A failed decryption may already have written part of the file: the
// caller writes under a temporary name and drops it on failure.

#include "backup/aes_key.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct evp_cipher_ctx_st;

namespace devicekit {

class BackupDecryptor {
public:
    // Receives plaintext in order; false stops the decryption.
    using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;

    // expectedSize is the file's Size from its record, when there is one. The
    // key is copied into OpenSSL's context, which wipes it when freed.
    BackupDecryptor(const AesKey& key, std::optional<std::uint64_t> expectedSize, Sink sink);
    ~BackupDecryptor();
    BackupDecryptor(const BackupDecryptor&) = delete;
    BackupDecryptor& operator=(const BackupDecryptor&) = delete;

    // False once anything has failed; Problem() says what.
    bool Write(const unsigned char* data, std::size_t size);
    bool Finish();
    const std::string& Problem() const { return problem_; }

    // A whole buffer into plain (replaced).
    static bool DecryptBuffer(const AesKey& key, const unsigned char* data, std::size_t size,
                              std::optional<std::uint64_t> expectedSize, std::string* plain,
                              std::string* problem = nullptr);
    // Everything readable from input to output, in pieces.
    static bool DecryptFile(const AesKey& key, int input, int output, std::optional<std::uint64_t> expectedSize,
                            std::string* problem = nullptr);

private:
    bool Fail(const std::string& problem);
    bool Emit(const unsigned char* data, std::size_t size);
    bool Forward(const unsigned char* data, std::size_t size);

    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    std::unique_ptr<evp_cipher_ctx_st, ContextDeleter> context_;
    std::optional<std::uint64_t> expectedSize_;
    Sink sink_;
    std::vector<unsigned char> plain_; // OpenSSL's output for one piece
    unsigned char held_[16] = {};      // the last plaintext block so far
    std::size_t heldBytes_ = 0;
    std::uint64_t plainBytes_ = 0; // plaintext decrypted, held block included
    std::uint64_t forwarded_ = 0;  // plaintext given to the sink
    bool failed_ = false;
    bool finished_ = false;
    std::string problem_;
};

} // namespace devicekit

#endif
