#pragma once
// A picture from a device written into a page as a data: URI, so that the page
// stays one self-contained file.

#include <cstddef>
#include <string>

// Pictures larger than this stay out of a page: a contact picture is a few
// hundred kilobytes at most, and a page is read whole by a browser.
constexpr std::size_t kMaxPagePictureBytes = 4 * 1024 * 1024;

// "image/jpeg" or "image/png" by the first bytes of the picture; null for
// anything else (including too few bytes to tell).
const char* PictureMediaType(const unsigned char* bytes, std::size_t size);

// "data:image/jpeg;base64,..." for a JPEG or PNG picture of at most
// kMaxPagePictureBytes; empty otherwise. Holds only characters that need no
// escaping in an attribute.
std::string PictureDataUri(const unsigned char* bytes, std::size_t size);
