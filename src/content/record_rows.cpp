/*
 * Builds ContentRow vectors for contacts, conversations, notes, bookmarks and calls by copying
 * each Handover record's fields into the row's text cells and keeping a pointer to the record as
 * rowRecord. Linked lists go through RowsOfLinkedList, which walks the next links and lets a
 * lambda for each kind fill the texts. Contacts come as a vector, and bookmarks as a tree walked
 * two levels deep. FillPropertyCells picks a contact's property cells, either by kind or by
 * position.
 */
#include "content/record_rows.h"

#include <wx/intl.h>

#include "app/base/text_format.h"
#include "device/call_texts.h"
#include "device/conversation_texts.h"

namespace {

// The folder cell names the node the walk came from, which is the node's parent.
ContentRow BookmarkRow(const HandoverBookmark* node, const HandoverBookmark* parent)
{
    ContentRow row;
    row.texts[0] = Utf8ToString(node->title);
    row.texts[1] = Utf8ToString(parent->title);
    row.texts[2] = Utf8ToString(node->url);
    row.rowRecord = node;
    return row;
}

// One row per record from the head along the next links; fill sets the texts.
template <typename Record, typename Fill>
std::vector<ContentRow> RowsOfLinkedList(const Record* head, Fill fill)
{
    std::vector<ContentRow> rows;
    // A null head gives no rows.
    for (const Record* record = head; record != nullptr; record = record->next) {
        ContentRow row;
        fill(*record, row);
        // rowRecord points at the caller's record, so those records must outlive the rows.
        row.rowRecord = record;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The Phone, Email and Address cells of a contact.
void FillPropertyCells(const HandoverProperty* properties, ContentRow& row)
{
    // One property with a known kind is enough to choose the by-kind layout for the whole contact,
    // and the loop stops at the first one it finds.
    bool kinds = false;
    for (const HandoverProperty* property = properties; property != nullptr && !kinds; property = property->next)
        kinds = property->kind != HANDOVER_PROPERTY_OTHER;
    if (!kinds) {
        // In position mode the first three properties go to columns 1, 2 and 3 whatever they hold;
        // a fourth and later ones are dropped.
        int column = 1;
        for (const HandoverProperty* property = properties; property != nullptr && column <= 3;
             property = property->next)
            row.texts[column++] = Utf8ToString(property->value);
        return;
    }
    bool filled[3] = {false, false, false};
    for (const HandoverProperty* property = properties; property != nullptr; property = property->next) {
        // Example: Email a, Phone b, Phone c puts a in column 2 and b in column 1. The second
        // phone is skipped because filled[0] is set, and Address stays empty.
        int slot = -1;
        if (property->kind == HANDOVER_PROPERTY_PHONE)
            slot = 0;
        else if (property->kind == HANDOVER_PROPERTY_EMAIL)
            slot = 1;
        else if (property->kind == HANDOVER_PROPERTY_ADDRESS)
            slot = 2;
        // Other kinds, and repeats of an already filled slot, are skipped, so the first property
        // of each kind wins.
        if (slot < 0 || filled[slot])
            continue;
        filled[slot] = true;
        row.texts[1 + slot] = Utf8ToString(property->value);
    }
}

} // namespace

std::vector<ContentRow> BuildContactRows(const std::vector<HandoverContact*>& sortedContacts)
{
    std::vector<ContentRow> rows;
    rows.reserve(sortedContacts.size());
    for (const HandoverContact* contact : sortedContacts) {
        // A null entry is dropped without leaving a gap, and the other rows keep the vector's
        // order.
        if (contact == nullptr)
            continue;
        ContentRow row;
        row.texts[0] = Utf8ToString(contact->name);
        FillPropertyCells(contact->properties, row);
        row.rowRecord = contact;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ContentRow> BuildConversationRows(const HandoverConversation* head)
{
    return RowsOfLinkedList(head, [](const HandoverConversation& conversation, ContentRow& row) {
        row.texts[0] = Utf8ToString(conversation.name);
        // An empty name, whether null or blank, falls back to the members text.
        if (row.texts[0].empty())
            row.texts[0] = Utf8ToString(conversation.members);
        row.texts[1] = ConversationNumberText(conversation);
    });
}

std::vector<ContentRow> BuildNoteRows(const HandoverNote* head)
{
    return RowsOfLinkedList(head, [](const HandoverNote& note, ContentRow& row) {
        row.texts[0] = Utf8ToString(note.title);
        // A locked note shows the translated "Locked" whatever its content field holds.
        row.texts[1] = note.locked != 0 ? _("Locked") : Utf8ToString(note.content);
        row.texts[2] = Utf8ToString(note.contentType);
        row.texts[3] = Utf8ToString(note.folder);
        row.texts[4] = Utf8ToString(note.created);
        row.texts[5] = Utf8ToString(note.modified);
    });
}

std::vector<ContentRow> BuildBookmarkRows(const HandoverBookmark* root)
{
    std::vector<ContentRow> rows;
    if (root == nullptr)
        return rows;
    for (const HandoverBookmark* top = root->firstChild; top != nullptr; top = top->nextSibling) {
        // A top node without a URL acts as a folder and gets no row of its own, but its children
        // still get rows, with its title as their folder.
        if (top->url != nullptr && top->url[0] != '\0')
            rows.push_back(BookmarkRow(top, root));
        // Grandchildren are never visited.
        for (const HandoverBookmark* child = top->firstChild; child != nullptr; child = child->nextSibling)
            rows.push_back(BookmarkRow(child, top));
    }
    return rows;
}

std::vector<ContentRow> BuildCallRows(const HandoverCall* head)
{
    return RowsOfLinkedList(head, [](const HandoverCall& call, ContentRow& row) {
        row.texts[0] = CallPartyText(call);
        row.texts[1] = Utf8ToString(call.address);
        row.texts[2] = Utf8ToString(call.dateTime);
        row.texts[3] = CallDurationText(call.duration);
        row.texts[4] = CallDirectionText(call);
        row.texts[5] = CallKindText(call.kind);
    });
}
