/*
 * Runs the program's commands without its window. RunCommandLine starts the toolkit's console
 * base, silences trace and toolkit logging, installs the environment's language, parses the words
 * and checks any named password file. It then hands over to help, version, List, Info or Export.
 * Info and Export share OpenNamedDevice: it detects devices into the global deviceTable, picks the
 * named one, and unlocks an encrypted backup before detecting again. Export plans each category,
 * points deviceTable.currentIndex at the device, then runs each plan as files or as one HTML page
 * on this thread, with a TerminalProgress in place of a progress dialog.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "app/base/text_format.h"
#include "app/base/trace.h"
#include "cli/backup_password.h"
#include "cli/cli_arguments.h"
#include "cli/cli_help.h"
#include "cli/device_choice.h"
#include "cli/export_plan.h"
#include "cli/json_text.h"
#include "cli/terminal_progress.h"
#include "content/device_summary.h"
#include "content/navigation_nodes.h"
#include "device/device_services.h"
#include "device/device_table.h"
#include "device/export/do_export_device_file.h"
#include "device/export/export_catalog_info.h"
#include "device/export/export_failure.h"
#include "device/export/html_export.h"
#include "device/export/html_export_request.h"
#include "device/plist_fields.h"
#include "device/sync_objects.h"

namespace {

// The name used in every error line and hint, whatever argv[0] holds.
const char kProgramName[] = "corvane-handover";

// Set only by OnInterrupt and never cleared. Export reads it between categories and once more
// after its loop.
volatile std::sig_atomic_t interrupted = 0;

// Ctrl+C during an export: the copy under way is abandoned (the device
// library leaves nothing of it) and no further item starts. The flag is a
// lock-free atomic, which a signal handler may store.
void OnInterrupt(int)
{
    interrupted = 1;
    exportStopFlag.store(true);
}

// OnInterrupt is in place only for the object's lifetime. The destructor restores whatever handler
// std::signal returned, so outside Export, SIGINT acts as it did before.
class InterruptHandler {
public:
    InterruptHandler() { previous_ = std::signal(SIGINT, OnInterrupt); }
    ~InterruptHandler() { std::signal(SIGINT, previous_); }

private:
    void (*previous_)(int) = SIG_DFL;
};

// Adds no newline, unlike Err, so callers end their own lines.
void Out(const wxString& text)
{
    std::fputs(text.utf8_str(), stdout);
}

// Every error line is prefixed with the program's name and ended with a newline.
void Err(const wxString& text)
{
    std::fprintf(stderr, "%s: %s\n", kProgramName, static_cast<const char*>(text.utf8_str()));
}

// With an empty message (the window command at the end of RunCommandLine), this still prints the
// bare prefix line and then the hint.
int UsageError(const std::string& message)
{
    Err(wxString::FromUTF8(message));
    std::fprintf(stderr, "%s\n", static_cast<const char*>(CliUsageHint(kProgramName).utf8_str()));
    return kCliUsage;
}

// Converts the text to UTF-8 before JsonString quotes it.
std::string Json(const wxString& text)
{
    return JsonString(text.utf8_string());
}

// Always exits with success, even when some devices could not be opened. Those devices are still
// listed on standard output, and their problems go to standard error afterwards.
int List(bool json)
{
    const std::vector<ListedDevice> devices = DetectDevices(deviceTable);
    if (json) {
        // With devices this gives "[\n  {...},\n  {...}\n]\n"; with none, "[]\n".
        std::string out = "[";
        for (size_t i = 0; i < devices.size(); ++i) {
            const ListedDevice& d = devices[i];
            out += i == 0 ? "\n" : ",\n";
            out += "  {\"id\": " + Json(d.id) + ", \"kind\": " + Json(d.kind) +
                   ", \"name\": " + Json(d.shownName) + ", \"model\": " + Json(d.model) +
                   ", \"version\": " + Json(d.version) + ", \"opened\": " + (d.opened ? "true" : "false") + "}";
        }
        out += devices.empty() ? "]\n" : "\n]\n";
        std::fputs(out.c_str(), stdout);
    } else {
        for (const ListedDevice& d : devices)
            Out(d.id + "\t" + d.kind + "\t" + d.shownName + "\t" + d.model + "\t" + d.version + "\n");
    }
    for (const ListedDevice& d : devices)
        if (!d.opened)
            Err(d.id + ": " + d.problem);
    return kCliSuccess;
}

// An encrypted backup's password: from the file the user named (read before
// anything else), else from the terminal. False after saying why, with the
// exit status in status.
bool AskBackupPassword(const ListedDevice& device, const CliArguments& arguments, std::string& password,
                       int& status)
{
    // The file is read again here, after RunCommandLine's check; if it cannot be read now, the
    // exit status is 2.
    if (!arguments.passwordFile.empty()) {
        if (ReadPasswordFile(arguments.passwordFile, password))
            return true;
        Err(wxString::Format(_("The password file \"%s\" cannot be read."),
                             wxString::FromUTF8(arguments.passwordFile)));
        status = kCliUsage;
        return false;
    }
    switch (PromptPassword(wxString::Format(_("Password for %s: "), device.shownName), password)) {
    case PromptResult::kRead:
        return true;
    // With no terminal to ask, the device counts as not openable (exit 3), and the user is told to
    // use --password-file.
    case PromptResult::kNoTerminal:
        Err(_("This backup is encrypted: give its password with --password-file."));
        status = kCliNoDevice;
        return false;
    // Ctrl+C falls through to the newline, which ends the prompt's line on standard error, and the
    // exit status is 130.
    case PromptResult::kInterrupted:
        break;
    }
    std::fputs("\n", stderr);
    status = kCliInterrupted;
    return false;
}

// Unlocks the backup for this run and detects again, so that it opens.
// Nothing is written before the password is right.
bool UnlockBackupDevice(const ListedDevice& device, const CliArguments& arguments,
                        std::vector<ListedDevice>& devices, int& status)
{
    std::string password;
    if (!AskBackupPassword(device, arguments, password, status))
        return false;
    const wxString id = device.id;
    BackupService* service = GetBackupService();
    // A missing backup service counts as a failed unlock, not as a wrong password.
    const int result = service != nullptr ? service->UnlockBackup(id.utf8_str(), password.c_str())
                                          : POD_UNLOCK_FAILED;
    // The password is overwritten with NUL bytes right after the unlock call, whatever the result.
    password.assign(password.size(), '\0');
    if (result == POD_UNLOCK_WRONG_PASSWORD) {
        Err(_("Wrong password."));
        status = kCliNoDevice;
        return false;
    }
    if (result != POD_UNLOCK_OK) {
        Err(device.shownName + ": " + _("The backup could not be opened."));
        status = kCliNoDevice;
        return false;
    }
    // Re-detecting replaces the caller's vector, so the device reference, which points into the
    // old vector, must not be used after this line. OpenNamedDevice keeps the id for that reason.
    devices = DetectDevices(deviceTable);
    return true;
}

// The device a command names, opened; null after saying why on standard
// error, with the exit status in status.
const ListedDevice* OpenNamedDevice(const CliArguments& arguments, std::vector<ListedDevice>& devices, int& status)
{
    // Status starts at 3, so each failure below means "cannot be found or opened". The only
    // exceptions are the 2 (unreadable password file) and 130 (Ctrl+C) that the unlock step may
    // set.
    status = kCliNoDevice;
    const std::string& word = arguments.device;
    const bool folder = UseDeviceFolder(word);
    devices = DetectDevices(deviceTable);
    bool ambiguous = false;
    // FindListedDevice sets ambiguous when several devices match; that only chooses the message.
    const ListedDevice* device = FindListedDevice(devices, word, folder, &ambiguous);
    if (device == nullptr) {
        if (ambiguous)
            Err(wxString::Format(
                _("Several devices are named \"%s\"; name one by the id that \"%s list\" prints."),
                wxString::FromUTF8(word), kProgramName));
        else if (folder)
            Err(wxString::Format(_("No device was found in the folder \"%s\"."), wxString::FromUTF8(word)));
        else
            Err(wxString::Format(_("No device \"%s\" was found. Connect it, or see \"%s list\"."),
                                 wxString::FromUTF8(word), kProgramName));
        return nullptr;
    }
    if (device->needsPassword) {
        // The id is copied before unlocking, because the unlock rebuilds devices and leaves device
        // pointing at freed storage.
        const wxString id = device->id;
        if (!UnlockBackupDevice(*device, arguments, devices, status))
            return nullptr;
        device = nullptr;
        // The fresh list is searched by id, not by the typed word, which may match several
        // devices.
        for (const ListedDevice& found : devices)
            if (found.id == id)
                device = &found;
        if (device == nullptr) {
            Err(wxString::Format(_("No device \"%s\" was found. Connect it, or see \"%s list\"."),
                                 wxString::FromUTF8(word), kProgramName));
            status = kCliNoDevice;
            return nullptr;
        }
    }
    // A device that is found but not opened fails with its own problem text. It is named by its id
    // when it has no name.
    if (!device->opened) {
        Err((device->name.empty() ? device->id : device->name) + ": " + device->problem);
        status = kCliNoDevice;
        return nullptr;
    }
    return device;
}

int Info(const CliArguments& arguments)
{
    std::vector<ListedDevice> devices;
    int status = kCliNoDevice;
    const ListedDevice* device = OpenNamedDevice(arguments, devices, status);
    if (device == nullptr)
        return status;
    // device->slot indexes deviceTable.slots; that slot's deviceInfo feeds both the summary and
    // the category counts.
    DeviceSlot& slot = deviceTable.slots[device->slot];
    const DeviceSummary summary = BuildDeviceSummary(slot.deviceInfo);
    const DeviceSummaryCaptions captions = TranslatedDeviceSummaryCaptions();
    // The last storage part's legend value is the one printed and sent as free space.
    const wxString freeSpace = summary.legendValues[kStoragePartCount - 1];
    const NavigationNode root = BuildDeviceNode(slot);

    if (arguments.json) {
        std::string out = "{\"id\": " + Json(device->id) + ", \"kind\": " + Json(device->kind) +
                          ", \"name\": " + Json(summary.name) + ", \"type\": " + Json(summary.type) +
                          ", \"capacity\": " + Json(summary.capacity) + ", \"free\": " + Json(freeSpace) +
                          ", \"version\": " + Json(summary.version) +
                          ", \"serialNumber\": " + Json(summary.serialNumber);
        // The backup fields appear only for a backup. When the keys are missing, complete reads
        // true and encrypted reads false.
        if (summary.isBackup)
            out += ", \"backupDate\": " + Json(summary.backupDate) +
                   ", \"complete\": " + (DictBool(slot.deviceInfo, "BackupComplete", true) ? "true" : "false") +
                   ", \"encrypted\": " + (DictBool(slot.deviceInfo, "BackupEncrypted", false) ? "true" : "false") +
                   ", \"sizeOnDisk\": " + Json(summary.backupSize);
        // recordsBackupDate is JSON null, not an empty string, when the summary has none.
        if (summary.isConnected)
            out += ", \"connection\": " + Json(DictString(slot.deviceInfo, "Connection")) +
                   ", \"recordsBackupDate\": " +
                   (summary.recordsBackupDate.empty() ? std::string("null") : Json(summary.recordsBackupDate));
        out += ", \"categories\": {";
        bool first = true;
        // The categories are keyed by each node's command word, in the order of the root's
        // children.
        for (const NavigationNode& node : root.children) {
            out += std::string(first ? "" : ", ") + Json(FindCategoryRow(node.kind)->commandWord) + ": " +
                   std::to_string(node.count);
            first = false;
        }
        out += "}}\n";
        std::fputs(out.c_str(), stdout);
        return kCliSuccess;
    }
    Out(summary.name + "\n");
    for (const DeviceSummaryRow& row : DeviceSummaryRows(summary, captions)) {
        Out(row.caption + row.value + "\n");
        // The free-space line follows the capacity line only for a live device, never for a
        // backup.
        if (row.caption == captions.capacity && !summary.isBackup)
            Out(captions.legend[kStoragePartCount - 1] + ": " + freeSpace + "\n");
    }
    if (!summary.warning.empty())
        Out(summary.warning + "\n");
    if (!summary.recordsNote.empty())
        Out(summary.recordsNote + "\n");
    // The summary's advice speaks of the window's Refresh button.
    if (!summary.recordsAdvice.empty())
        Out(_("Back it up (iTunes, Finder or idevicebackup2) and run this command again.") + "\n");
    Out("\n");
    for (const NavigationNode& node : root.children) {
        const CategoryRow* row = FindCategoryRow(node.kind);
        // The word is left-aligned in 14 columns and the count right-aligned in 6: "music", 120
        // and its label print as "music" plus 10 spaces, a space, "   120", two spaces, then the
        // label.
        Out(wxString::Format("%-14s %6d  %s\n", row->commandWord, node.count, wxGetTranslation(row->label)));
    }
    return kCliSuccess;
}

// Each failed item on standard error with its reason, and each written one
// that is not as asked (a HEIC picture that stayed HEIC) with why.
void ReportFailures(const ExportCatalogInfo& request)
{
    // Null items are skipped. An item reports its failure if it failed, otherwise its note if it
    // has one.
    for (const auto& item : request.items) {
        if (item && IsExportFailure(item->result))
            Err(item->name + ": " + DescribeExportFailure(item->failure));
        else if (item && item->note != ExportItemNote::kNone)
            Err(item->name + ": " + DescribeExportNote(item->note));
    }
}

// All rows and pictures of one planned category go into one request, named by each row's first
// text. Their sizes are summed into the byte total that the progress display is given.
ExportTally ExportFiles(PlannedExport& planned, const wxString& folder, bool convertHeic, bool showProgress)
{
    auto request = std::make_unique<ExportCatalogInfo>();
    std::uint64_t bytes = 0;
    for (const ContentRow& row : planned.rows) {
        request->AddItem(row.path, row.texts[0]);
        bytes += row.size;
    }
    for (const PictureIconViewData& picture : planned.pictures) {
        request->AddPicture(picture.path, picture.name, picture.time);
        bytes += picture.size;
    }
    request->convertHeic = convertHeic;
    // With nothing to copy, an empty tally is returned before the destination or any progress is
    // set up.
    if (request->items.empty())
        return ExportTally();
    request->destination = ForwardSlashes(folder);
    // The request points at this local progress object, which must outlive
    // ExportFilesOnThisThread.
    TerminalProgress progress(showProgress, request.get(), static_cast<int>(request->items.size()), bytes);
    request->progressDialog = &progress;
    ExportFilesOnThisThread(*request);
    // Clearing comes before ReportFailures, so the failure lines are not mixed into the progress
    // line.
    progress.Clear();
    ReportFailures(*request);
    return progress.Tally();
}

// Writes a category's records as one page. The progress counts the page as a single item with no
// byte total.
ExportTally ExportPage(PlannedExport& planned, const wxString& folder, bool showProgress)
{
    if (planned.rows.empty())
        return ExportTally();
    std::vector<RowRecord> records;
    auto request = std::make_unique<HtmlExportRequest>();
    // The records are copied into a local vector that the request points to, so it must outlive
    // the engine call below.
    for (size_t row = 0; row < planned.rows.size(); ++row) {
        records.push_back(planned.rows[row].rowRecord);
        request->rowIndexes.push_back(static_cast<unsigned>(row));
    }
    request->records = &records;
    request->destination = ForwardSlashes(folder);
    request->kind = planned.category;
    TerminalProgress progress(showProgress, nullptr, 1, 0);
    request->progressDialog = &progress;
    ExportHtmlPageOnThisThread(std::move(request));
    progress.Clear();
    const ExportTally& tally = progress.Tally();
    // Only the first failure is described.
    if (tally.HasFailures())
        Err(tally.FirstFailedName() + ": " + DescribeExportFailure(tally.FirstFailure()));
    return tally;
}

int Export(const CliArguments& arguments)
{
    std::vector<ListedDevice> devices;
    int status = kCliNoDevice;
    const ListedDevice* device = OpenNamedDevice(arguments, devices, status);
    if (device == nullptr)
        return status;
    ExportPlan plan = PlanExports(deviceTable.slots[device->slot], arguments.categories, arguments.format,
                                  arguments.search);
    // A plan error, such as an unknown category, exits 2 even though the device has already been
    // opened.
    if (!plan.error.empty())
        return UsageError(plan.error);

    const wxString folder = wxString::FromUTF8(arguments.folder);
    // The folder is created along with any missing parents. If that fails, the status is 1, before
    // anything is copied.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL)) {
        Err(wxString::Format(_("The folder \"%s\" cannot be made."), folder));
        return kCliSomeFailed;
    }
    {
        // The export engines copy from the current device.
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        // The change is made under deviceTableMutex, the lock that guards deviceTable.
        deviceTable.currentIndex = device->slot;
    }

    // Progress is shown only when not quiet and standard error is a terminal, so redirected output
    // gets no progress lines.
    const bool showProgress = !arguments.quiet && isatty(STDERR_FILENO) != 0;
    InterruptHandler interruptHandler;
    int written = 0;
    int failed = 0;
    for (PlannedExport& planned : plan.exports) {
        // Checked before each category; within a category, OnInterrupt's exportStopFlag stops the
        // engine.
        if (interrupted)
            break;
        // An empty category is skipped with a notice and counts as neither written nor failed.
        if (planned.rows.empty() && planned.pictures.empty()) {
            if (!arguments.quiet)
                Err(wxString::Format(_("%s: nothing to export."), planned.title));
            continue;
        }
        const ExportTally tally = planned.page ? ExportPage(planned, folder, showProgress)
                                               : ExportFiles(planned, folder, arguments.convertHeic, showProgress);
        written += tally.Written();
        failed += tally.Failed();
    }
    // An interrupted run returns 130 without printing the tally, even if some items were written.
    if (interrupted) {
        Err(_("Stopped: the item being copied was not kept."));
        return kCliInterrupted;
    }
    if (!arguments.quiet)
        Err(wxString::Format(_("%d exported, %d failed, in %s"), written, failed, folder));
    // Any failed item makes the exit status 1, however many items were written.
    return failed > 0 ? kCliSomeFailed : kCliSuccess;
}

} // namespace

bool WantsCommandLine(int argc, char** argv)
{
    // argv[0] is skipped, so only the user's words are judged.
    return IsCommandLineInvocation(std::vector<std::string>(argv + 1, argv + argc));
}

int RunCommandLine(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    // The toolkit's base only: no display is opened, none is needed.
    wxApp::SetInstance(new wxAppConsole);
    // The instance is set before this, so the initializer starts that console app.
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "%s: the toolkit could not start.\n", kProgramName);
        // If the toolkit fails to start, the status is 3.
        return kCliNoDevice;
    }
    // Diagnostics stay out of what scripts read.
    EnableTrace(false);
    // Keeps toolkit log messages off the terminal for the whole run.
    wxLogNull noToolkitMessages;
    // The language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    InstallLocale(kLanguageDefault);

    const CliParse parse = ParseCliArguments(words);
    if (!parse.error.empty())
        return UsageError(parse.error);
    const CliArguments& arguments = parse.arguments;
    if (!arguments.passwordFile.empty()) {
        // Said before any device is looked at, whether one needs it or not.
        std::string unused;
        if (!ReadPasswordFile(arguments.passwordFile, unused)) {
            Err(wxString::Format(_("The password file \"%s\" cannot be read."),
                                 wxString::FromUTF8(arguments.passwordFile)));
            return kCliUsage;
        }
        // The copy is wiped with NUL bytes; only the check that the file can be read matters here.
        unused.assign(unused.size(), '\0');
    }
    switch (arguments.command) {
    case CliCommand::kHelp:
        Out(CliHelpText(kProgramName));
        return kCliSuccess;
    case CliCommand::kVersion:
        Out(wxString(kProgramName) + " " + GetProductVersion() + "\n");
        return kCliSuccess;
    case CliCommand::kList:
        return List(arguments.json);
    case CliCommand::kInfo:
        return Info(arguments);
    case CliCommand::kExport:
        return Export(arguments);
    case CliCommand::kWindow:
        // kWindow means there were no words, and it ends in a usage error with an empty message
        // line and the hint.
        break;
    }
    return UsageError(std::string());
}
