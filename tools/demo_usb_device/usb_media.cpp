/*
 * Fills a device's AFC tree with media files and the databases that describe them. WriteLibrary
 * uses LibraryBuilder to write each file through MediaWriter and record it as a LibraryItem with
 * its measured size. It then hands the collected MediaLibrary to MediaLibraryDatabase::Write.
 * Songs come from the kAlbums catalogue, five per album, chosen by LibraryOptions. WriteBooks
 * writes EPUB and PDF books with a Books.plist listing them, and WriteRecordings writes two memo
 * files and their database. Each function returns device.Ok(), which also reflects failures from
 * earlier writes to the same device.
 */
#include "usb_media.h"

#include "demo_backup/backup_content.h"
#include "demo_device/demo_media.h"
#include "demo_device/media_writer.h"

#include <plist/plist.h>

#include <cstdio>
#include <memory>

namespace {

struct Song {
    const char* title;
    unsigned seconds;
};

// Song number n is kAlbums[n / 5].songs[n % 5]; song 7, for example, is the third song of the
// second album.
struct Album {
    const char* album;
    const char* artist;
    const char* genre;
    int year;
    Song songs[5];
};

const Album kAlbums[] = {
    {"Northern Lights",
     "The Corvane Band",
     "Rock",
     2021,
     {{"Northern Lights", 201},
      {"Harbour Wall", 245},
      {"Cold Engines", 188},
      {"Signal Fire", 312},
      {"Lantern Road", 227}}},
    {"Blue Hours",
     "Mira Sol Quartet",
     "Jazz",
     2019,
     {{"Blue Hour", 384},
      {"Rain on Brass", 412},
      {"Slow Tram", 298},
      {"Half Past Four", 335},
      {"Brush Strokes", 367}}},
    {"夜明けの街",
     "ひかり",
     "J-Pop",
     2023,
     {{"夜明けの街", 244}, {"さくら通り", 231}, {"星のかけら", 259}, {"雨上がり", 218}, {"また明日", 276}}},
};

// The silent MP3 that stands for a song is a few seconds long; the long song
// is 3 MiB at 128 kbit/s.
double FileSeconds(std::size_t song)
{
    // 128 kbit/s is 16000 bytes per second, so the long song lasts 3 MiB / 16000 ≈ 196.6 s. Other
    // songs cycle through 4 to 10 s by song % 7; song 9 gets 6 s.
    return song == UsbMedia::kLongSong ? 3.0 * 1024 * 1024 / 16000 : 4.0 + song % 7;
}

class LibraryBuilder {
public:
    // Holds a reference, so the device must outlive the builder.
    explicit LibraryBuilder(const UsbDeviceWriter& device) : device_(device) {}

    // Adds the item with its file at number's place; returns its index.
    std::size_t Add(LibraryItem item, unsigned number, const char* extension, bool written)
    {
        // The file is written while the call's arguments are evaluated, before this body runs, so
        // the size measured below is of the finished file. A failed write records size 0 and marks
        // the device failed.
        if (item.folder.empty())
            item.folder = UsbMedia::MediaFolder(number);
        item.location = UsbMedia::MediaName(number, extension);
        const std::string path = "/" + item.folder + "/" + item.location;
        device_.Check(written);
        item.fileSize = static_cast<std::int64_t>(device_.FileSize(path));
        library.items.push_back(item);
        return library.items.size() - 1;
    }
    // Must build the same path Add stores in folder and location, so each file lands where its
    // item points.
    std::string LocalPath(const LibraryItem& item, unsigned number, const char* extension) const
    {
        const std::string folder = item.folder.empty() ? UsbMedia::MediaFolder(number) : item.folder;
        return device_.LocalPath("/" + folder + "/" + UsbMedia::MediaName(number, extension));
    }

