// Runs the fuzz targets of a backup's record decoders over their seeds and
// over every input that once failed, without libFuzzer: the normal suite
// (and its sanitizer stage) keeps them fixed. Their checks abort on a
// violation.

#include "../fuzz_corpus.h"
#include "backup/mb_file.h"
#include "backup/note_text.h"
#include "backup/typedstream_text.h"
#include "backup_fuzz_checks.h"
#include "usb/media_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

TEST(BackupFuzzCorpus, EveryKeptInputRunsCleanly)
{
    const struct {
        const char* corpus;
        int (*check)(const std::uint8_t*, std::size_t);
    } targets[] = {
        {"typedstream_text", devicekit::fuzz::CheckTypedStreamText},
        {"note_text", devicekit::fuzz::CheckNoteText},
        {"mb_file", devicekit::fuzz::CheckMbFile},
        {"backup_database", devicekit::fuzz::CheckBackupDatabase},
    };
    for (const auto& target : targets) {
        EXPECT_FALSE(KeptFuzzInputs(target.corpus, "seeds").empty()) << target.corpus;
        // A target's regressions folder exists once it has found something.
        for (const char* kind : {"seeds", "regressions"}) {
            for (const std::string& file : KeptFuzzInputs(target.corpus, kind)) {
                SCOPED_TRACE(file);
                const std::string bytes = ReadFuzzInput(file);
                EXPECT_EQ(target.check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            }
        }
    }
}

// The seeds were written by other encoders (Python's plistlib and gzip), so
// they also check the decoders against writers other than the tests' own.
TEST(BackupFuzzCorpus, SeedsDecode)
{
    const auto bytes = [](const std::string& name) {
        return ReadFuzzInput(std::string(HANDOVER_SOURCE_DIR) + "/devicekit/fuzz/corpus/" + name);
    };
    const auto data = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };

    const std::string message = bytes("typedstream_text/seeds/sixteen-bit.bin");
    const std::optional<std::string> text = devicekit::TypedStreamText::Read(data(message), message.size());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 20 * 13 + 4 + 1 + 3);

    const std::string note = bytes("note_text/seeds/shopping.gz");
    EXPECT_EQ(devicekit::NoteText::Read(data(note), note.size()),
              std::optional<std::string>("Shopping\nmilk\neggs"));

    for (const char* name : {"mb_file/seeds/encrypted.bplist", "mb_file/seeds/plain-key.bplist"}) {
        SCOPED_TRACE(name);
        const std::string record = bytes(name);
        const std::optional<devicekit::MbFile> file = devicekit::MbFileReader::Read(data(record), record.size());
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->size, 1234567u);
        EXPECT_EQ(file->mode, 0100644u);
        EXPECT_EQ(file->lastModified, 1700000000);
        EXPECT_EQ(file->birth, 1600000000);
        EXPECT_EQ(file->protectionClass, 3u);
        EXPECT_EQ(file->encryptionKey, std::string("\x03\x00\x00\x00", 4) + std::string(40, '\x5a'));
    }

    // Python's sqlite3 wrote the media library: its song, film and ringtone
    // are listed, the song whose file climbs out is not, and the one user
    // playlist holds the two items it names that are listed.
    const devicekit::MediaLibraryLists media = devicekit::MediaLibrary::Read(
        std::string(HANDOVER_SOURCE_DIR) + "/devicekit/fuzz/corpus/backup_database/seeds/media-library.sqlite");
    const auto items = [](const devicekit::PlistPtr& list) {
        plist_t node = static_cast<plist_t>(list.get());
        return node ? plist_array_get_size(plist_dict_get_item(node, "item")) : 0u;
    };
    EXPECT_EQ(items(media.music), 1u);
    EXPECT_EQ(items(media.movies), 1u);
    EXPECT_EQ(items(media.ringtones), 1u);
    ASSERT_NE(media.playlists, nullptr);
    plist_t playlists = static_cast<plist_t>(media.playlists.get());
    ASSERT_EQ(plist_array_get_size(playlists), 1u);
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(plist_array_get_item(playlists, 0), "item")), 2u);
}
