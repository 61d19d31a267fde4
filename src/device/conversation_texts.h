#pragma once
// What the conversation list and the conversation page say of a
// conversation beside its name. Shared by the rows and the HTML page.

#include <devicekit/devicekit.h>
#include <wx/string.h>

// The number or address of a chat of two. A group chat's identifier is the
// messages database's own name for it ("chat493817204618273645") and means
// nothing to a person: a group shows its members instead, unless its name
// already is its members or it has none (then its members stand as its name).
wxString ConversationNumberText(const HandoverConversation& conversation);
