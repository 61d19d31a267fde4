/*
 * Builds the --help text from translated sentences, untranslated usage lines and the export plan's
 * category words. Translated paragraphs go through Wrapped, so a sentence in any language fits 79
 * columns. The usage lines and option names are written exactly as they are. CliUsageHint gives
 * the one line printed after a usage error.
 */
#include "cli/cli_help.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include "cli/export_plan.h"

namespace {

// The category words, wrapped as a terminal shows them.
wxString CategoryWordLines()
{
    // Each line starts with one space and each word adds " word", so every word is indented by two
    // spaces.
    wxString lines;
    wxString line = " ";
    std::vector<std::string> words = CategoryWords();
    words.push_back("playlist:NAME");
    words.push_back("all");
    for (const std::string& word : words) {
        // A line breaks before any word that would take it past 78 characters. With ten-character
        // words, " " plus seven " word" pieces makes exactly 78 characters, so the eighth word
        // starts a new line.
        if (line.length() + 1 + word.size() > 78) {
            lines << line << "\n";
            line = " ";
        }
        line << " " << word;
    }
    // The last line is always added, even when every word fits on the first one.
    return lines + line + "\n";
}

// A paragraph broken between words into lines of at most 79 characters,
// each indented; a word longer than a line stands alone.
wxString Wrapped(const wxString& paragraph, size_t indent)
{
    // The limit includes the indent: with an indent of 6, a line holds at most 73 characters of
    // words.
    const size_t width = 79;
    const wxString margin(' ', indent);
    wxString lines;
    wxString line;
    for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
        // Doubled spaces in a translation give empty pieces, which are dropped, so they never show
        // as extra spacing.
        if (word.empty())
            continue;
        // The first word of a line is always placed, so a word longer than the width never
        // produces an empty line.
        if (!line.empty() && indent + line.length() + 1 + word.length() > width) {
            lines << margin << line << "\n";
            line.clear();
        }
        line << (line.empty() ? "" : " ") << word;
    }
    // An empty paragraph yields no text at all, not even a blank line.
    if (!line.empty())
        lines << margin << line << "\n";
    return lines;
}

} // namespace

// Wrapped ends each of its lines with "\n", and each bare "\n" after a block adds the blank line
// between sections.
wxString CliHelpText(const wxString& programName)
{
    const wxString& p = programName;
    // The translated prefix is joined to an untranslated command, and Wrapped treats the result as
    // ordinary words.
    const wxString example = _("Example:") + " " + p;
    wxString text;
    text << wxString::Format(_("Usage: %s [COMMAND]"), p) << "\n"
         << Wrapped(_("Without a command the window opens."), 0) << "\n"
         << _("Commands:") << "\n"
         << "  list [--json]\n"
         << Wrapped(_("Lists the devices: id, kind, name, model and system version, separated by tabs."), 6)
         << Wrapped(example + " list", 6) << "\n"
         << "  info DEVICE [--json] [--password-file FILE]\n"
         << Wrapped(_("Shows a device's summary and how many items each category holds."), 6)
         << Wrapped(example + " info \"My iPhone\"", 6) << "\n"
         << "  export DEVICE CATEGORY... --to FOLDER\n"
         << "         [--format FORMAT] [--search TEXT] [--quiet] [--convert-heic]\n"
         << "         [--password-file FILE]\n"
         << Wrapped(_("Copies categories of a device into FOLDER, as the window's Export does: media and "
                      "pictures as files, records as a page."),
                    6)
         << Wrapped(example + " export \"My iPhone\" music contacts --to ~/Phone", 6) << "\n"
         << "  --help     " << _("Shows this text.") << "\n"
         << "  --version  " << _("Shows the program's version.") << "\n\n"
         << Wrapped(_("DEVICE is an id or a name as list prints it, or the path of a device folder."), 0)
         << _("CATEGORY is one of:") << "\n"
         << CategoryWordLines()
         << Wrapped(_("--format applies to contacts, messages, notes and bookmarks: html (the default), csv, vcf "
                      "or txt."),
                    0)
         << Wrapped(_("--search keeps the media items whose texts contain TEXT, as the search box does."), 0)
         << Wrapped(_("--quiet prints nothing but errors."), 0)
         << Wrapped(_("--convert-heic writes the HEIC pictures of the camera roll and the photos as JPEG files "
                      "(.jpg); one that cannot be converted is written as it is, and said so."),
                    0)
         << Wrapped(
                _("--password-file reads an encrypted backup's password from the first line of FILE; without it "
                  "the password is asked for on the terminal."),
                0)
         << "\n"
         << Wrapped(_("Exit status: 0 everything was exported; 1 some items failed; 2 usage error; "
                      "3 the device cannot be found or opened; 130 stopped with Ctrl+C."),
                    0);
    return text;
}

// Printed by the command line after each usage error, below the error itself.
wxString CliUsageHint(const wxString& programName)
{
    return wxString::Format(_("Try \"%s --help\"."), programName);
}
