#ifndef DEVICEKIT_UTF8_TEXT_H
#define DEVICEKIT_UTF8_TEXT_H
// Every string the library hands out or takes is UTF-8; names read from a
// device folder and device paths are checked before they are used.

#include <string>

namespace devicekit {

class Utf8Text {
public:
    // True for well-formed UTF-8: no overlong forms, no surrogates, nothing
    // beyond U+10FFFF, no NUL.
    static bool IsValid(const std::string& text);
};

} // namespace devicekit

#endif
