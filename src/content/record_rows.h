#pragma once
// Rows of the contact, conversation, note, bookmark and call lists: one row per
// record in list order, each carrying the record itself as rowRecord (owned
// by the DeviceTable). Null texts of a record give empty cells.

#include <vector>

#include <devicekit/devicekit.h>

#include "content/content_row.h"

// Name, Phone, Email and Address. Properties that say their kind (backups)
// give the first phone, e-mail address and postal address, wherever they
// stand; properties that all leave the kind unknown (folder devices) give
// the values of the first three in list order. A missing one leaves its cell
// empty. Null entries of the vector are skipped.
std::vector<ContentRow> BuildContactRows(const std::vector<HandoverContact*>& sortedContacts);

// Name, Phone; from the head along the next links. A group chat without a
// name is named by its members.
std::vector<ContentRow> BuildConversationRows(const HandoverConversation* head);

// Title, Content, ContentType, Folder, Created, Modified; from the head along
// the next links. A locked note's content reads "Locked".
std::vector<ContentRow> BuildNoteRows(const HandoverNote* head);

// Title, Folder (the parent's title), Url, for two levels below the root:
// each top node that has a non-empty URL, then every child of that top node
// whatever its URL. The root and deeper levels get no row.
std::vector<ContentRow> BuildBookmarkRows(const HandoverBookmark* root);

// Name (the number when no contact has it), Number, Date, Duration,
// Direction, Type; from the head along the next links.
std::vector<ContentRow> BuildCallRows(const HandoverCall* head);
