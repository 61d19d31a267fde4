/*
 * Builds each content list's column set from static tables of text columns. WithCheckAndIcon puts
 * the check column and the "Type" icon column in front of every table. It translates each message
 * id marked by wxTRANSLATE only when called and passes each entry's widest text through. The
 * genre, artist and album filter lists get a single left-aligned column of width 150, titled by
 * the filter kind.
 */
#include "content/list_columns.h"

#include <wx/intl.h>

namespace {

// One text column of a table: an untranslated message id, the least width, and the alignment of
// its cells. WithCheckAndIcon always centres the header. Entries written with three fields leave
// widestText null, which marks free text.
struct ColumnEntry {
    const char* title; // message id
    int width;
    wxAlignment cellAlignment;
    const char* widestText = nullptr;
};

// The widest duration (FormatDuration) and size (FormatSize) a list shows in
// practice: up to ten hours, and the largest count before a unit changes.
const char* const kWidestDuration = "8:88:88";
const char* const kWidestSize = "1024.00MB";

// The text order matches the slots MediaRow fills in media_rows.cpp: title, time, size, genre,
// artist, album.
const ColumnEntry kMediaColumns[] = {
    {wxTRANSLATE("Title"), 150, wxALIGN_LEFT},
    {wxTRANSLATE("Time"), 60, wxALIGN_CENTER, kWidestDuration},
    {wxTRANSLATE("Size"), 55, wxALIGN_CENTER, kWidestSize},
    {wxTRANSLATE("Genres"), 80, wxALIGN_LEFT},
    {wxTRANSLATE("Artists"), 100, wxALIGN_LEFT},
    {wxTRANSLATE("Albums"), 150, wxALIGN_LEFT},
};
const ColumnEntry kPictureColumns[] = {
    {wxTRANSLATE("Title"), 80, wxALIGN_CENTER},
    {wxTRANSLATE("Time"), 150, wxALIGN_CENTER},
    {wxTRANSLATE("Size"), 80, wxALIGN_CENTER, kWidestSize},
};
const ColumnEntry kContactColumns[] = {
    {wxTRANSLATE("Name"), 100, wxALIGN_LEFT},
    {wxTRANSLATE("Phone"), 150, wxALIGN_CENTER},
    {wxTRANSLATE("Email"), 130, wxALIGN_CENTER},
    {wxTRANSLATE("Address"), 100, wxALIGN_CENTER},
};
const ColumnEntry kConversationColumns[] = {
    {wxTRANSLATE("Name"), 200, wxALIGN_LEFT},
    {wxTRANSLATE("Phone"), 200, wxALIGN_CENTER},
};
// The widest date and time a record list shows ("YYYY-MM-DD HH:MM:SS").
const char* const kWidestDateTime = "8888-88-88 88:88:88";

// Created and Modified carry the widest date and time, so the list widens them to fit a full
// timestamp.
const ColumnEntry kNoteColumns[] = {
    {wxTRANSLATE("Title"), 100, wxALIGN_LEFT},
    {wxTRANSLATE("Content"), 280, wxALIGN_CENTER},
    {wxTRANSLATE("ContentType"), 60, wxALIGN_CENTER},
    {wxTRANSLATE("Folder"), 80, wxALIGN_CENTER},
    {wxTRANSLATE("Created"), 130, wxALIGN_CENTER, kWidestDateTime},
    {wxTRANSLATE("Modified"), 130, wxALIGN_CENTER, kWidestDateTime},
};
const ColumnEntry kBookmarkColumns[] = {
    {wxTRANSLATE("Title"), 100, wxALIGN_LEFT},
    {wxTRANSLATE("Folder"), 60, wxALIGN_CENTER},
    {wxTRANSLATE("Url"), 280, wxALIGN_CENTER},
};
const ColumnEntry kCallColumns[] = {
    {wxTRANSLATE("Name"), 150, wxALIGN_LEFT},
    {wxTRANSLATE("Number"), 130, wxALIGN_CENTER},
    {wxTRANSLATE("Date"), 130, wxALIGN_CENTER, kWidestDateTime},
    {wxTRANSLATE("Duration"), 70, wxALIGN_CENTER, kWidestDuration},
    {wxTRANSLATE("Direction"), 80, wxALIGN_CENTER},
    // Not "Type": the icon column of every list is headed so.
    {wxTRANSLATE("Call Type"), 100, wxALIGN_CENTER},
};

// N is deduced from the table's array type, so each table needs no separate count.
template <size_t N>
std::vector<ListColumn> WithCheckAndIcon(const ColumnEntry (&entries)[N])
{
    std::vector<ListColumn> columns;
    // The check header is built from fixed UTF-8 bytes and never goes through translation.
    columns.push_back(
        {ColumnType::Check, wxString::FromUTF8("\xE2\x88\x9A"), 50, wxALIGN_CENTER, wxALIGN_CENTER, wxString()});
    // Every list's icon column uses this same "Type" message id, which is why the call table
    // titles its own column "Call Type".
    columns.push_back({ColumnType::Icon, _("Type"), 50, wxALIGN_CENTER, wxALIGN_CENTER, wxString()});
    for (const ColumnEntry& entry : entries)
        columns.push_back({ColumnType::Text, wxGetTranslation(entry.title), entry.width, entry.cellAlignment,
                           wxALIGN_CENTER, entry.widestText != nullptr ? entry.widestText : ""});
    return columns;
}

} // namespace

std::vector<ListColumn> ListColumns(ContentList list)
{
    switch (list) {
    case ContentList::Media:
        return WithCheckAndIcon(kMediaColumns);
    case ContentList::Pictures:
        return WithCheckAndIcon(kPictureColumns);
    case ContentList::Contacts:
        return WithCheckAndIcon(kContactColumns);
    case ContentList::Conversations:
        return WithCheckAndIcon(kConversationColumns);
    case ContentList::Notes:
        return WithCheckAndIcon(kNoteColumns);
    case ContentList::Bookmarks:
        return WithCheckAndIcon(kBookmarkColumns);
    case ContentList::Calls:
        return WithCheckAndIcon(kCallColumns);
    }
    // Reached only for a ContentList value outside the cases above, and gives no columns.
    return std::vector<ListColumn>();
}

ListColumn FilterListColumn(FilterColumn column)
{
    // Any value other than Artist or Album, Genre included, gets "Genres". Unlike the list
    // columns, the header here is left-aligned.
    const char* title = wxTRANSLATE("Genres");
    if (column == FilterColumn::Artist)
        title = wxTRANSLATE("Artists");
    else if (column == FilterColumn::Album)
        title = wxTRANSLATE("Albums");
    return {ColumnType::Text, wxGetTranslation(title), 150, wxALIGN_LEFT, wxALIGN_LEFT, wxString()};
}
