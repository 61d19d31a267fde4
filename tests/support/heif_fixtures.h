#pragma once
// HEIC pictures made by the tests with libheif's own encoder (x265): the
// four coloured quarters of exif_fixtures.h, stored turned as a phone stores
// them (the file says how to turn them upright), with an Exif block and a
// colour profile when asked for.

#include <string>

#include "support/picture_fixtures.h"

struct HeicPicture {
    // The stored picture's size; red top left, green top right, blue bottom
    // left, white bottom right as stored.
    int width = 64;
    int height = 32;
    // The Exif orientation (1 to 8) the file's irot and imir boxes say.
    int orientation = 1;
    Bytes exifTiff;   // the TIFF structure of an Exif block; empty: none
    Bytes iccProfile; // empty: none
};

// The HEIC file's bytes; empty when libheif could not encode.
Bytes EncodeHeic(const HeicPicture& picture);

// A made-up ICC profile's bytes, only for seeing that a copy keeps them.
Bytes SampleIccProfile();
