#ifndef DEMO_DEVICE_HEIC_WRITER_H
#define DEMO_DEVICE_HEIC_WRITER_H
// Writes a canvas as a real HEIC file with libheif's encoder, with an Exif
// block that says when the picture was taken, as a phone's camera does.

#include "canvas.h"

#include <string>

class HeicWriter {
public:
    // takenAt: "YYYY:MM:DD hh:mm:ss", the camera's clock.
    static bool Write(const Canvas& canvas, const std::string& path, const std::string& takenAt);
};

#endif
