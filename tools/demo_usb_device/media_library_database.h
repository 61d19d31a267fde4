#ifndef DEMO_USB_DEVICE_MEDIA_LIBRARY_DATABASE_H
#define DEMO_USB_DEVICE_MEDIA_LIBRARY_DATABASE_H
// The device's music library, iTunes_Control/iTunes/MediaLibrary.sqlitedb:
// items with their kinds and files, the album, artist, genre and folder
// tables they point into, and the playlists. Keys are large numbers as on a
// phone, drawn from a seeded generator so every run writes the same file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// media_type values of the device's library.
namespace MediaType {
constexpr int kSong = 8;
constexpr int kPodcast = 4;
constexpr int kAudiobook = 2;
constexpr int kFilm = 2048;
constexpr int kMusicVideo = 1024;
constexpr int kTvShow = 512;
constexpr int kRingtone = 16384;
} // namespace MediaType

struct LibraryItem {
    int mediaType = MediaType::kSong;
    std::string title, album, albumArtist, artist, genre;
    std::int64_t trackNumber = 0, discNumber = 1;
    std::int64_t totalTimeMs = 0, year = 0, fileSize = 0;
    std::string folder;   // base_location.path, "iTunes_Control/Music/F00"
    std::string location; // the file's name in that folder, "ABCD.mp3"
};

struct LibraryContainer {
    std::string name;
    int distinguishedKind = 0; // 0 for the user's own playlists
    bool hidden = false;
    std::vector<std::size_t> items; // indexes into MediaLibrary::items, in playlist order
};

struct MediaLibrary {
    std::vector<LibraryItem> items;
    std::vector<LibraryContainer> containers;
    // Statements run after the rows, for rows no phone writes (values of the
    // wrong type, keys that point nowhere).
    std::string extraSql;
};

class MediaLibraryDatabase {
public:
    // The last newestInLog items (with their playlist entries) go only into
    // the write-ahead log, which stays beside the database with its index.
    static void Write(const std::string& path, const MediaLibrary& library, std::size_t newestInLog = 0);
};

#endif
