/*
 * Reads the asset table of a Photos.sqlite into a map keyed by each asset's relative path. Read
 * takes whichever of the two asset table names has ZFILENAME, selects every row with its optional
 * columns named through RecordQuery::Column, and turns each row into a PhotoAsset, clamping stored
 * sizes through Side and the duration bounds. Rows whose path parts RelativePath refuses are
 * skipped, and a failed step empties the whole map.
 */
#include "backup/photo_library.h"

#include "backup/apple_time.h"
#include "backup/record_query.h"
#include "sqlite_database.h"
#include "utf8_text.h"

#include <cmath>
#include <set>

namespace devicekit {

namespace {

int Side(std::int64_t stored)
{
    // Example: 4032 is kept; 0, a negative value or anything above 2^20 reads as 0.
    return stored > 0 && stored <= PhotoLibrary::kMaxSide ? static_cast<int>(stored) : 0;
}

// The asset's path, or nothing when its parts cannot name a file of the
// camera roll: text that is not UTF-8, a file name with a slash or that is
// "." or "..".
std::optional<std::string> RelativePath(const std::optional<std::string>& directory,
                                        const std::optional<std::string>& fileName)
{
    // These checks keep the key to a single file name inside its directory.
    if (!fileName || fileName->empty() || !Utf8Text::IsValid(*fileName) ||
        fileName->find('/') != std::string::npos || *fileName == "." || *fileName == "..")
        return std::nullopt;
    if (!directory || directory->empty())
        return *fileName;
    if (!Utf8Text::IsValid(*directory))
        return std::nullopt;
    std::string path = *directory;
    // Trailing slashes go, so "DCIM/100APPLE/" and "IMG_0001.HEIC" join with one slash; a
    // directory made only of slashes gives the bare file name.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path.empty() ? *fileName : path + "/" + *fileName;
}

} // namespace

std::unordered_map<std::string, PhotoAsset> PhotoLibrary::Read(const std::string& photosSqlite)
{
    std::unordered_map<std::string, PhotoAsset> assets;
    const auto database = SqliteDatabase::Open(photosSqlite);
    if (!database)
        return assets;
    // The asset table was renamed in iOS 14.
    std::string table = "ZASSET";
    std::set<std::string> columns = database->Columns(table);
    if (!columns.count("ZFILENAME")) {
        table = "ZGENERICASSET";
        columns = database->Columns(table);
    }
    if (!columns.count("ZFILENAME"))
        return assets;
    const auto column = [&](const char* name) { return RecordQuery::Column(columns, "", name); };
    auto row = database->Prepare("SELECT " + column("ZDIRECTORY") + ", ZFILENAME, " + column("ZDATECREATED") +
                                 ", " + column("ZKIND") + ", " + column("ZHIDDEN") + ", " +
                                 column("ZTRASHEDSTATE") + ", " + column("ZWIDTH") + ", " + column("ZHEIGHT") +
                                 ", " + column("ZDURATION") + " FROM " + table);
    if (!row)
        return assets;
    while (row->Step()) {
        const auto path = RelativePath(row->Text(0), row->Text(1));
        if (!path)
            continue;
        PhotoAsset asset;
        // A date that does not convert is recorded as 0.
        asset.created = AppleTime::ToUnixSeconds(row->Real(2)).value_or(0);
        // Any kind other than video, including null, counts as a photo.
        asset.kind = row->Int(3) == PhotoAsset::kVideo ? PhotoAsset::kVideo : PhotoAsset::kPhoto;
        asset.hidden = row->Int(4) != 0;
        asset.trashed = row->Int(5) != 0;
        asset.width = Side(row->Int(6));
        asset.height = Side(row->Int(7));
        const double duration = row->Real(8);
        // NaN, infinities, values of zero or below and values above kMaxDuration all read as 0.
        asset.duration = std::isfinite(duration) && duration > 0 && duration <= kMaxDuration ? duration : 0;
        auto [found, added] = assets.emplace(*path, asset);
        // Of two rows naming one file, the first is kept unless it is trashed and the later one is
        // not.
        if (!added && found->second.trashed && !asset.trashed)
            found->second = asset;
    }
    if (row->Failed())
        assets.clear();
    return assets;
}

} // namespace devicekit
