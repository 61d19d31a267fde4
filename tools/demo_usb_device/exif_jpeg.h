#ifndef DEMO_USB_DEVICE_EXIF_JPEG_H
#define DEMO_USB_DEVICE_EXIF_JPEG_H
// A camera JPEG as a phone writes it: an APP1 "Exif" segment right after the
// start of the image, whose TIFF structure holds the camera's make and model,
// the time taken and the picture's size, and in its second directory (IFD1)
// a small JPEG preview (JPEGInterchangeFormat / JPEGInterchangeFormatLength),
// so a reader can show the picture from its first few kilobytes.

#include <string>

struct ExifFields {
    std::string make = "Apple";
    std::string model;
    std::string software;
    std::string taken; // "YYYY:MM:DD hh:mm:ss"
    unsigned width = 0, height = 0;
};

class ExifJpeg {
public:
    // jpeg with its JFIF segment (if any) replaced by the Exif segment that
    // carries thumbnail; empty when the thumbnail does not fit a segment.
    static std::string WithThumbnail(const std::string& jpeg, const std::string& thumbnail,
                                     const ExifFields& fields);
};

#endif