    MediaLibrary library;

private:
    const UsbDeviceWriter& device_;
};

LibraryItem Item(int mediaType, const char* title, const char* artist, const char* album, const char* genre,
                 std::int64_t timeMs, std::int64_t year)
{
    LibraryItem item;
    item.mediaType = mediaType;
    item.title = title;
    item.artist = artist;
    item.albumArtist = artist;
    item.album = album;
    item.genre = genre;
    item.totalTimeMs = timeMs;
    item.year = year;
    return item;
}

void AddOtherKinds(LibraryBuilder& builder)
{
    const struct {
        int type;
        const char* title;
        const char* artist;
        const char* album;
        const char* genre;
        std::int64_t ms;
        int year;
        const char* extension;
        std::uint64_t bytes;
    } videos[] = {
        {MediaType::kFilm, "The Long Harbour", "Ada Lindqvist", "", "Drama", 7412000, 2022, ".m4v", 512 * 1024},
        {MediaType::kFilm, "Paper Planets", "Studio Kite", "", "Animation", 5530000, 2020, ".m4v", 448 * 1024},
        {MediaType::kMusicVideo, "Signal Fire (Live)", "The Corvane Band", "Northern Lights", "Rock", 318000, 2022,
         ".m4v", 256 * 1024},
        {MediaType::kTvShow, "S1E1 Pilot", "Harbor Town", "Harbor Town, Season 1", "Comedy", 1320000, 2023, ".m4v",
         300 * 1024},
        {MediaType::kAudiobook, "The Time Machine", "H. G. Wells", "The Time Machine (Unabridged)", "Audiobook",
         12660000, 1895, ".m4b", 400 * 1024},
    };
    // Other kinds take numbers 100 onward: the videos 100 to 104, the podcasts 105 and 106, and
    // the ringtones 107 and 108. MediaFolder(100) is F00, because 100 % 50 is 0.
    unsigned number = 100;
    for (const auto& video : videos) {
        const LibraryItem item = Item(video.type, video.title, video.artist, video.album, video.genre, video.ms,
                                      video.year);
        // The audiobook gets an M4B brand; every other entry in this table gets M4V.
        const char* brand = video.type == MediaType::kAudiobook ? "M4B " : "M4V ";
        builder.Add(item, number, video.extension,
                    MediaWriter::Mpeg4(builder.LocalPath(item, number, video.extension), brand, video.bytes));
        ++number;
    }
    const char* episodes[] = {"#101 Why Batteries Age", "#102 The Open Web"};
    for (int i = 0; i < 2; ++i, ++number) {
        LibraryItem item = Item(MediaType::kPodcast, episodes[i], "Tech Talk Weekly", "Tech Talk Weekly",
                                "Technology", 2400000 + i * 183000, 2024);
        item.trackNumber = 101 + i;
        builder.Add(item, number, ".mp3",
                    MediaWriter::Mp3(builder.LocalPath(item, number, ".mp3"), 6, item.title, item.artist,
                                     item.album, item.genre));
    }
    const char* ringtones[] = {"Marimba Morning", "Old Phone"};
    for (int i = 0; i < 2; ++i, ++number) {
        // Empty artist and album give these items key 0 in the database. Their own folder replaces
        // the one MediaFolder would give, and their sizes are 40960 and 45056 bytes.
        LibraryItem item = Item(MediaType::kRingtone, ringtones[i], "", "", "Ringtone", 28000 + i * 1000, 2024);
        item.folder = "iTunes_Control/Ringtones";
        builder.Add(item, number, ".m4r",
                    MediaWriter::Mpeg4(builder.LocalPath(item, number, ".m4r"), "M4A ", 40 * 1024 + i * 4096));
    }
}

} // namespace

std::string UsbMedia::MediaFolder(unsigned number)
{
    char folder[32];
    // Spreads files over 50 folders F00 to F49; number 137 lands in F37.
    std::snprintf(folder, sizeof folder, "iTunes_Control/Music/F%02u", number % 50);
    return folder;
}

std::string UsbMedia::MediaName(unsigned number, const char* extension)
{
    return DemoMedia::MediaName(number, extension);
}

bool UsbMedia::WriteLibrary(const UsbDeviceWriter& device, const LibraryOptions& options)
{
    LibraryBuilder builder(device);
    if (options.otherKinds)
        AddOtherKinds(builder);
    // The songs come last, so that the newest of them are the ones in the log.
    std::vector<std::size_t> songIndexes(kCatalogueSongs, 0);
    // Writes songs firstSong to firstSong + songCount - 1, stopping at the catalogue's end.
    for (std::size_t song = options.firstSong;
         song < options.firstSong + options.songCount && song < kCatalogueSongs; ++song) {
        const Album& album = kAlbums[song / 5];
        LibraryItem item = Item(
            MediaType::kSong, album.songs[song % 5].title, album.artist, album.album, album.genre,
            album.songs[song % 5].seconds * 1000ll + static_cast<std::int64_t>(song * 37 % 1000), album.year);
        item.trackNumber = static_cast<std::int64_t>(song % 5 + 1);
        // The song number doubles as the file number, so song n's file is in F(n % 50).
        const unsigned number = static_cast<unsigned>(song);
        songIndexes[song] = builder.Add(item, number, ".mp3",
                                        MediaWriter::Mp3(builder.LocalPath(item, number, ".mp3"),
                                                         FileSeconds(song), item.title, item.artist, item.album,
                                                         item.genre));
    }
    if (options.playlists) {
        // Drops numbers outside the chosen range and keeps the given order as playlist order. For
        // Road Trip with songs 0 to 4 chosen, only 0 and 3 remain.
        auto songs = [&](std::initializer_list<std::size_t> numbers) {
            std::vector<std::size_t> indexes;
            for (std::size_t number : numbers)
                if (number >= options.firstSong && number < options.firstSong + options.songCount)
                    indexes.push_back(songIndexes[number]);
            return indexes;
        };
        // Fields in order: name, distinguishedKind, hidden, items; Purchased has kind 19, and
        // Genius Mix is hidden.
        builder.library.containers = {
            {"Road Trip", 0, false, songs({0, 3, 14, 10, 6})},
            {"Late Night Jazz", 0, false, songs({5, 6, 7, 8, 9})},
            // Neither of these is a playlist of the user's.
            {"Purchased", 19, false, songs({0, 1})},
            {"Genius Mix", 0, true, songs({2, 11})},
        };
    }
    // songsOnlyInLog becomes newestInLog, so that many of the last-added items stay in the
    // write-ahead log.
    MediaLibraryDatabase::Write(device.LocalPath("/iTunes_Control/iTunes/MediaLibrary.sqlitedb"), builder.library,
                                options.songsOnlyInLog);
    return device.Ok();
}

