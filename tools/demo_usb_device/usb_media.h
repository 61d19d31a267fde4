#ifndef DEMO_USB_DEVICE_USB_MEDIA_H
#define DEMO_USB_DEVICE_USB_MEDIA_H
// The media of the emulated devices: the music library (songs of three
// albums, films, a music video, a TV episode, podcasts, an audiobook,
// ringtones and playlists) with its files under /iTunes_Control, the books
// under /Books and the voice memos under /Recordings.

#include "media_library_database.h"
#include "usb_device_writer.h"

#include <cstddef>

struct LibraryOptions {
    std::size_t firstSong = 0; // a range of the fifteen songs of the catalogue
    std::size_t songCount = 15;
    bool otherKinds = false;        // films, music video, TV, podcasts, audiobook, ringtones
    bool playlists = false;         // two playlists, a hidden list and a distinguished one
    std::size_t songsOnlyInLog = 0; // the newest songs, only in the write-ahead log
};

class UsbMedia {
public:
    static constexpr std::size_t kCatalogueSongs = 15;
    // The song of the catalogue that is 3 MiB long, so that copying it takes
    // a while.
    static constexpr std::size_t kLongSong = 0;

    // Writes each item's file and MediaLibrary.sqlitedb.
    static bool WriteLibrary(const UsbDeviceWriter& device, const LibraryOptions& options);
    // Two EPUBs and a PDF with Books.plist.
    static bool WriteBooks(const UsbDeviceWriter& device);
    // Two memos with Recordings.db: one path as older systems keep it (the
    // whole path on the device), one as a bare name.
    static bool WriteRecordings(const UsbDeviceWriter& device);

    // The folder (base_location.path) and the name of numbered media file.
    static std::string MediaFolder(unsigned number);
    static std::string MediaName(unsigned number, const char* extension);
};

#endif
