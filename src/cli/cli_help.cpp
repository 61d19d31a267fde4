#include "cli/cli_help.h"

#include <wx/intl.h>

#include "cli/export_plan.h"

namespace {

// The category words, wrapped as a terminal shows them.
wxString CategoryWordLines()
{
    wxString lines;
    wxString line = " ";
    std::vector<std::string> words = CategoryWords();
    words.push_back("playlist:NAME");
    words.push_back("all");
    for (const std::string& word : words) {
        if (line.length() + 1 + word.size() > 78) {
            lines << line << "\n";
            line = " ";
        }
        line << " " << word;
    }
    return lines + line + "\n";
}

} // namespace

wxString CliHelpText(const wxString& programName)
{
    const wxString& p = programName;
    wxString text;
    text << wxString::Format(_("Usage: %s [COMMAND]"), p) << "\n"
         << _("Without a command the window opens.") << "\n\n"
         << _("Commands:") << "\n"
         << "  list [--json]\n"
         << "      " << _("Lists the devices: id, kind, name, model and system version, separated by tabs.")
         << "\n"
         << "      " << _("Example:") << " " << p << " list\n\n"
         << "  info DEVICE [--json]\n"
         << "      " << _("Shows a device's summary and how many items each category holds.") << "\n"
         << "      " << _("Example:") << " " << p << " info \"Demo iPhone\"\n\n"
         << "  export DEVICE CATEGORY... --to FOLDER [--format FORMAT] [--search TEXT] [--quiet]\n"
         << "      "
         << _("Copies categories of a device into FOLDER, as the window's Export does: media and "
              "pictures as files, records as a page.")
         << "\n"
         << "      " << _("Example:") << " " << p << " export \"Demo iPhone\" music contacts --to ~/Phone\n\n"
         << "  --help     " << _("Shows this text.") << "\n"
         << "  --version  " << _("Shows the program's version.") << "\n\n"
         << _("DEVICE is an id or a name as list prints it, or the path of a device folder.") << "\n"
         << _("CATEGORY is one of:") << "\n"
         << CategoryWordLines()
         << _("--format applies to contacts, messages, notes and bookmarks: html (the default), csv, vcf or txt.")
         << "\n"
         << _("--search keeps the media items whose texts contain TEXT, as the search box does.") << "\n"
         << _("--quiet prints nothing but errors.") << "\n\n"
         << _("Exit status: 0 everything was exported; 1 some items failed; 2 usage error; "
              "3 the device cannot be found or opened; 130 stopped with Ctrl+C.")
         << "\n";
    return text;
}

wxString CliUsageHint(const wxString& programName)
{
    return wxString::Format(_("Try \"%s --help\"."), programName);
}
