// Decrypting a backup's files: whole buffers and streams of every length
// around the block size, cut to their size or unpadded, and the ways a
// ciphertext can be wrong.

#include "backup/backup_decryptor.h"
#include "keybag_builder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

using namespace devicekit;
using namespace keybag_test;

namespace {

// The key every case uses unless it names another; the wrong-key case uses Bytes(32, 78).
const std::string kKey = Bytes(32, 77);

// Copies bytes.size() bytes into the key, so callers pass 32-byte strings as all cases here do.
AesKey Key(const std::string& bytes = kKey)
{
    AesKey key;
    std::copy(bytes.begin(), bytes.end(), key.Data());
    return key;
}

const unsigned char* Data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// An anonymous file holding bytes, read from its start.
int MemoryFile(const std::string& bytes)
{
    // The write must be rewound, otherwise the decryptor would start reading at the end. A failure
    // is recorded against the test, but the descriptor is still returned.
    const int fd = memfd_create("backup-file", 0);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        ADD_FAILURE() << "memfd";
    return fd;
}

// The decryptor leaves the output offset at its end, so this seeks back to the start and reads
// until read returns zero or an error.
std::string ContentOf(int fd)
{
    std::string bytes;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
}

} // namespace

// 15, 16 and 17 sit around the 16-byte block; the two lengths past a mebibyte cross the piece
// boundaries. Each length is run with its exact size and without one, where the padding alone
// decides the length.
TEST(BackupDecryptor, EveryLengthComesBackWithOrWithoutItsSize)
{
    // Around the block size, and across the pieces handed to OpenSSL.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u, (1u << 20) + 3, (2u << 20) + 16}) {
        SCOPED_TRACE(length);
        const std::string plain = Bytes(length, static_cast<std::uint32_t>(length));
        const std::string encrypted = EncryptFile(kKey, plain);
        for (const std::optional<std::uint64_t> size :
             {std::optional<std::uint64_t>(length), std::optional<std::uint64_t>()}) {
            // Starting from "stale" shows that a successful decryption replaces the output rather
            // than appending to it.
            std::string out = "stale";
            std::string problem;
            EXPECT_TRUE(
                BackupDecryptor::DecryptBuffer(Key(), Data(encrypted), encrypted.size(), size, &out, &problem))
                << problem;
            EXPECT_TRUE(out == plain);

            const int input = MemoryFile(encrypted);
            const int output = memfd_create("plain", 0);
            EXPECT_TRUE(BackupDecryptor::DecryptFile(Key(), input, output, size, &problem)) << problem;
            EXPECT_TRUE(ContentOf(output) == plain);
            close(input);
            close(output);
        }
    }
}

TEST(BackupDecryptor, StreamedInAnyPiecesTheSinkSeesThePlaintextInOrder)
{
    // 1000 bytes are cut to 990 by the size, so the sink must see only the first 990 bytes even
    // though whole blocks were decrypted.
    const std::string plain = Bytes(1000, 5);
    const std::string encrypted = EncryptFile(kKey, plain);
    for (std::size_t piece : {1u, 7u, 16u, 17u, 999u}) {
        SCOPED_TRACE(piece);
        std::string out;
        BackupDecryptor decryptor(Key(), 990, [&out](const unsigned char* data, std::size_t size) {
            out.append(reinterpret_cast<const char*>(data), size);
            return true;
        });
        for (std::size_t at = 0; at < encrypted.size(); at += piece)
            ASSERT_TRUE(decryptor.Write(Data(encrypted) + at, std::min(piece, encrypted.size() - at)));
        // The file's size from its record cuts what the cipher gave.
        EXPECT_TRUE(decryptor.Finish()) << decryptor.Problem();
        EXPECT_EQ(out, plain.substr(0, 990));
        // A Write after Finish is refused.
        EXPECT_FALSE(decryptor.Write(Data(encrypted), 16));
    }
}

