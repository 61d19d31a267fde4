#ifndef DEMO_USB_DEVICE_LARGE_USB_DEVICE_H
#define DEMO_USB_DEVICE_LARGE_USB_DEVICE_H
// An emulated iPhone for the benchmarks: 50,000 songs and 20 playlists in
// MediaLibrary.sqlitedb, a 1 GiB film (a sparse file), and 20,000 camera-roll
// pictures with a Photos.sqlite row each. The songs' files and most pictures
// are hard links to a few small files; the 2,000 pictures in
// /DCIM/101APPLE are distinct 64 KiB files, for the export benchmark.

#include <cstdint>
#include <string>

class LargeUsbDevice {
public:
    static constexpr int kSongs = 50000;
    static constexpr int kPlaylists = 20;
    static constexpr int kPlaylistSongs = 500;
    static constexpr int kPictures = 20000;
    static constexpr int kBenchmarkPictures = 2000; // in 101APPLE, among kPictures
    static constexpr std::uint64_t kBenchmarkPictureBytes = 64 * 1024;
    static constexpr std::uint64_t kBigFilmBytes = 1ull << 30;
    static constexpr const char* kBigFilm = "/iTunes_Control/Music/F00/BIGF.m4v";
    static constexpr const char* kUdid = "00008120-000C0FFEE0BE7A11";

    static bool Write(const std::string& folder);
};

#endif
