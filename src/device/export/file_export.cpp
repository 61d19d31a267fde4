#include "device/export/file_export.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

#include <devicekit/devicekit.h>
#include <wx/intl.h>

#include "app/base/product_paths.h"
#include "app/base/text_format.h"
#include "app/base/trace.h"
#include "common/shown_text.h"
#include "device/device_table.h"
#include "device/export/copy_failure_diagnosis.h"
#include "device/export/export_catalog_info.h"
#include "device/export/export_picture_copy.h"
#include "device/export/export_progress_sink.h"
#include "device/export/export_work_folder.h"
#include "device/export/live_photo_pairs.h"
#include "device/sync_objects.h"

std::atomic<ExportCatalogInfo*> currentExportRequest{nullptr};

namespace {

namespace fs = std::filesystem;

// Most file systems allow 255 bytes for one name; a stem leaves room in it
// for "(n)" (up to ten digits) and the extension.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kNumberBytes = 12;
constexpr size_t kMaxStemBytes = 200;

// Names of the pieces an item is made of inside the export's work folder.
constexpr const char* kWorkingFile = "file";
constexpr const char* kWorkingTree = "tree";
constexpr const char* kWorkingArchive = "packed";

fs::path ToPath(const wxString& path)
{
    return fs::u8path(path.utf8_string());
}

// Anything at the path, links included and not followed.
bool SomethingExistsAt(const wxString& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(ToPath(path), error));
}

wxString FileNamePart(const wxString& devicePath)
{
    const size_t separator = devicePath.find_last_of("/\\");
    return separator == wxString::npos ? devicePath : devicePath.substr(separator + 1);
}

size_t Utf8Length(wxUniChar character)
{
    const wxUint32 code = character.GetValue();
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

size_t Utf8LengthOf(const wxString& text)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.length(); ++i)
        bytes += Utf8Length(text[i]);
    return bytes;
}

void CutToUtf8Length(wxString& text, size_t maxBytes)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        bytes += Utf8Length(text[i]);
        if (bytes > maxBytes) {
            text.Truncate(i);
            return;
        }
    }
}

int Percent(std::uint64_t total, std::uint64_t done)
{
    if (done >= total)
        return 100;
    if (done <= std::numeric_limits<std::uint64_t>::max() / 100)
        return static_cast<int>(done * 100 / total);
    return static_cast<int>(done / (total / 100));
}

// The device chosen in the selector and its id; the table owns the device
// until the next detection.
PodDevice* CurrentDevice(wxString& deviceId)
{
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    const DeviceSlot* slot = CurrentSlot(deviceTable);
    if (slot == nullptr)
        return nullptr;
    deviceId = slot->deviceId;
    return slot->device;
}

// How one item ended, with the errno of the call that failed (0 when it left
// none), taken at once: the clean-up after a failure may change errno.
struct ItemOutcome {
    ExportItemResult result;
    int error = 0;
};

ItemOutcome Ended(ExportItemResult result)
{
    return {result, result == ExportItemResult::Exported ? 0 : errno};
}

// Call with errno cleared before the copy.
ItemOutcome ResultOfCopy(int copied)
{
    switch (copied) {
    case POD_COPY_OK:
        return Ended(ExportItemResult::Exported);
    case POD_COPY_ABANDONED:
        return Ended(ExportItemResult::Stopped);
    case POD_COPY_INCOMPLETE:
        return Ended(ExportItemResult::Incomplete);
    default:
        return Ended(ExportItemResult::CopyFailed);
    }
}

// A folder item (an unpacked book) is copied into the work folder, packed
// there into one file, and only that finished file moves into the
// destination, under a free name like every other item.
ItemOutcome ExportFolderItem(PodDevice* device, const char* devicePath, const ExportWorkFolder& work,
                             const wxString& base, const wxString& extension)
{
    const wxString tree = work.PathOf(kWorkingTree);
    errno = 0;
    const ItemOutcome copied = ResultOfCopy(
        device->CopyFolderToLocal(device, devicePath, tree.utf8_str(), &DoExportFileCallback));
    if (copied.result != ExportItemResult::Exported)
        return copied; // the library left nothing behind
    errno = 0;
    ItemOutcome outcome = Ended(ExportItemResult::WriteFailed);
    if (PackFolder(tree.utf8_str(), work.PathOf(kWorkingArchive).utf8_str()) == 0) {
        errno = 0;
        if (work.MoveOut(kWorkingArchive, base, extension))
            outcome = Ended(ExportItemResult::Exported);
        else
            outcome = Ended(ExportItemResult::WriteFailed);
    } else {
        outcome = Ended(ExportItemResult::WriteFailed);
    }
    work.Discard(kWorkingTree);
    if (outcome.result != ExportItemResult::Exported)
        work.Discard(kWorkingArchive);
    return outcome;
}

