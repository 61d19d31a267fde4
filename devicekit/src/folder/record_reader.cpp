/*
 * Turns the contacts, messages, notes and bookmarks files under a device folder's records/ folder
 * into linked records allocated from the caller's RecordArena. Each member method parses its file
 * with PlistFile::Read at the path FolderDevice::RecordPath gives and passes the root to the
 * matching static *From function, which can also be called with a tree parsed elsewhere. Those
 * functions visit dicts through PlistFile::ForEachDict and chain records in file order with
 * ListBuilder. Messages takes a contact list, normally the one Contacts returned, to name
 * conversations, and bookmarks form a depth-limited tree rather than a flat list.
 */
#include "folder/record_reader.h"

#include "contact_names.h"
#include "folder/folder_device.h"
#include "plist_file.h"

#include <functional>
#include <unordered_map>

namespace devicekit {

namespace {

// Appends records to a singly linked list through the address of the last
// link, so each list is built in file order in one pass.
template <typename Record>
class ListBuilder {
public:
    // tail_ always points at the link the next record goes into, and nulling the head first makes
    // a list with no records come back as null. After appending A and then B, the head is A,
    // A->next is B and tail_ is &B->next.
    explicit ListBuilder(Record** head) : tail_(head) { *head = nullptr; }
    void Append(Record* record, Record** nextField)
    {
        *tail_ = record;
        tail_ = nextField;
        ++count_;
    }
    int Count() const { return count_; }

private:
    Record** tail_;
    int count_ = 0;
};

// Lets every caller pass a null count when it does not want one.
void SetCount(int* count, int value)
{
    if (count)
        *count = value;
}

} // namespace

HandoverContact* RecordReader::Contacts(RecordArena* arena, int* count) const
{
    PlistPtr file = PlistFile::Read(FolderDevice::RecordPath(folder_, "contacts"));
    return ContactsFrom(file.get(), arena, count);
}

HandoverConversation* RecordReader::Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    PlistPtr file = PlistFile::Read(FolderDevice::RecordPath(folder_, "messages"));
    return MessagesFrom(file.get(), arena, count, contacts);
}

HandoverNote* RecordReader::Notes(RecordArena* arena, int* count) const
{
    PlistPtr file = PlistFile::Read(FolderDevice::RecordPath(folder_, "notes"));
    return NotesFrom(file.get(), arena, count);
}

HandoverBookmark* RecordReader::Bookmarks(RecordArena* arena, int* count) const
{
    PlistPtr file = PlistFile::Read(FolderDevice::RecordPath(folder_, "bookmarks"));
    return BookmarksFrom(file.get(), arena, count);
}

HandoverContact* RecordReader::ContactsFrom(plist_t file, RecordArena* arena, int* count)
{
    HandoverContact* head = nullptr;
    ListBuilder<HandoverContact> contacts(&head);
    // Each contact's properties are linked in a nested pass of their own, so a contact whose
    // "properties" pass yields no dicts keeps a null properties head.
    PlistFile::ForEachDict(file, [&](plist_t source) {
        HandoverContact* contact = arena->NewContact();
        contact->name = arena->Text(source, "name");
        ListBuilder<HandoverProperty> properties(&contact->properties);
        PlistFile::ForEachDict(PlistFile::GetTyped(source, "properties", PLIST_ARRAY), [&](plist_t item) {
            HandoverProperty* property = arena->NewProperty();
            property->label = arena->Text(item, "label");
            property->value = arena->Text(item, "value");
            properties.Append(property, &property->next);
        });
        contacts.Append(contact, &contact->next);
    });
    SetCount(count, contacts.Count());
    return head;
}

HandoverConversation* RecordReader::MessagesFrom(plist_t file, RecordArena* arena, int* count,
                                                 const HandoverContact* contactList)
{
    // The lookup is built once per call, before any conversation is read, and is consulted only
    // for conversations whose own "name" text is null.
    const ContactNames names(contactList);
    HandoverConversation* head = nullptr;
    ListBuilder<HandoverConversation> conversations(&head);
    PlistFile::ForEachDict(file, [&](plist_t source) {
        HandoverConversation* conversation = arena->NewConversation();
        conversation->phoneNumber = arena->Text(source, "phoneNumber");
        conversation->name = arena->Text(source, "name");
        if (!conversation->name) {
            // A copy: the contact list may be released before this one.
            if (const char* name = names.Find(conversation->phoneNumber))
                conversation->name = arena->Keep(name);
        }
        ListBuilder<HandoverMessage> messages(&conversation->messages);
        PlistFile::ForEachDict(PlistFile::GetTyped(source, "messages", PLIST_ARRAY), [&](plist_t item) {
            HandoverMessage* message = arena->NewMessage();
            message->text = arena->Text(item, "text");
            message->dateTime = arena->Text(item, "dateTime");
            // Normalised to exactly 0 or 1, whatever GetFlag returns.
            message->sent = PlistFile::GetFlag(item, "sent") ? 1 : 0;
            messages.Append(message, &message->next);
        });
        conversations.Append(conversation, &conversation->next);
    });
    SetCount(count, conversations.Count());
    return head;
}

HandoverNote* RecordReader::NotesFrom(plist_t file, RecordArena* arena, int* count)
{
    HandoverNote* head = nullptr;
    ListBuilder<HandoverNote> notes(&head);
    PlistFile::ForEachDict(file, [&](plist_t source) {
        HandoverNote* note = arena->NewNote();
        note->title = arena->Text(source, "title");
        note->content = arena->Text(source, "content");
        note->contentType = arena->Text(source, "contentType");
        notes.Append(note, &note->next);
    });
    SetCount(count, notes.Count());
    return head;
}

HandoverBookmark* RecordReader::BookmarksFrom(plist_t file, RecordArena* arena, int* count)
{
    // The count is zeroed before any check, so the early return for a null or non-dict root still
    // reports 0.
    SetCount(count, 0);
    if (!file || plist_get_node_type(file) != PLIST_DICT)
        return nullptr;
    int withUrl = 0;
    // A std::function rather than a bare lambda, because the body calls build on itself for each
    // child folder. withUrl counts every node whose url text is non-null and non-empty, the root
    // included.
    std::function<HandoverBookmark*(plist_t, HandoverBookmark*, int)> build =
        [&](plist_t source, HandoverBookmark* parent, int depth) {
            HandoverBookmark* node = arena->NewBookmark();
            node->parent = parent;
            node->title = arena->Text(source, "title");
            node->url = arena->Text(source, "url");
            if (node->url && *node->url)
                ++withUrl;
            // Depth is 0 at the root, so nodes at depth kMaxBookmarkDepth (32) are kept but their
            // "children" arrays are never read. With 40 nested folders, levels 33 and deeper are
            // left out, and their URLs are not counted.
            if (depth < kMaxBookmarkDepth) {
                ListBuilder<HandoverBookmark> children(&node->firstChild);
                PlistFile::ForEachDict(PlistFile::GetTyped(source, "children", PLIST_ARRAY), [&](plist_t child) {
                    HandoverBookmark* record = build(child, node, depth + 1);
                    children.Append(record, &record->nextSibling);
                });
            }
            return node;
        };
    HandoverBookmark* root = build(file, nullptr, 0);
    SetCount(count, withUrl);
    return root;
}

} // namespace devicekit
