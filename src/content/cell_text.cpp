/*
 * Turns a text into one line for a list cell, shortening it first with ShownText so that the scan
 * for breaks and the copy cover only what is shown.
 */
#include "content/cell_text.h"

#include "common/shown_text.h"

wxString CellText(const wxString& whole)
{
    const wxString text = ShownText(whole);
    if (text.find_first_of(wxS("\r\n\t")) == wxString::npos)
        return text;
    wxString line;
    line.reserve(text.length());
    bool breaking = false;
    // For example "a\r\n\nb\tc" becomes "a b c"; the line is never longer than the shortened text.
    for (wxUniChar c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            // A run of breaks ("\r\n", a blank line) becomes one space.
            if (!breaking)
                line += ' ';
            breaking = true;
        } else {
            line += c;
            breaking = false;
        }
    }
    return line;
}
