/*
 * Turns a voice-memo SQLite database into a map from each recording's file name to its title,
 * start time and length. Read queries each recording table that has ZPATH, and the two helpers
 * reduce a stored path to a usable name and a stored length to milliseconds.
 */
#include "backup/voice_memo_library.h"

#include "backup/apple_time.h"
#include "backup/record_query.h"
#include "sqlite_database.h"
#include "utf8_text.h"

#include <cmath>
#include <optional>

namespace devicekit {

namespace {

// The last component of a stored path ("/var/mobile/Media/Recordings/x.m4a"
// or just "x.m4a"), or nothing when it names no file.
std::optional<std::string> FileName(const std::optional<std::string>& path)
{
    if (!path)
        return std::nullopt;
    // Everything after the last slash, or the whole path when there is none; "/a/" gives "" and is
    // refused below.
    std::string name = path->substr(path->rfind('/') == std::string::npos ? 0 : path->rfind('/') + 1);
    if (name.empty() || name == "." || name == ".." || !Utf8Text::IsValid(name))
        return std::nullopt;
    return name;
}

std::int64_t DurationMs(double seconds)
{
    // NaN, infinities, zero, negatives and lengths above the limit all read as unknown; 12.3456 s
    // rounds to 12346 ms.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > VoiceMemoLibrary::kMaxDurationSeconds)
        return 0;
    return std::llround(seconds * 1000);
}

} // namespace

std::unordered_map<std::string, VoiceMemoInfo> VoiceMemoLibrary::Read(const std::string& path)
{
    std::unordered_map<std::string, VoiceMemoInfo> memos;
    const auto database = SqliteDatabase::Open(path);
    if (!database)
        return memos;
    // Newer systems keep recordings in ZCLOUDRECORDING, older ones in
    // ZRECORDING; a file that has both lists a recording once.
    for (const char* table : {"ZCLOUDRECORDING", "ZRECORDING"}) {
        const std::set<std::string> columns = database->Columns(table);
        if (!columns.count("ZPATH"))
            continue;
        // With an empty alias, a present column is named bare and an absent one becomes NULL, so
        // the four column numbers stay fixed.
        const auto column = [&](const char* name) { return RecordQuery::Column(columns, "", name); };
        auto row = database->Prepare("SELECT ZPATH, " + column("ZCUSTOMLABEL") + ", " + column("ZDATE") + ", " +
                                     column("ZDURATION") + " FROM " + table);
        if (!row)
            continue;
        std::unordered_map<std::string, VoiceMemoInfo> read;
        while (row->Step()) {
            const auto name = FileName(row->Text(0));
            if (!name)
                continue;
            VoiceMemoInfo memo;
            memo.title = RecordQuery::Utf8Prefix(row->Text(1).value_or(std::string()));
            memo.created = AppleTime::ToUnixSeconds(row->Real(2)).value_or(0);
            memo.durationMs = DurationMs(row->Real(3));
            read.emplace(*name, std::move(memo));
        }
        // A read error in either table empties the whole result, even recordings already taken
        // from the first table.
        if (row->Failed())
            return {};
        // emplace keeps the entry that is already there, so ZCLOUDRECORDING, read first, wins a
        // shared name.
        for (auto& entry : read)
            memos.emplace(entry.first, std::move(entry.second));
    }
    return memos;
}

} // namespace devicekit
