#include "device/export/export_picture_copy.h"

#include "common/heif_to_jpeg.h"
#include "device/export/export_work_folder.h"
#include "device/export/file_export.h"
#include "device/export/taken_time.h"

namespace {

constexpr const char* kConvertedName = "converted";

// A phone's HEIC is a few megabytes and at most 48 megapixels; a panorama
// goes to some 60. Anything far larger is not a phone's picture, and the
// decode would take more memory than it is worth.
HeifConversionLimits ConversionLimits()
{
    HeifConversionLimits limits;
    limits.maxSourceBytes = 256u << 20;
    limits.pixelBudget = 100'000'000;
    limits.quality = 92;
    return limits;
}

} // namespace

bool IsHeicPath(const wxString& devicePath)
{
    const wxString extension = ExportExtension(devicePath).Lower();
    return extension == ".heic" || extension == ".heif";
}

std::vector<wxString> PossibleExportExtensions(const wxString& devicePath, bool convertHeic)
{
    std::vector<wxString> extensions = {ExportExtension(devicePath)};
    if (convertHeic && IsHeicPath(devicePath))
        extensions.push_back(kConvertedExtension);
    return extensions;
}

FinishedCopy FinishPictureCopy(const ExportWorkFolder& work, const char* copyName, const ExportItemInfo& item,
                               const wxString& extension, bool convertHeic)
{
    FinishedCopy finished;
    finished.workingName = copyName;
    finished.extension = extension;
    const std::string copy = work.PathOf(copyName).utf8_string();
    // Read from the original: a converted picture keeps its Exif block, but
    // the original is what the device gave.
    const std::optional<std::int64_t> taken = TakenTimeOfExport(item.listTime, copy);
    if (convertHeic && IsHeicPath(item.devicePath)) {
        const std::string converted = work.PathOf(kConvertedName).utf8_string();
        if (ConvertHeifToJpeg(copy, converted, ConversionLimits()) == HeifConversion::kConverted) {
            work.Discard(copyName);
            finished.workingName = kConvertedName;
            finished.extension = kConvertedExtension;
        } else {
            finished.note = ExportItemNote::kKeptAsHeic;
        }
    }
    // A file system that keeps no such times leaves the copy's own: the copy
    // is whole all the same.
    if (taken)
        SetModificationTime(work.PathOf(finished.workingName).utf8_string(), *taken);
    return finished;
}
