/*
 * Builds the table rows of an HTML export page as markup strings: a header row of the kind's
 * translated column titles, then rows for each picked record. Each record is dispatched on the
 * variant alternative it holds. A contact adds one row plus one per property, a conversation one
 * row plus one per message, and notes, calls and bookmarks one row each. HtmlTableRow escapes
 * every cell, while HtmlMarkupRow takes cells that are already escaped. HtmlMarkupRow is used
 * wherever a cell carries its own img or span tags.
 */
#include "device/export/html_table_rows.h"

#include <devicekit/devicekit.h>
#include <wx/intl.h>

#include <wx/arrstr.h>

#include "device/call_texts.h"
#include "device/category.h"
#include "device/category_content.h"
#include "device/export/html_export_request.h"
#include "device/export/html_picture.h"

namespace {

using Cells = std::vector<std::string>;

std::string Text(const char* utf8)
{
    return utf8 != nullptr ? std::string(utf8) : std::string();
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

std::string Number(int number)
{
    return wxString::Format("%d", number).utf8_string();
}

Cells HeaderCells(Category kind)
{
    Cells cells;
    const CategoryRow* row = FindCategoryRow(kind);
    if (row == nullptr || row->htmlFileWord == nullptr)
        return cells;
    // htmlColumns is a null-terminated list of column titles, each translated. A kind without an
    // HTML file word yields no cells, and BuildHtmlRows then returns no rows at all.
    for (const char* const* column = row->htmlColumns; *column != nullptr; ++column)
        cells.push_back(Utf8(wxGetTranslation(*column)));
    return cells;
}

// The label of a property, or the word for its kind when it has none.
std::string PropertyLabel(const HandoverProperty& property)
{
    // An empty label counts as none. A property kind not listed below gives an empty cell.
    if (property.label != nullptr && property.label[0] != '\0')
        return property.label;
    switch (property.kind) {
    case HANDOVER_PROPERTY_PHONE:
        return Utf8(_("Phone"));
    case HANDOVER_PROPERTY_EMAIL:
        return Utf8(_("Email"));
    case HANDOVER_PROPERTY_ADDRESS:
        return Utf8(_("Address"));
    case HANDOVER_PROPERTY_URL:
        return Utf8(_("Url"));
    default:
        return std::string();
    }
}

// The name cell of a contact: its picture (when it has one a browser shows)
// before the name.
std::string ContactNameMarkup(const HandoverContact& contact)
{
    std::string cell;
    // Only a positive size is tried. PictureDataUri returns empty for anything other than JPEG or
    // PNG, or for an oversized picture, so such a contact shows its name alone.
    const std::string picture = contact.pictureSize > 0
                                    ? PictureDataUri(contact.picture, static_cast<size_t>(contact.pictureSize))
                                    : std::string();
    if (!picture.empty())
        cell += "<img class=\"picture\" width=\"48\" height=\"48\" alt=\"\" src=\"" + picture + "\"> ";
    return cell + EscapeHtml(contact.name);
}

void AddContactRows(const HandoverContact& contact, int number, std::vector<std::string>& rows)
{
    // HtmlMarkupRow is used because the name cell may hold an img tag and is escaped in
    // ContactNameMarkup. The property rows below leave number and name empty and go through
    // HtmlTableRow, which escapes them.
    rows.push_back(HtmlMarkupRow({Number(number), ContactNameMarkup(contact), "-", "-"}, false));
    for (const HandoverProperty* property = contact.properties; property != nullptr; property = property->next)
        rows.push_back(HtmlTableRow({"", "", PropertyLabel(*property), Text(property->value)}, false));
}

// Lines of a text, each escaped and wrapped in a span of the class.
void AppendLines(const char* utf8, const char* spanClass, std::string& markup)
{
    if (utf8 == nullptr)
        return;
    // '\0' as the escape character keeps backslashes literal. Blank lines are dropped, so "a\n\nb"
    // gives two spans joined by one newline.
    const wxArrayString lines = wxSplit(wxString::FromUTF8(utf8), '\n', '\0');
    for (const wxString& line : lines) {
        if (line.empty())
            continue;
        // The newline only separates pieces: with empty message text, the first span starts the
        // cell.
        if (!markup.empty())
            markup += "\n";
        markup.append("<span class=\"").append(spanClass).append("\">").append(EscapeHtml(line)).append("</span>");
    }
}

// A message's text cell: the text, then a line per attachment and per reaction.
std::string MessageTextMarkup(const HandoverMessage& message)
{
    std::string markup = EscapeHtml(message.text);
    AppendLines(message.attachments, "attachment", markup);
    AppendLines(message.reactions, "reaction", markup);
    return markup;
}

void AddConversationRows(const HandoverConversation& conversation, int number, std::vector<std::string>& rows)
{
    const bool group = conversation.members != nullptr;
    // A conversation is a group when it has a members list. Its phone cell is then left empty, and
    // the last cell shows the members, which HtmlTableRow escapes.
    const std::string members = group ? Utf8(wxString::Format(_("Members: %s"),
                                                              wxString::FromUTF8(conversation.members)))
                                      : "-";
    rows.push_back(HtmlTableRow({Number(number), Text(conversation.name),
                                 group ? std::string() : Text(conversation.phoneNumber), "->", "-", "-", members},
                                false));
    // Translated and escaped once, outside the message loop.
    const std::string sent = EscapeHtml(_("Sent"));
    const std::string received = EscapeHtml(_("Received"));
    for (const HandoverMessage* message = conversation.messages; message != nullptr; message = message->next) {
        // In a group the received messages say who sent them.
        const std::string sender = group && message->sent == 0 ? EscapeHtml(message->sender) : std::string();
        // "-&gt;" is "->" already escaped, since HtmlMarkupRow does not escape cells. A nonzero
        // sent gives "Sent".
        rows.push_back(HtmlMarkupRow({"", sender, "", "-&gt;", EscapeHtml(message->dateTime),
                                      message->sent ? sent : received, MessageTextMarkup(*message)},
                                     false));
    }
}

// The content cell of a note: its text (or that it is locked), then its
// folder and dates where the note has them.
std::string NoteContentMarkup(const HandoverNote& note)
{
    // A locked note shows the locked sentence in place of its content.
    std::string markup = note.locked != 0 ? EscapeHtml(_("This note is locked.")) : EscapeHtml(note.content);
    std::string details;
    // Skips null or empty values and joins the detail spans with newlines.
    const auto detail = [&details](const wxString& format, const char* value) {
        if (value == nullptr || value[0] == '\0')
            return;
        if (!details.empty())
            details += "\n";
        details += "<span class=\"detail\">" + EscapeHtml(wxString::Format(format, wxString::FromUTF8(value))) +
                   "</span>";
    };
    detail(_("Folder: %s"), note.folder);
    detail(_("Created: %s"), note.created);
    detail(_("Modified: %s"), note.modified);
    if (!details.empty())
        markup += (markup.empty() ? "" : "\n\n") + details;
    return markup;
}

void AddNoteRow(const HandoverNote& note, int number, std::vector<std::string>& rows)
{
    rows.push_back(HtmlMarkupRow(
        {Number(number), EscapeHtml(note.title), NoteContentMarkup(note), EscapeHtml(note.contentType)}, false));
}

void AddCallRow(const HandoverCall& call, int number, std::vector<std::string>& rows)
{
    rows.push_back(HtmlTableRow({Number(number), Utf8(CallPartyText(call)), Text(call.address),
                                 Text(call.dateTime), Utf8(CallDurationText(call.duration)),
                                 Utf8(CallDirectionText(call)), Utf8(CallKindText(call.kind))},
                                false));
}

void AddBookmarkRow(const HandoverBookmark& bookmark, std::vector<std::string>& rows)
{
    // The folder is the parent's title, or empty when the bookmark has no parent. This row has no
    // number column, though the record still consumes a number.
    const std::string folder = bookmark.parent != nullptr ? Text(bookmark.parent->title) : std::string();
    rows.push_back(HtmlTableRow({Text(bookmark.title), folder, Text(bookmark.url)}, false));
}

void AddRecordRows(const RowRecord& record, int number, std::vector<std::string>& rows)
{
    std::visit(
        Overloaded{
            [](std::monostate) {},
            [&](const HandoverContact* contact) { AddContactRows(*contact, number, rows); },
            [&](const HandoverConversation* conversation) { AddConversationRows(*conversation, number, rows); },
            [&](const HandoverNote* note) { AddNoteRow(*note, number, rows); },
            [&](const HandoverBookmark* bookmark) { AddBookmarkRow(*bookmark, rows); },
            [&](const HandoverCall* call) { AddCallRow(*call, number, rows); },
        },
        record);
}

} // namespace

// Escapes byte by byte. UTF-8 continuation bytes never equal these ASCII characters, so multibyte
// text passes through unchanged.
std::string EscapeHtml(const char* utf8)
{
    std::string escaped;
    if (utf8 == nullptr)
        return escaped;
    for (const char* c = utf8; *c != '\0'; ++c) {
        switch (*c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += *c;
            break;
        }
    }
    return escaped;
}

std::string EscapeHtml(const wxString& text)
{
    return EscapeHtml(text.utf8_str().data());
}

std::string HtmlTableRow(const std::vector<std::string>& cells, bool header)
{
    std::vector<std::string> escaped;
    escaped.reserve(cells.size());
    for (const std::string& cell : cells)
        escaped.push_back(EscapeHtml(cell.c_str()));
    return HtmlMarkupRow(escaped, header);
}

std::string HtmlMarkupRow(const std::vector<std::string>& markupCells, bool header)
{
    // header picks th cells for the column titles and td cells for data.
    const char* open = header ? "<th>" : "<td>";
    const char* close = header ? "</th>" : "</td>";
    std::string row = "<tr>";
    for (const std::string& cell : markupCells)
        row.append(open).append(cell).append(close);
    row += "</tr>";
    return row;
}

std::vector<std::string> BuildHtmlRows(const HtmlExportRequest& request)
{
    std::vector<std::string> rows;
    const Cells header = HeaderCells(request.kind);
    // An unknown kind gives no rows, not even a header.
    if (header.empty())
        return rows;
    rows.push_back(HtmlTableRow(header, true));
    // Without records, only the header row is returned.
    if (request.records == nullptr)
        return rows;

    // Numbers count only records that are not skipped, starting at 1. Example: rowIndexes {5, 0,
    // 2} over three records where record 0 holds nothing: 5 is out of range, 0 is empty, and 2
    // gets number 1.
    int number = 0;
    for (unsigned index : request.rowIndexes) {
        if (index >= request.records->size())
            continue;
        const RowRecord& record = (*request.records)[index];
        if (HoldsNothing(record))
            continue;
        AddRecordRows(record, ++number, rows);
    }
    return rows;
}
