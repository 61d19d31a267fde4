#ifndef DEVICEKIT_BACKUP_TYPEDSTREAM_TEXT_H
#define DEVICEKIT_BACKUP_TYPEDSTREAM_TEXT_H
// The plain text of a message whose text column is empty: newer systems keep
// it only in `attributedBody`, an attributed string archived as a typedstream
// (it starts with "streamtyped"). Its first archived object is the string
// itself: the class name NSString (NSMutableString on some systems), a short
// type header ending in '+', a length and the UTF-8 bytes. The rest of the
// archive (fonts, attachment markers, links) is not read.

#include <cstddef>
#include <optional>
#include <string>

namespace devicekit {

class TypedStreamText {
public:
    // The text of an archived attributed string, or nothing when data is not
    // such an archive or its string cannot be read (a length beyond the data,
    // an unknown length form). The text is well-formed UTF-8: it is cut at
    // the first byte that is not. Never reads outside data.
    static std::optional<std::string> Read(const unsigned char* data, std::size_t size);
};

} // namespace devicekit

#endif
