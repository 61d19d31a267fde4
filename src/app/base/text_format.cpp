/*
 * Formats sizes and durations for list rows, makes names file-safe, joins paths and converts UTF-8
 * to wxString or to a malloc'd wide copy; the functions share no state.
 */
#include "app/base/text_format.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <wx/filename.h>

// The list loaders format two numbers per row for tens of thousands of rows;
// the C library's narrow printf is several times faster than the toolkit's
// wide formatting and gives the same text.
wxString FormatSize(std::uint64_t bytes)
{
    // Binary units: 1536 bytes is under a megabyte, so it shows as 1536/1024 = "1.50KB"; anything
    // from 1 to 1023 bytes gives a fraction such as "0.50KB".
    const std::uint64_t gigabyte = 1073741824ULL;
    const std::uint64_t megabyte = 1048576ULL;
    char text[64];
    if (bytes >= gigabyte)
        std::snprintf(text, sizeof(text), "%.2fGB", static_cast<double>(bytes) / gigabyte);
    else if (bytes >= megabyte)
        std::snprintf(text, sizeof(text), "%.2fMB", static_cast<double>(bytes) / megabyte);
    else if (bytes > 0)
        std::snprintf(text, sizeof(text), "%.2fKB", static_cast<double>(bytes) / 1024);
    else
        return wxString("0KB");
    // The snprintf output holds only ASCII digits, a dot and a unit, so the ASCII conversion loses
    // nothing.
    return wxString::FromAscii(text);
}

wxString FormatDuration(std::uint64_t milliseconds)
{
    // Hours are not capped at 24 and no field is zero-padded: 3725000 ms is 3725 s, so 1 hour,
    // (3725-3600)/60 = 2 minutes and 5 seconds, giving "1:2:5".
    const std::uint64_t seconds = milliseconds / 1000;
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = (seconds - hours * 3600) / 60;
    char text[80];
    std::snprintf(text, sizeof(text), "%llu:%llu:%llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds % 60));
    return wxString::FromAscii(text);
}

void MakeValidFileName(wxString& text)
{
    static const wxString invalid = "\\/:*?\"<>|";
    for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
        if (invalid.Find(wxUniChar(*it)) != wxNOT_FOUND)
            *it = '_';
    }
}

wxString JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.EndsWith("/"))
        return folder + name;
#ifdef __WINDOWS__
    if (folder.EndsWith("\\"))
        return folder + name;
#endif
    return folder + wxFileName::GetPathSeparator() + name;
}

wxString Utf8ToString(const char* bytes)
{
    if (bytes == nullptr || *bytes == '\0')
        return wxString();
    return wxString::FromUTF8(bytes);
}

wchar_t* Utf8ToWide(const char* bytes)
{
    const wxString text = bytes ? wxString::FromUTF8(bytes) : wxString();
    const std::wstring wide = text.ToStdWstring();
    const size_t length = wide.length();
    // length + 1 leaves room for the terminator written below; a failed allocation returns null,
    // so callers must check before freeing.
    wchar_t* result = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (result == nullptr)
        return nullptr;
    std::wmemcpy(result, wide.data(), length);
    result[length] = L'\0';
    return result;
}
