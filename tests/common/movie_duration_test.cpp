// A film's running time and creation time from its movie header, on films
// ffmpeg made and on box structures written by the test: both header
// versions, 64-bit and open-ended box sizes, and sizes that lie.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "common/movie_duration.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

// Writes the low 32 bits of the value, most significant byte first: 0x12345678 gives 12 34 56 78;
// callers pass the halves of 64-bit values separately.
void Append32(Bytes& bytes, std::uint64_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

Bytes Box(const char* type, const Bytes& content)
{
    Bytes box;
    // The size counts the 8-byte header of size and type, so 1000 bytes of content give 1008.
    Append32(box, 8 + content.size());
    box.insert(box.end(), type, type + 4);
    box.insert(box.end(), content.begin(), content.end());
    return box;
}

// A movie header of the given version, time scale, duration and creation
// time (seconds since 1904; the modification time stays 0).
Bytes Mvhd(int version, std::uint32_t scale, std::uint64_t duration, std::uint64_t created = 0)
{
    // The version byte is followed by three flag bytes.
    Bytes content = {static_cast<unsigned char>(version), 0, 0, 0};
    // Version 1 stores the creation and modification times in 64 bits, version 0 in 32.
    if (version == 1)
        Append32(content, created >> 32);
    Append32(content, created & 0xFFFFFFFFu);
    content.insert(content.end(), version == 1 ? 8 : 4, 0);
    Append32(content, scale);
    if (version == 1)
        Append32(content, duration >> 32);
    Append32(content, duration & 0xFFFFFFFFu);
    // Zeros fill the fields after the duration so the box has the full header length.
    content.insert(content.end(), 80, 0);
    return Box("mvhd", content);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(ReadMovieDuration, ReadsTheMovieHeaderAndRefusesLyingSizes)
{
    const Bytes ftyp = Box("ftyp", {'q', 't', ' ', ' ', 0, 0, 0, 0});
    const Bytes mdat = Box("mdat", Bytes(1000, 0x55));
    // A size field of 1 means a 64-bit size follows the type: 0x110 = 272 covers the 16-byte
    // header and the 0x100 content bytes.
    Bytes wideMdat = {0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0, 0, 0, 0x01, 0x10};
    wideMdat.insert(wideMdat.end(), 0x100, 0);
    Bytes openEndedMoov = Box("moov", Mvhd(0, 600, 4200));
    // The moov box is under 256 bytes, so clearing its last size byte makes the size 0, which
    // means the box runs to the end of the file.
    openEndedMoov[3] = 0;
    Bytes lyingMdat = mdat;
    // Setting the top byte turns 1008 into 0x7F0003F0, far beyond the file's end.
    lyingMdat[0] = 0x7F;
    Bytes tinyBox = mdat;
    tinyBox[3] = 4;
    // Twelve bytes cannot hold the time scale and duration.
    const Bytes cutHeader = Box("mvhd", Bytes(12, 0));
    // Seconds are the duration over the time scale, rounded to the nearest: 4200 / 600 = 7, 65400
    // / 1000 = 65.4 gives 65, 1500 / 1000 = 1.5 gives 2, 30 / 10 = 3.
    const struct {
        const char* name;
        Bytes file;
        bool read;
        std::int64_t seconds;
    } cases[] = {
        {"version 0 after the frames", Concat({ftyp, mdat, Box("moov", Mvhd(0, 600, 4200))}), true, 7},
        {"version 1 before the frames", Concat({ftyp, Box("moov", Mvhd(1, 1000, 65'400)), mdat}), true, 65},
        {"rounded to the nearest second", Concat({ftyp, Box("moov", Mvhd(0, 1000, 1500))}), true, 2},
        {"64-bit box size", Concat({ftyp, wideMdat, Box("moov", Mvhd(0, 10, 30))}), true, 3},
        {"open-ended last box", Concat({ftyp, openEndedMoov}), true, 7},
        {"unknown duration", Concat({ftyp, Box("moov", Mvhd(0, 600, 0xFFFFFFFFu))}), false, 0},
        {"no time scale", Concat({ftyp, Box("moov", Mvhd(0, 0, 100))}), false, 0},
        {"absurdly long", Concat({ftyp, Box("moov", Mvhd(1, 1, 1ull << 60))}), false, 0},
        {"no movie header", Concat({ftyp, mdat, Box("moov", Box("trak", Bytes(8, 0)))}), false, 0},
        {"box past the end", Concat({ftyp, lyingMdat, Box("moov", Mvhd(0, 600, 4200))}), false, 0},
        {"box smaller than its header", Concat({ftyp, tinyBox, Box("moov", Mvhd(0, 600, 4200))}), false, 0},
        {"header cut short", Concat({ftyp, Box("moov", cutHeader)}), false, 0},
        {"not a film", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0},
    };
    const std::string folder = MakeTempFolder("movie-duration");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/film";
        WriteBytes(path, c.file);
        // Both readers take an open descriptor rather than a path.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::int64_t seconds = 0;
        EXPECT_EQ(ReadMovieDuration(fd, seconds), c.read);
        // A refused file's seconds are not checked.
        if (c.read) {
            EXPECT_EQ(seconds, c.seconds);
        }
        close(fd);
    }
}

TEST(ReadMovieHeader, GivesTheCreationTimeInSecondsSince1970)
{
    const Bytes ftyp = Box("ftyp", {'q', 't', ' ', ' ', 0, 0, 0, 0});
    // From 1904 to 1970 there are 66 years with 17 leap days: 24107 days of 86400 seconds.
    const std::uint64_t from1904 = 2'082'844'800; // seconds from 1904 to 1970
    const std::int64_t taken = 1'710'238'530;     // 2024-03-12 10:15:30 UTC
    const struct {
        const char* name;
        Bytes file;
        bool hasCreationTime;
        std::int64_t creationTime;
        std::int64_t duration;
    } cases[] = {
        {"version 0", Concat({ftyp, Box("moov", Mvhd(0, 600, 4200, from1904 + taken))}), true, taken, 7},
        {"version 1", Concat({ftyp, Box("moov", Mvhd(1, 600, 4200, from1904 + 1'924'992'000))}), true,
         1'924'992'000, 7},
        {"beside an unknown duration", Concat({ftyp, Box("moov", Mvhd(0, 600, 0xFFFFFFFFu, from1904 + taken))}),
         true, taken, -1},
        {"not set", Concat({ftyp, Box("moov", Mvhd(0, 600, 4200, 0))}), false, 0, 7},
        {"before 1970", Concat({ftyp, Box("moov", Mvhd(0, 600, 4200, 1000))}), false, 0, 7},
        {"after 2200", Concat({ftyp, Box("moov", Mvhd(1, 600, 4200, from1904 + (1ull << 40)))}), false, 0, 7},
    };
    const std::string folder = MakeTempFolder("movie-header");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/film";
        WriteBytes(path, c.file);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        MovieHeader header;
        // The header is read even when its creation time is refused or its duration unknown; an
        // unknown duration comes back as -1 and a refused creation time as 0.
        EXPECT_TRUE(ReadMovieHeader(fd, header));
        EXPECT_EQ(header.hasCreationTime, c.hasCreationTime);
        EXPECT_EQ(header.creationTime, c.creationTime);
        EXPECT_EQ(header.durationSeconds, c.duration);
        close(fd);
    }

    // As ffmpeg writes it: with a creation time given, and without one.
    for (const char* name : {"clip-dated.mov", "clip.mov"}) {
        SCOPED_TRACE(name);
        const int fd = open((kFixtures + name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        MovieHeader header;
        EXPECT_TRUE(ReadMovieHeader(fd, header));
        EXPECT_EQ(header.durationSeconds, 1);
        // Only the dated clip carries a creation time, and it is expected to be the same moment as
        // taken.
        EXPECT_EQ(header.hasCreationTime, name == std::string("clip-dated.mov"));
        EXPECT_EQ(header.creationTime, header.hasCreationTime ? taken : 0);
        close(fd);
    }
}
