/*
 * Turns the words after the program's name into a command and its settings, or into a usage error
 * in the user's language. ParseCliArguments takes the command from the first word and then walks
 * the rest. Words that are not options become operands. Each option is split by SplitOption,
 * checked against the command by AllowedFor, and given a value when TakesValue asks for one.
 * Operand counts, the export's folder and its format are checked only after the loop, so an option
 * error is reported before a missing operand. The first error returns at once, leaving the
 * arguments partly filled.
 */
#include "cli/cli_arguments.h"

#include <wx/intl.h>

namespace {

// The UTF-8 bytes of a message, which is the form CliParse::error holds.
std::string Text(const wxString& text)
{
    return text.utf8_string();
}

// "--to=FOLDER" gives ("--to", "FOLDER", true).
struct Option {
    std::string name;
    std::string value;
    bool hasValue = false;
};

// Only a word that starts with "--" is split, and only at its first '=': "--search=a=b" gives the
// name "--search" and the value "a=b". A short word such as "-q=1" keeps the whole word as its
// name, and AllowedFor then reports it as unknown.
Option SplitOption(const std::string& word)
{
    Option option;
    const std::size_t equals = word.find('=');
    if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
        option.name = word.substr(0, equals);
        option.value = word.substr(equals + 1);
        option.hasValue = true;
    } else {
        option.name = word;
    }
    return option;
}

// The options that need a value, given either after '=' or as the next word.
bool TakesValue(const std::string& name)
{
    return name == "--to" || name == "--format" || name == "--search" || name == "--password-file";
}

// An option that is not listed for the command is reported as unknown, not as misplaced: "list
// --to x" gives "Unknown option --to."
bool AllowedFor(CliCommand command, const std::string& name)
{
    if (name == "--json")
        return command == CliCommand::kList || command == CliCommand::kInfo;
    if (name == "--password-file")
        return command == CliCommand::kInfo || command == CliCommand::kExport;
    return command == CliCommand::kExport &&
           (TakesValue(name) || name == "--quiet" || name == "-q" || name == "--convert-heic");
}

} // namespace

bool IsKnownFormat(const std::string& format)
{
    return format == "html" || format == "csv" || format == "vcf" || format == "txt";
}

// "help" also counts, because it has no leading dash. An empty first word counts too, and
// ParseCliArguments then reports it as an unknown command.
bool IsCommandLineInvocation(const std::vector<std::string>& words)
{
    if (words.empty())
        return false;
    const std::string& first = words.front();
    if (first == "--help" || first == "-h" || first == "--version")
        return true;
    return first.empty() || first[0] != '-';
}

CliParse ParseCliArguments(const std::vector<std::string>& words)
{
    CliParse parse;
    CliArguments& arguments = parse.arguments;
    if (words.empty())
        return parse;

    const std::string& first = words.front();
    // "help" is a command only as the first word; anywhere later it is an operand.
    if (first == "--help" || first == "-h" || first == "help") {
        arguments.command = CliCommand::kHelp;
        return parse;
    }
    if (first == "--version") {
        arguments.command = CliCommand::kVersion;
        return parse;
    }
    if (first == "list")
        arguments.command = CliCommand::kList;
    else if (first == "info")
        arguments.command = CliCommand::kInfo;
    else if (first == "export")
        arguments.command = CliCommand::kExport;
    else {
        parse.error = Text(wxString::Format(_("Unknown command \"%s\"."), wxString::FromUTF8(first)));
        return parse;
    }

    // Operands are read per command only after every option is taken, so options may come before,
    // between or after them: "export DEV --to out music" works.
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is kept as an operand, as is every word after "--".
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // A help request before "--" wins over the words after it, but an error in an earlier word
        // has already returned.
        if (word == "--help" || word == "-h") {
            arguments.command = CliCommand::kHelp;
            return parse;
        }
        Option option = SplitOption(word);
        if (!AllowedFor(arguments.command, option.name)) {
            parse.error = Text(wxString::Format(_("Unknown option %s."), wxString::FromUTF8(option.name)));
            return parse;
        }
        // When "--to" is the last word there is nothing to take. Otherwise the next word is taken
        // even if it starts with a dash: "--to --quiet" makes the folder "--quiet".
        if (TakesValue(option.name) && !option.hasValue) {
            if (i + 1 >= words.size()) {
                parse.error = Text(
                    wxString::Format(_("The option %s needs a value."), wxString::FromUTF8(option.name)));
                return parse;
            }
            // The pre-increment consumes the value, so the loop does not read it again as an
            // operand or an option.
            option.value = words[++i];
            option.hasValue = true;
        } else if (!TakesValue(option.name) && option.hasValue) {
            parse.error = Text(
                wxString::Format(_("The option %s takes no value."), wxString::FromUTF8(option.name)));
            return parse;
        }
        // Repeating an option is no error: for the value options the later value replaces the
        // earlier one.
        if (option.name == "--json")
            arguments.json = true;
        else if (option.name == "--quiet" || option.name == "-q")
            arguments.quiet = true;
        else if (option.name == "--convert-heic")
            arguments.convertHeic = true;
        else if (option.name == "--to")
            arguments.folder = option.value;
        else if (option.name == "--format")
            arguments.format = option.value;
        else if (option.name == "--search")
            arguments.search = option.value;
        else if (option.name == "--password-file")
            arguments.passwordFile = option.value;
    }

    // Export checks run in a fixed order (operands, then folder, then format), and only the first
    // failure is reported. The category words are not checked here.
    switch (arguments.command) {
    case CliCommand::kList:
        if (!operands.empty())
            parse.error = Text(_("The list command takes no device."));
        break;
    case CliCommand::kInfo:
        if (operands.size() != 1)
            parse.error = Text(_("Name one device: corvane-handover info DEVICE"));
        else
            arguments.device = operands[0];
        break;
    case CliCommand::kExport:
        if (operands.size() < 2) {
            parse.error = Text(_("Name a device and at least one category: "
                                 "corvane-handover export DEVICE CATEGORY... --to FOLDER"));
            break;
        }
        if (arguments.folder.empty()) {
            parse.error = Text(_("Say where to export with --to FOLDER."));
            break;
        }
        if (!arguments.format.empty() && !IsKnownFormat(arguments.format)) {
            parse.error = Text(wxString::Format(_("Unknown format \"%s\": use html, csv, vcf or txt."),
                                                wxString::FromUTF8(arguments.format)));
            break;
        }
        // The device and the categories are filled only when every check has passed.
        arguments.device = operands[0];
        arguments.categories.assign(operands.begin() + 1, operands.end());
        break;
    default:
        break;
    }
    return parse;
}
