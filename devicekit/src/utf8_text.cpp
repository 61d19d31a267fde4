/*
 * Measures how much of a byte string is well-formed UTF-8 by stepping over one encoded character
 * at a time; IsValid is true only when that measure covers the whole string.
 */
#include "utf8_text.h"

namespace devicekit {

bool Utf8Text::IsValid(const std::string& text)
{
    return ValidPrefixLength(text.data(), text.size()) == text.size();
}

std::size_t Utf8Text::ValidPrefixLength(const char* text, std::size_t size)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        // A NUL ends the valid prefix, so a string holding one never passes IsValid.
        if (lead == 0)
            return i;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Only the second byte gets a narrowed range; for E0 it starts at A0 because E0 80..9F
        // would encode, in three bytes, a value below U+0800.
        unsigned char low = 0x80, high = 0xbf; // allowed range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0; // overlong
            else if (lead == 0xed)
                high = 0x9f; // surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90; // overlong
            else if (lead == 0xf4)
                high = 0x8f; // beyond U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end counts as invalid: "a\xC3" gives 1.
        if (size - i < length)
            return i;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
                return i;
        }
        i += length;
    }
    return size;
}

} // namespace devicekit
