/*
 * Reads the call records of a call history store into arena records, names each call, and links
 * the calls newest first. Rows are collected with their Unix dates, stable-sorted, then chained
 * through next. A step that fails gives null.
 */
#include "backup/call_history_database.h"

#include "backup/apple_time.h"
#include "backup/record_query.h"
#include "contact_names.h"
#include "sqlite_database.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace devicekit {

namespace {

// ZCALLTYPE's values.
constexpr std::int64_t kFaceTimeVideo = 8;
constexpr std::int64_t kFaceTimeAudio = 16;

struct ReadCall {
    HandoverCall* record;
    std::optional<std::int64_t> date; // Unix seconds, for the order
};

// Non-finite, zero or negative durations count as 0. Others are capped at kMaxDurationSeconds and
// rounded, so 61.6 gives 62 and 1e9 gives 604800.
int DurationSeconds(double stored)
{
    if (!std::isfinite(stored) || stored <= 0)
        return 0;
    return static_cast<int>(std::lround(std::min(stored, double(CallHistoryDatabase::kMaxDurationSeconds))));
}

} // namespace

HandoverCall* CallHistoryDatabase::Read(const std::string& path, RecordArena* arena, int* count,
                                        const HandoverContact* contacts)
{
    if (count)
        *count = 0;
    const auto database = SqliteDatabase::Open(path);
    if (!database)
        return nullptr;
    const std::set<std::string> columns = database->Columns("ZCALLRECORD");
    if (columns.empty())
        return nullptr;
    const auto column = [&](const char* name) { return RecordQuery::Column(columns, "", name); };
    // ZADDRESS is text in some versions and a blob of UTF-8 in others; both
    // come back as their bytes.
    auto row = database->Prepare("SELECT " + column("ZADDRESS") + ", " + column("ZDATE") + ", " +
                                 column("ZDURATION") + ", " + column("ZORIGINATED") + ", " + column("ZANSWERED") +
                                 ", " + column("ZCALLTYPE") + ", " + column("ZNAME") + " FROM ZCALLRECORD");
    if (!row)
        return nullptr;

    const ContactNames names(contacts);
    // The three kind words are kept once and shared by every call.
    const char* kinds[] = {arena->Keep("Phone"), arena->Keep("FaceTime Video"), arena->Keep("FaceTime Audio")};
    std::vector<ReadCall> calls;
    while (row->Step()) {
        HandoverCall* call = arena->NewCall();
        call->address = RecordQuery::Keep(arena, row->Text(0));
        // The contacts' name for the address wins; the stored name is used only when it is present
        // and not empty.
        if (const char* name = names.Find(call->address))
            call->name = arena->Keep(name); // a copy: the contacts may be released first
        else if (auto stored = row->Text(6); stored && !stored->empty())
            call->name = RecordQuery::Keep(arena, stored);
        // The same stored date gives both the shown text, which is null when empty, and the Unix
        // seconds used to sort.
        const double date = row->Real(1);
        const std::string dateTime = AppleTime::LocalText(date);
        call->dateTime = dateTime.empty() ? nullptr : arena->Keep(dateTime);
        call->duration = DurationSeconds(row->Real(2));
        call->outgoing = row->Int(3) != 0 ? 1 : 0;
        call->answered = row->Int(4) != 0 ? 1 : 0;
        const std::int64_t type = row->Int(5);
        // Any type other than the two FaceTime values is shown as Phone.
        call->kind = type == kFaceTimeVideo ? kinds[1] : type == kFaceTimeAudio ? kinds[2] : kinds[0];
        calls.push_back({call, AppleTime::ToUnixSeconds(date)});
    }
    // On a failed step the count stays 0, since it is only set at the end.
    if (row->Failed())
        return nullptr;

    // Newest first; calls without a date last, in the order read.
    std::stable_sort(calls.begin(), calls.end(), [](const ReadCall& a, const ReadCall& b) {
        if (a.date && b.date)
            return *a.date > *b.date;
        return a.date.has_value() && !b.date.has_value();
    });
    // The records are chained through each one's next in sorted order, and the last next is set to
    // null. With no calls, head stays null.
    HandoverCall* head = nullptr;
    HandoverCall** tail = &head;
    for (ReadCall& call : calls) {
        *tail = call.record;
        tail = &call.record->next;
    }
    *tail = nullptr;
    if (count)
        *count = static_cast<int>(calls.size());
    return head;
}

} // namespace devicekit
