#pragma once
// Reading the little the program needs from a picture's Exif block: how the
// picture is turned (the Orientation tag), where its small preview lies
// (IFD1's JPEGInterchangeFormat and its length), and when it was taken
// (DateTimeOriginal with OffsetTimeOriginal, in the Exif IFD).
//
// The bytes come from a device, so every offset is checked against the
// block before it is followed, and a loop of IFDs cannot keep the reader
// going: only IFD0, IFD1 and the Exif IFD that IFD0 points to are read.

#include <cstddef>
#include <string>

struct JpegExif {
    // 1 to 8 as the tag says; 1 (as taken) when there is none or it is
    // out of range.
    int orientation = 1;
    // The preview's place in the JPEG's bytes; previewSize is 0 without one.
    std::size_t previewOffset = 0;
    std::size_t previewSize = 0;
};

// Finds the Exif block among the JPEG's first markers and reads it. False
// when the bytes are not a JPEG or it has no readable Exif block; exif then
// keeps its defaults.
bool ReadJpegExif(const unsigned char* data, std::size_t size, JpegExif& exif);

// When a picture was taken, as the camera's clock read: DateTimeOriginal
// ("YYYY:MM:DD hh:mm:ss", without a zone) and, when the camera wrote one,
// OffsetTimeOriginal ("+hh:mm", the zone that clock was in).
struct ExifTakenTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool hasOffset = false;
    int offsetMinutes = 0; // east of UTC
};

// Reads "YYYY:MM:DD hh:mm:ss" (dashes in the date are taken too, as some
// cameras and the device's lists write them) into taken, when it is a date
// of the calendar from 1900 on; otherwise false and taken is left alone.
bool ParseCameraDateTime(const std::string& text, ExifTakenTime& taken);

// Reads the date from the TIFF structure of an Exif block (what follows
// "Exif\0\0" in a JPEG). False when there is none, or it is not a date a
// calendar has ("0000:00:00 00:00:00" and blanks are what cameras write for
// none); taken is then left as it was.
bool ReadExifTakenTime(const unsigned char* tiff, std::size_t size, ExifTakenTime& taken);

// The same from the Exif block among a JPEG's first markers.
bool ReadJpegTakenTime(const unsigned char* data, std::size_t size, ExifTakenTime& taken);

// Where the TIFF structure begins in the Exif item of a HEIF file: the item
// starts with the distance (4 bytes, big-endian) from its fifth byte to the
// TIFF header. False when that does not lead to a TIFF header inside it.
bool FindHeifExifTiff(const unsigned char* item, std::size_t size, std::size_t& tiffOffset);

// Marks the picture of a TIFF structure as stored upright: IFD0's
// Orientation, when there is one, is set to 1 in place. For the Exif block a
// picture keeps once it has been turned upright, so that a viewer does not
// turn it again. False when the bytes are not a TIFF structure.
bool MarkExifUpright(unsigned char* tiff, std::size_t size);
