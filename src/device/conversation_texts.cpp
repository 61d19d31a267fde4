/*
 * Picks the second text of a conversation row: the phone number of a chat of two, or a group's
 * members when the group has a name that differs from them.
 */
#include "device/conversation_texts.h"

wxString ConversationNumberText(const HandoverConversation& conversation)
{
    if (conversation.members == nullptr)
        return wxString::FromUTF8(conversation.phoneNumber ? conversation.phoneNumber : "");
    const wxString members = wxString::FromUTF8(conversation.members);
    const wxString name = wxString::FromUTF8(conversation.name ? conversation.name : "");
    return name.empty() || name == members ? wxString() : members;
}
