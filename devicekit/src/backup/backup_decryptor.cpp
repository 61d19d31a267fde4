/*
 * Streams AES-256-CBC ciphertext through an OpenSSL context with padding off. Write feeds pieces
 * to EVP_DecryptUpdate, Emit keeps the latest plaintext block back, and Forward passes everything
 * before it to the sink, clipped to the expected size. Finish checks that the input was whole
 * blocks, then either forwards the held block up to the expected size or checks and strips PKCS#7
 * padding. Any failure sets a sticky flag and keeps the first problem text, so every later call
 * returns false. DecryptBuffer and DecryptFile each wrap one decryptor around a string or a pair
 * of descriptors.
 */
#include "backup/backup_decryptor.h"

#include "file_descriptor.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace devicekit {

namespace {

constexpr std::size_t kBlock = 16;
// Input is handed to OpenSSL in pieces of at most this size (its lengths are int).
constexpr std::size_t kPiece = 1 << 20;

} // namespace

void BackupDecryptor::ContextDeleter::operator()(evp_cipher_ctx_st* context) const
{
    EVP_CIPHER_CTX_free(context);
}

BackupDecryptor::BackupDecryptor(const AesKey& key, std::optional<std::uint64_t> expectedSize, Sink sink)
    : context_(EVP_CIPHER_CTX_new()), expectedSize_(expectedSize), sink_(std::move(sink))
{
    // Padding is turned off below so that this class, not OpenSSL, decides how the last block is
    // treated.
    static const unsigned char zeroIv[kBlock] = {};
    // A failure here only marks the object failed. The first Write or Finish then returns false
    // with this problem.
    if (!context_ || EVP_DecryptInit_ex(context_.get(), EVP_aes_256_cbc(), nullptr, key.Data(), zeroIv) != 1 ||
        EVP_CIPHER_CTX_set_padding(context_.get(), 0) != 1)
        Fail("the cipher could not be set up");
}

BackupDecryptor::~BackupDecryptor()
{
    // The held block is plaintext, so it is wiped when the object goes.
    OPENSSL_cleanse(held_, sizeof held_);
}

bool BackupDecryptor::Fail(const std::string& problem)
{
    // Only the first problem is kept. A later one, such as a call made after a failure, does not
    // overwrite it.
    if (!failed_)
        problem_ = problem;
    failed_ = true;
    return false;
}

bool BackupDecryptor::Write(const unsigned char* data, std::size_t size)
{
    if (failed_ || finished_)
        return Fail(problem_.empty() ? "the decryption is already finished" : problem_);
    while (size > 0) {
        const std::size_t piece = size < kPiece ? size : kPiece;
        // With padding off, OpenSSL may release a part block it buffered on the previous call, so
        // the output can exceed this piece by up to one block.
        if (plain_.size() < piece + kBlock)
            plain_.resize(piece + kBlock);
        int length = 0;
        if (EVP_DecryptUpdate(context_.get(), plain_.data(), &length, data, static_cast<int>(piece)) != 1)
            return Fail("the cipher failed");
        // length is a whole number of blocks. It can be zero while OpenSSL still holds a part
        // block.
        if (!Emit(plain_.data(), static_cast<std::size_t>(length)))
            return false;
        data += piece;
        size -= piece;
    }
    return true;
}

// Takes whole blocks of plaintext and passes on all but the last one.
bool BackupDecryptor::Emit(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return true;
    plainBytes_ += size;
    // The block held from the previous call is now known not to be the last, so it goes out first.
    if (heldBytes_ > 0 && !Forward(held_, heldBytes_))
        return false;
    // size is a nonzero multiple of 16 here, so at least one block remains to hold back.
    if (!Forward(data, size - kBlock))
        return false;
    std::memcpy(held_, data + size - kBlock, kBlock);
    heldBytes_ = kBlock;
    return true;
}

// Passes plaintext to the sink, none of it beyond the expected size.
bool BackupDecryptor::Forward(const unsigned char* data, std::size_t size)
{
    if (expectedSize_) {
        // Example: an expected size of 20 with 16 bytes already forwarded leaves room for 4. Once
        // forwarded reaches the size, room is 0 and further bytes are dropped without error.
        const std::uint64_t room = *expectedSize_ > forwarded_ ? *expectedSize_ - forwarded_ : 0;
        if (size > room)
            size = static_cast<std::size_t>(room);
    }
    if (size == 0)
        return true;
    if (!sink_(data, size))
        return Fail("the plaintext could not be written");
    forwarded_ += size;
    return true;
}