bool UsbMedia::WriteBooks(const UsbDeviceWriter& device)
{
    const std::string text =
        "Call me Ishmael. Some years ago, never mind how long precisely, having little or no money in my purse, "
        "I thought I would sail about a little and see the watery part of the world. ";
    const struct {
        EpubBook book;
        const char* file;
        const char* genre;
    } books[] = {
        {{"Moby-Dick; or, The Whale", "Herman Melville", "en", {text, text + text}}, "Moby Dick.epub", "Fiction"},
        {{"銀河鉄道の夜",
          "宮沢賢治",
          "ja",
          {"ではみなさんは、そういうふうに川だと云われたり、乳の流れたあとだと云われたりしていたこのぼんやりと白いものが"
           "ほんとうは何かご承知ですか。"}},
         "銀河鉄道の夜.epub",
         "Fiction"},
    };
    // Entries are appended as each book is written; Path is the file name relative to /Books.
    plist_t list = plist_new_array();
    auto entry = [&](const std::string& name, const std::string& artist, const std::string& path,
                     const char* genre, const char* kind) {
        plist_t book = plist_new_dict();
        plist_dict_set_item(book, "Name", plist_new_string(name.c_str()));
        plist_dict_set_item(book, "Artist", plist_new_string(artist.c_str()));
        plist_dict_set_item(book, "Path", plist_new_string(path.c_str()));
        // Genre is left out when null, as for the PDF.
        if (genre)
            plist_dict_set_item(book, "Genre", plist_new_string(genre));
        plist_dict_set_item(book, "Kind", plist_new_string(kind));
        plist_array_append_item(list, book);
    };
    for (const auto& book : books) {
        device.Check(MediaWriter::Epub(device.LocalPath(std::string("/Books/") + book.file), book.book));
        entry(book.book.title, book.book.author, book.file, book.genre, "epub");
    }
    device.Check(MediaWriter::Pdf(device.LocalPath("/Books/Owner's Manual.pdf"), "Owner's Manual", "Corvane"));
    entry("Owner's Manual", "Corvane", "Owner's Manual.pdf", nullptr, "pdf");

    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "Books", list);
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    // Freeing root also frees the list and its entries, which the dictionary owns.
    plist_free(root);
    std::unique_ptr<char, decltype(&free)> owner(xml, &free);
    // If conversion produced nothing, short-circuiting skips WriteFile and Check records the
    // failure.
    device.Check(xml && device.WriteFile("/Books/Books.plist", std::string(xml, length)));
    return device.Ok();
}

bool UsbMedia::WriteRecordings(const UsbDeviceWriter& device)
{
    // 2024-01-02 10:15 and 2024-02-15 18:30 UTC.
    const std::vector<RecordingRecord> memos = {
        {"/var/mobile/Media/Recordings/20240102 101500.m4a", "Lecture notes", 1704190500, 95.5},
        {"20240215 183000.m4a", "", 1708021800, 31.0},
    };
    // The memo files are written before the database that lists them, at 96 KiB and 32 KiB.
    device.Check(MediaWriter::Mpeg4(device.LocalPath("/Recordings/20240102 101500.m4a"), "M4A ", 96 * 1024));
    device.Check(MediaWriter::Mpeg4(device.LocalPath("/Recordings/20240215 183000.m4a"), "M4A ", 32 * 1024));
    ContentDatabases::WriteRecordings(device.LocalPath("/Recordings/Recordings.db"), memos);
    return device.Ok();
}
