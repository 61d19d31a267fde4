#pragma once
// When an exported picture or film was taken, for the modification time of
// its file: a folder of exports then sorts by it, as the phone did.
//
// The device's list gives the date first (a phone's and a backup's come from
// the photo library, Photos.sqlite's ZDATECREATED); without one, the file
// itself says: a JPEG's or HEIC's Exif DateTimeOriginal, else a film's
// movie header. A time without a zone (the list's text, an Exif date
// without OffsetTimeOriginal) was the phone's local time and is read as
// this computer's local time.

#include <cstdint>
#include <optional>
#include <string>

#include <wx/string.h>

struct ExifTakenTime;

// The times each source gives, in seconds since 1970 UTC.
struct TakenTimeSources {
    std::optional<std::int64_t> list;
    std::optional<std::int64_t> exif;
    std::optional<std::int64_t> movie;
};

// The list's, else the Exif block's, else the movie header's; none when
// none gives one.
std::optional<std::int64_t> ChooseTakenTime(const TakenTimeSources& sources);

// The device list's text "YYYY-MM-DD hh:mm:ss" as local time; none for any
// other text (a list may hold anything there).
std::optional<std::int64_t> ParseListTime(const wxString& text);

// An Exif date as an instant: in its zone when it gives one, else local.
std::optional<std::int64_t> InstantOfExifTime(const ExifTakenTime& taken);

// The times the local file gives, by what its first bytes say it is: a
// JPEG's or a HEIF picture's Exif date, or a film's creation time. Reads the
// file (a regular file, not through a link) only as far as that needs.
void ReadTakenTimesOfFile(const std::string& path, TakenTimeSources& sources);

// The time for the exported file at path whose device list gave listTime
// (empty for items other than pictures): the file is read only when the
// list gives no date.
std::optional<std::int64_t> TakenTimeOfExport(const wxString& listTime, const std::string& path);

// Sets the file's modification time (not through a link). False when the
// file system refuses; the caller goes on, since the copy itself is whole.
bool SetModificationTime(const std::string& path, std::int64_t time);
