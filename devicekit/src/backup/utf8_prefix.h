#ifndef DEVICEKIT_BACKUP_UTF8_PREFIX_H
#define DEVICEKIT_BACKUP_UTF8_PREFIX_H
// Texts decoded from a backup's records (messages, notes) come from bytes a
// device wrote and anyone may have edited. The decoders keep the part of such
// a text that is well-formed UTF-8 and cut it at the first byte that is not,
// so every string they hand out is valid (see Utf8Text for the rules).

#include <cstddef>

namespace devicekit {

class Utf8Prefix {
public:
    // The length of the longest prefix of text that is well-formed UTF-8 with
    // no NUL: no overlong forms, no surrogates, nothing beyond U+10FFFF, and
    // no sequence cut off at the end.
    static std::size_t Length(const char* text, std::size_t size);
};

} // namespace devicekit

#endif
