/*
 * Shortens a text for display, either a wxString by counting its code units or UTF-8 bytes by
 * counting character starts, and adds an ellipsis only when something was cut.
 */
#include "common/shown_text.h"

#include "app/base/text_format.h"

namespace {

const wxUniChar kEllipsis(0x2026);

bool IsHighSurrogate(wxUniChar c)
{
    return c.GetValue() >= 0xD800 && c.GetValue() <= 0xDBFF;
}

bool IsLowSurrogate(wxUniChar c)
{
    return c.GetValue() >= 0xDC00 && c.GetValue() <= 0xDFFF;
}

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

wxString ShownText(const wxString& text, std::size_t maxCharacters)
{
    if (text.length() <= maxCharacters)
        return text;
    std::size_t cut = maxCharacters;
    // Where the string holds UTF-16, cutting between a high and a low surrogate would leave half a
    // character, so the cut moves back one: a limit of 3 over a pair at 2 and 3 keeps two units.
    if (cut > 0 && IsHighSurrogate(text[cut - 1]) && IsLowSurrogate(text[cut]))
        --cut;
    wxString shown = text.substr(0, cut);
    shown += kEllipsis;
    return shown;
}

wxString ShownTextFromUtf8(const char* utf8, std::size_t maxCharacters)
{
    if (utf8 == nullptr)
        return wxString();
    // A character takes at most four bytes, so valid text is cut within
    // these; invalid text gives up there too.
    const std::size_t byteLimit = 4 * maxCharacters;
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; utf8[at] != '\0'; ++at) {
        // The test stops on the first byte of the character numbered maxCharacters from zero, so
        // the bytes before it hold exactly maxCharacters characters: with a limit of 2, "abc"
        // stops at 'c' and gives "ab…"; text that ends first is returned whole below.
        if (StartsCharacter(utf8[at]) && characters++ == maxCharacters)
            break;
        if (at == byteLimit)
            break;
    }
    if (utf8[at] == '\0')
        return Utf8ToString(utf8);
    // Backs off from the byte limit to the first byte of a character, so a sequence of several
    // bytes is never split.
    while (at > 0 && !StartsCharacter(utf8[at]))
        --at;
    if (!StartsCharacter(utf8[at]))
        return wxString(); // nothing but continuation bytes: not UTF-8
    wxString shown = wxString::FromUTF8(utf8, at);
    if (shown.empty() && at > 0)
        return wxString(); // not UTF-8
    shown += kEllipsis;
    return shown;
}