bool BackupDecryptor::Finish()
{
    if (failed_ || finished_)
        return Fail(problem_.empty() ? "the decryption is already finished" : problem_);
    // This is set before the checks, so a second Finish fails even when this one succeeds.
    finished_ = true;
    unsigned char rest[kBlock];
    int length = 0;
    // Without padding, OpenSSL fails only on a part block left over.
    if (EVP_DecryptFinal_ex(context_.get(), rest, &length) != 1 || length != 0)
        return Fail("the encrypted file is not a whole number of 16-byte blocks");
    // With a size, the padding is not inspected; the held block is simply cut at the size.
    // Example: 32 plaintext bytes with size 20 send 16 bytes in Emit and 4 here.
    if (expectedSize_) {
        if (plainBytes_ < *expectedSize_)
            return Fail("the encrypted file is shorter than its size (" + std::to_string(plainBytes_) + " of " +
                        std::to_string(*expectedSize_) + " bytes)");
        return Forward(held_, heldBytes_);
    }
    // No size: the last block ends in PKCS#7 padding of 1 to 16 bytes, each
    // holding the padding's length. Anything else is damage or the wrong key.
    if (heldBytes_ != kBlock)
        return Fail("the encrypted file is empty");
    // Example: a last byte of 5 needs all of the last five bytes to be 5, and then 11 bytes go to
    // the sink.
    const unsigned char padding = held_[kBlock - 1];
    bool sound = padding >= 1 && padding <= kBlock;
    // When the length byte is out of range, the loop starts at the end and runs no times, so sound
    // stays false.
    for (std::size_t i = kBlock - (sound ? padding : 0); sound && i < kBlock; ++i)
        sound = held_[i] == padding;
    if (!sound)
        return Fail("the decrypted file has no valid padding (the wrong key?)");
    return Forward(held_, kBlock - padding);
}

bool BackupDecryptor::DecryptBuffer(const AesKey& key, const unsigned char* data, std::size_t size,
                                    std::optional<std::uint64_t> expectedSize, std::string* plain,
                                    std::string* problem)
{
    plain->clear();
    if (!data && size != 0)
        return false;
    // The reservation is made only when the size is no more than the input's, so a large recorded
    // size cannot force a large allocation.
    if (expectedSize && *expectedSize <= size)
        plain->reserve(static_cast<std::size_t>(*expectedSize));
    BackupDecryptor decryptor(key, expectedSize, [plain](const unsigned char* bytes, std::size_t count) {
        plain->append(reinterpret_cast<const char*>(bytes), count);
        return true;
    });
    // Empty input skips Write. Finish then succeeds only with an expected size of 0; otherwise it
    // reports an empty file.
    const bool decrypted = (size == 0 || decryptor.Write(data, size)) && decryptor.Finish();
    if (!decrypted) {
        // A partly decrypted result is discarded rather than returned.
        plain->clear();
        if (problem)
            *problem = decryptor.Problem();
    }
    return decrypted;
}

bool BackupDecryptor::DecryptFile(const AesKey& key, int input, int output,
                                  std::optional<std::uint64_t> expectedSize, std::string* problem)
{
    BackupDecryptor decryptor(key, expectedSize, [output](const unsigned char* bytes, std::size_t count) {
        return FileDescriptor::WriteAll(output, bytes, count);
    });
    std::vector<unsigned char> buffer(kPiece);
    for (;;) {
        const ssize_t got = read(input, buffer.data(), buffer.size());
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (problem)
                *problem = std::string("the encrypted file could not be read: ") + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        // The decryptor's problem covers both cipher errors and a failed write to output.
        if (!decryptor.Write(buffer.data(), static_cast<std::size_t>(got))) {
            if (problem)
                *problem = decryptor.Problem();
            return false;
        }
    }
    // Finish runs only after the end of input, since only then is the held block known to be the
    // last.
    if (!decryptor.Finish()) {
        if (problem)
            *problem = decryptor.Problem();
        return false;
    }
    return true;
}

} // namespace devicekit
