#ifndef DEVICEKIT_UTF8_TEXT_H
#define DEVICEKIT_UTF8_TEXT_H
// Every string the library hands out or takes is UTF-8; names read from a
// device folder and device paths are checked before they are used, and texts
// decoded from a backup's records are cut at their first byte that is not.

#include <cstddef>
#include <string>

namespace devicekit {

class Utf8Text {
public:
    // True for well-formed UTF-8: no overlong forms, no surrogates, nothing
    // beyond U+10FFFF, no NUL.
    static bool IsValid(const std::string& text);

    // The length of the longest prefix of text that is well-formed UTF-8 in
    // that sense, with no sequence cut off at the end.
    static std::size_t ValidPrefixLength(const char* text, std::size_t size);
};

} // namespace devicekit

#endif