// How an item that is half of a Live Photo is named: as its partner was,
// when that went out first; else at the first number free for both.
struct PairNaming {
    bool paired = false;
    wxString partnerBase;                    // the numbered base the partner took; empty before it went out
    std::vector<wxString> partnerExtensions; // what the partner may still be named with
};

// Where an item goes: its base (the destination and its stem) and, for a
// picture, how it pairs. placedBase gets the numbered base it took.
struct Placement {
    wxString base;
    wxString extension;
    PairNaming pair;
    wxString placedBase;
};

// Moves the finished entry out, at the paired name when there is one and it
// is still free, else under the collision rule.
bool MoveOutPlaced(const ExportWorkFolder& work, const char* workingName, const wxString& extension,
                   Placement& placement)
{
    wxString target;
    if (placement.pair.paired && !placement.pair.partnerBase.empty()) {
        target = placement.pair.partnerBase + extension;
    } else if (placement.pair.paired) {
        std::vector<wxString> extensions = placement.pair.partnerExtensions;
        extensions.push_back(extension);
        target = NumberedExportTarget(placement.base, FreeExportNumber(placement.base, extensions), extension);
    }
    wxString placed;
    if (!target.empty() && work.MoveOutAs(workingName, target))
        placed = target;
    else if (!work.MoveOut(workingName, placement.base, extension, &placed))
        return false;
    placement.placedBase = placed.substr(0, placed.length() - extension.length());
    return true;
}

ItemOutcome ExportFileItem(PodDevice* device, const char* devicePath, const ExportWorkFolder& work,
                           ExportItemInfo& item, bool convertHeic, Placement& placement)
{
    TraceLine("ExportFile begin");
    errno = 0;
    const ItemOutcome copied = ResultOfCopy(
        device->CopyFileToLocal(device, devicePath, work.PathOf(kWorkingFile).utf8_str(), &DoExportFileCallback));
    TraceLine("ExportFile end");
    if (copied.result != ExportItemResult::Exported)
        return copied;
    FinishedCopy finished;
    finished.workingName = kWorkingFile;
    finished.extension = placement.extension;
    if (item.picture)
        finished = FinishPictureCopy(work, kWorkingFile, item, placement.extension, convertHeic);
    errno = 0;
    if (MoveOutPlaced(work, finished.workingName, finished.extension, placement)) {
        item.note = finished.note;
        return Ended(ExportItemResult::Exported);
    }
    const ItemOutcome failed = Ended(ExportItemResult::WriteFailed);
    work.Discard(finished.workingName);
    return failed;
}

// Why a failed item failed, for the user: items the device library could not
// copy or the destination could not take are looked at again at both ends.
ExportFailure ReasonOfFailedItem(const ItemOutcome& outcome, int folderError, bool deviceListed)
{
    switch (outcome.result) {
    case ExportItemResult::CopyFailed:
    case ExportItemResult::WriteFailed:
        return DiagnoseCopyFailure(outcome.error, folderError, deviceListed);
    default:
        break;
    }
    if (!deviceListed)
        return ExportFailure::kDeviceDisconnected;
    switch (outcome.result) {
    case ExportItemResult::Incomplete:
        return ExportFailure::kPartUnreadable;
    case ExportItemResult::NameTooLong:
        return ExportFailure::kNameTooLong;
    default:
        return ExportFailure::kOther; // a path the list gave unusable
    }
}

ItemOutcome ExportItem(PodDevice* device, const ExportWorkFolder& work, const ExportCatalogInfo& request,
                       ExportItemInfo& item, Placement& placement)
{
    // A path that was not UTF-8 in the list arrives empty.
    if (item.devicePath.empty())
        return {ExportItemResult::NoDevicePath};
    if (device == nullptr)
        return {ExportItemResult::CopyFailed};
    const wxString stem = ExportFileStem(item.name, item.devicePath);
    if (stem.empty())
        return {ExportItemResult::NameTooLong};
    if (!work.IsReady())
        return {ExportItemResult::WriteFailed, work.Error()};
    placement.base = ForwardSlashes(JoinPath(request.destination, stem));
    placement.extension = ExportExtension(item.devicePath);
    const wxScopedCharBuffer devicePath = item.devicePath.utf8_str();
    if (device->IsFolder(device, devicePath) != 0)
        return ExportFolderItem(device, devicePath, work, placement.base, placement.extension);
    return ExportFileItem(device, devicePath, work, item, request.convertHeic, placement);
}

// The Live Photos among the request's pictures; other items pair with nothing.
LivePhotoPlan PlanPairs(const ExportCatalogInfo& request)
{
    std::vector<wxString> paths;
    for (const auto& item : request.items)
        paths.push_back(item && item->picture ? item->devicePath : wxString());
    return PlanLivePhotos(paths);
}

} // namespace

