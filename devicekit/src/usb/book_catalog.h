#ifndef DEVICEKIT_USB_BOOK_CATALOG_H
#define DEVICEKIT_USB_BOOK_CATALOG_H
// The books of a connected device as the list the program reads (see
// ListShapes): the catalog the device keeps of the books and PDFs synced to
// its Books folder (Books.plist, or iBooksData2.plist on older systems; both
// hold a "Books" array of dicts with Name, Artist, Genre and Path, the file's
// path relative to /Books).
#include "plist_file.h"

#include <string>

namespace devicekit {

class BookCatalog {
public:
    // An array of up to two shelves, {"catalog": "Books" or "PDFs",
    // "number", "item": [{title, genre, artist, album, path}]}, books first,
    // each in the catalog's order; null when the catalog lists no book or
    // cannot be read (within the plist limits; a refusal is reported). The
    // author is the artist, album is empty, the path is "/Books/" + Path;
    // an entry whose Path is missing, absolute or climbs out of /Books is
    // left out, and a title missing is the file's name without extension.
    static PlistPtr Read(const std::string& catalogPath);
};

} // namespace devicekit

#endif