TEST(BackupDecryptor, DamagedCiphertextsAreRefused)
{
    const std::string plain = Bytes(100, 6);
    const std::string encrypted = EncryptFile(kKey, plain); // 112 bytes
    // The last block decrypts to what is given here: the encryption's own
    // padding block is dropped.
    const auto endingIn = [&plain](const std::string& tail) {
        std::string bytes = EncryptFile(kKey, plain + tail);
        bytes.resize(bytes.size() - 16);
        return bytes;
    };
    // Eleven bytes plus one chosen final byte make the 12-byte tail: a final 0 or 17 is outside 1
    // to 16, and the "disagrees" tail ends in 5 while the four bytes before it are not all 5.
    const std::string tail = Bytes(11, 9);

    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::uint64_t> size;
        std::string key;
        const char* reason;
    } cases[] = {
        {"a part block at the end", encrypted.substr(0, 105), std::nullopt, kKey, "whole number"},
        {"a part block with a size", encrypted.substr(0, 105), 100, kKey, "whole number"},
        {"shorter than its size", encrypted.substr(0, 96), 100, kKey, "shorter than its size"},
        {"a size beyond the file", encrypted, 113, kKey, "shorter than its size"},
        {"a size of 2^64 - 1", encrypted, UINT64_MAX, kKey, "shorter than its size"},
        {"nothing without a size", "", std::nullopt, kKey, "empty"},
        {"cut by a block without a size", encrypted.substr(0, 96), std::nullopt, kKey, "padding"},
        {"padding that disagrees", endingIn(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x05", 12)),
         std::nullopt, kKey, "padding"},
        {"padding of 0", endingIn(tail + std::string(1, '\0')), std::nullopt, kKey, "padding"},
        {"padding of 17", endingIn(tail + "\x11"), std::nullopt, kKey, "padding"},
        {"the wrong key", encrypted, std::nullopt, Bytes(32, 78), "padding"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // On failure the output must be emptied, not left as "stale"; the reason is matched as a
        // substring of the problem text.
        std::string out = "stale";
        std::string problem;
        EXPECT_FALSE(BackupDecryptor::DecryptBuffer(Key(test.key), Data(test.bytes), test.bytes.size(), test.size,
                                                    &out, &problem));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(problem.find(test.reason), std::string::npos) << problem;

        const int input = MemoryFile(test.bytes);
        const int output = memfd_create("plain", 0);
        // Cleared so a message left by DecryptBuffer cannot satisfy the DecryptFile check.
        problem.clear();
        EXPECT_FALSE(BackupDecryptor::DecryptFile(Key(test.key), input, output, test.size, &problem));
        EXPECT_NE(problem.find(test.reason), std::string::npos) << problem;
        close(input);
        close(output);
    }
}

TEST(BackupDecryptor, AFailedWriteOrReadStopsTheDecryption)
{
    const std::string encrypted = EncryptFile(kKey, Bytes(5000, 8));
    int calls = 0;
    // The sink refuses its first piece, so calls staying at 1 shows that decryption stops at the
    // first refused write and Finish reports the same failure.
    BackupDecryptor decryptor(Key(), std::nullopt, [&calls](const unsigned char*, std::size_t) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(decryptor.Write(Data(encrypted), encrypted.size()));
    EXPECT_FALSE(decryptor.Finish());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(decryptor.Problem().find("could not be written"), std::string::npos);

    // Output closed for writing, input that cannot be read.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int input = MemoryFile(encrypted);
    std::string problem;
    // Writing to the read end of a pipe fails, and reading from the write end fails, so each
    // direction's error text is checked separately.
    EXPECT_FALSE(BackupDecryptor::DecryptFile(Key(), input, pipeEnds[0], std::nullopt, &problem));
    EXPECT_NE(problem.find("could not be written"), std::string::npos) << problem;
    EXPECT_FALSE(BackupDecryptor::DecryptFile(Key(), pipeEnds[1], input, std::nullopt, &problem));
    EXPECT_NE(problem.find("could not be read"), std::string::npos) << problem;
    close(input);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