int DoExportFileCallback(std::uint64_t total, std::uint64_t done)
{
    TraceLine("DoExportFileCallback");
    if (exportStopFlag.load())
        return POD_COPY_ABANDONED;
    if (total == 0)
        return 0;
    ExportCatalogInfo* request = currentExportRequest.load();
    if (request == nullptr || request->progressDialog == nullptr)
        return 0;

    const wxString& format = request->itemTotal > 1 ? _("Exporting %d of %d items") : _("Exporting %d of %d item");
    request->progressDialog->SetText(wxString::Format(format, request->currentItem, request->itemTotal) + ": " +
                                     request->currentName);
    request->progressDialog->SetPercent(Percent(total, done));
    request->progressDialog->SetCopiedBytes(total, done);
    return 0;
}

wxString ExportExtension(const wxString& devicePath)
{
    const wxString fileName = FileNamePart(devicePath);
    const size_t dot = fileName.rfind('.');
    if (dot == wxString::npos)
        return wxString();
    wxString extension = fileName.substr(dot);
    MakeValidFileName(extension);
    return extension;
}

wxString ExportFileStem(const wxString& name, const wxString& devicePath)
{
    wxString stem = name;
    if (stem.empty()) {
        const wxString fileName = FileNamePart(devicePath);
        stem = fileName.substr(0, fileName.rfind('.'));
    }
    MakeValidFileName(stem);
    if (stem.find_first_not_of('.') == wxString::npos) {
        stem.Replace(".", "_");
        if (stem.empty())
            stem = "_";
    }
    const size_t extensionBytes = Utf8LengthOf(ExportExtension(devicePath));
    if (extensionBytes + kNumberBytes >= kMaxNameBytes)
        return wxString();
    CutToUtf8Length(stem, std::min(kMaxStemBytes, kMaxNameBytes - kNumberBytes - extensionBytes));
    return stem;
}

wxString NumberedExportTarget(const wxString& base, unsigned number, const wxString& extension)
{
    return number == 0 ? base + extension : wxString::Format("%s(%u)%s", base, number, extension);
}

unsigned FreeExportNumber(const wxString& base, const std::vector<wxString>& extensions)
{
    for (unsigned number = 0;; ++number) {
        bool free = true;
        for (const wxString& extension : extensions)
            free = free && !SomethingExistsAt(NumberedExportTarget(base, number, extension));
        if (free)
            return number;
    }
}

wxString FreeExportTarget(const wxString& base, const wxString& extension)
{
    return NumberedExportTarget(base, FreeExportNumber(base, {extension}), extension);
}

ExportTally ExportDeviceFiles(ExportCatalogInfo& request)
{
    request.itemTotal = static_cast<int>(request.items.size());
    wxString deviceId;
    PodDevice* device = CurrentDevice(deviceId);
    ExportTally tally;
    if (request.items.empty())
        return tally;
    // What an export that was killed left in this destination goes first.
    ExportWorkFolder::RemoveLeftovers(request.destination);
    const ExportWorkFolder work(request.destination);

    const LivePhotoPlan pairs = PlanPairs(request);
    // The numbered base each item went out under, for its partner.
    std::vector<wxString> placedBases(request.items.size());
    for (size_t position = 0; position < pairs.order.size(); ++position) {
        request.currentItem = static_cast<int>(position) + 1;
        if (exportStopFlag.load())
            break;
        const size_t i = pairs.order[position];
        ExportItemInfo* item = request.items[i].get();
        if (item == nullptr) {
            tally.CountFailed(ExportFailure::kOther, wxString());
            continue;
        }
        if (device == nullptr) {
            item->result = ExportItemResult::CopyFailed;
            item->failure = ExportFailure::kDeviceDisconnected;
            tally.CountFailed(item->failure, item->name);
            continue;
        }
        request.currentName = ShownText(item->name); // only shown, in the progress text
        Placement placement;
        if (const int partner = pairs.partner[i]; partner >= 0) {
            placement.pair.paired = true;
            placement.pair.partnerBase = placedBases[static_cast<size_t>(partner)];
            placement.pair.partnerExtensions = PossibleExportExtensions(
                request.items[static_cast<size_t>(partner)]->devicePath, request.convertHeic);
        }
        const ItemOutcome outcome = ExportItem(device, work, request, *item, placement);
        item->result = outcome.result;
        if (outcome.result == ExportItemResult::Exported) {
            placedBases[i] = placement.placedBase;
            tally.CountWritten();
            if (item->note == ExportItemNote::kKeptAsHeic)
                tally.CountKeptAsHeic(item->name);
        } else if (IsExportFailure(outcome.result)) {
            const bool listed = IsDeviceListed(deviceId);
            item->failure = ReasonOfFailedItem(outcome, ProbeExportFolder(request.destination), listed);
            tally.CountFailed(item->failure, item->name);
            // Nothing more can be read from a device that is gone.
            if (!listed)
                device = nullptr;
        }
    }
    return tally;
}
