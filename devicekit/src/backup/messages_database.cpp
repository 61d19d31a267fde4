/*
 * Turns a backup's messages database into a list of conversations in the arena, newest
 * conversation first, each holding its messages oldest first with their attachment lines and
 * tapback reactions. MessagesDatabase::Read opens the database and hands it to a single-use
 * SmsReader, whose maps fill in a fixed order. Handles come first because chat members and senders
 * are looked up in them. Attachments come before messages because a message without text is kept
 * only when it has attachment lines. Messages sorted by time are then placed into conversations,
 * reactions are applied to their targets, and finally the conversations are linked and named. A
 * missing table or column shrinks the result; only an unreadable message table gives null.
 */
#include "backup/messages_database.h"

#include "backup/apple_time.h"
#include "backup/record_query.h"
#include "backup/typedstream_text.h"
#include "contact_names.h"
#include "sqlite_database.h"
#include "utf8_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace devicekit {

namespace {

// associated_message_type of a reaction (a tapback) and of taking one back:
// the same six kinds, in this order, 1000 apart.
constexpr std::int64_t kFirstReaction = 2000;
constexpr std::int64_t kFirstRemoval = 3000;
// Indexed by type minus kFirstReaction or kFirstRemoval, so 2001 adds a "Liked" and 3001 takes one
// back; the order must match the kinds.
const char* const kReactionWords[] = {"Loved", "Liked", "Disliked", "Laughed at", "Emphasized", "Questioned"};
// Six, taken from the array, so both type ranges stay within kReactionWords.
constexpr std::int64_t kReactionKinds = sizeof(kReactionWords) / sizeof(kReactionWords[0]);

// A date above this is in nanoseconds (systems since iOS 11), below it in
// seconds; both are ordered as nanoseconds.
constexpr double kNanosecondsAbove = 1e12;

const char kObjectReplacement[] = "\xef\xbf\xbc"; // U+FFFC, where an attachment sits in the text

// The text as shown: without the marks of the attachments, which are listed
// on their own.
std::string ShownText(const std::string& text)
{
    // Three bytes, because sizeof also counts the terminating NUL.
    const std::size_t markSize = sizeof(kObjectReplacement) - 1;
    std::string shown;
    std::size_t from = 0;
    // Each span before a mark is copied and the mark skipped; for "a", U+FFFC, "b" the loop
    // appends "a" and the tail "b" follows, giving "ab".
    for (std::size_t mark = text.find(kObjectReplacement); mark != std::string::npos;
         mark = text.find(kObjectReplacement, from)) {
        shown.append(text, from, mark - from);
        from = mark + markSize;
    }
    // from stays 0 only when no mark was found (a mark at 0 moves it to 3), so the text is trimmed
    // without a copy.
    if (from == 0)
        return RecordQuery::Trimmed(text);
    shown.append(text, from, std::string::npos);
    return RecordQuery::Trimmed(shown);
}

// True only when every name is present; an empty set, as for a missing table, fails any non-empty
// list.
bool HasAll(const std::set<std::string>& columns, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (!columns.count(name))
            return false;
    }
    return true;
}

// What follows the last '/' or ':' of associated_message_guid ("p:0/<guid>",
// "bp:<guid>"): the guid of the message reacted to.
std::string TargetGuid(const std::string& associated)
{
    // "p:0/ABC" is cut at '/', "bp:ABC" at ':', giving "ABC" both times; a value with neither is
    // taken whole.
    const std::size_t cut = associated.find_last_of("/:");
    return cut == std::string::npos ? associated : associated.substr(cut + 1);
}

// A text shown on one line of a list: line breaks become spaces.
std::string OnOneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string LastComponent(const std::string& path)
{
    // "dir/sub/x.jpg" gives "x.jpg"; a path without '/' is returned unchanged.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AppendLine(std::string* lines, const std::string& line)
{
    // Newlines separate lines rather than end them, so there is none before the first line or
    // after the last.
    if (!lines->empty())
        *lines += '\n';
    *lines += line;
}

struct Chat {
    std::string identifier;
    std::string displayName;
    // Holds distinct addresses only, so a size of one marks a chat of two and more than one marks
    // a group.
    std::vector<std::int64_t> handles; // ROWIDs in handle, one per address
};

// A message row worth keeping: a message to show, or a reaction to one.
struct Row {
    std::int64_t rowId = 0;
    double date = 0;  // as stored
    // Stored seconds are scaled to nanoseconds, so old and new rows sort together.
    double order = 0; // in nanoseconds
    std::int64_t handle = 0;
    std::int64_t type = 0; // associated_message_type
    bool fromMe = false;
    std::string text; // shown text; for a reaction, the guid it refers to
    std::string guid;
};

// kind is 0 to 5 and indexes kReactionWords; handle is compared only for reactions not from me.
struct Reaction {
    std::int64_t kind;
    bool fromMe;
    std::int64_t handle;
};

// Reactions gather here during React and become the message's text only after every row has been
// applied.
struct ShownMessage {
    HandoverMessage* message;
    std::size_t conversation;
    std::vector<Reaction> reactions;
};

// Filled by Show in time order, so newest and newestRowId end up as those of the latest message,
// which Conversations sorts on.
struct PendingConversation {
    const Chat* chat = nullptr; // null for messages without a chat
    std::int64_t peer = 0;      // the handle of a chat of two or of a chatless group
    std::string address;        // the handle's address when there is no chat
    HandoverMessage* head = nullptr;
    HandoverMessage* last = nullptr;
    double newest = 0;
    std::int64_t newestRowId = 0;
};

// Its state is filled step by step by Read and never reset.
class SmsReader {
public:
    SmsReader(const SqliteDatabase& db, RecordArena* arena, const HandoverContact* contacts)
        : db_(db), arena_(arena), names_(contacts)
    {
    }

    HandoverConversation* Read(int* count);

private:
    void ReadHandles();
    void ReadChats();
    void ReadAttachments();
    bool ReadMessages(std::vector<Row>* rows);
    void Show(const Row& row);
    void React(const Row& row);
    HandoverConversation* Conversations(int* count);

    std::size_t ConversationOf(const Row& row);
    // The name of a handle's contact, else its address; null for an unknown
    // handle. Kept once per handle.
    const char* NameOrAddress(std::int64_t handle);
    const char* Kept(const std::string& text) { return arena_->Keep(text); }

    const SqliteDatabase& db_;
    RecordArena* arena_;
    ContactNames names_;

    // ROWID to trimmed address; handles whose address is empty are absent.
    std::unordered_map<std::int64_t, std::string> handles_;
    // Null results are cached too, so an unknown handle is looked up only once.
    std::unordered_map<std::int64_t, const char*> shownHandles_;
    std::unordered_map<std::int64_t, Chat> chats_;
    // Each message maps to the first known chat it is joined to.
    std::unordered_map<std::int64_t, std::int64_t> chatOfMessage_;
    std::unordered_map<std::int64_t, std::string> attachmentLines_; // by message

    std::vector<PendingConversation> conversations_;
    // Both map to indices into conversations_, so each chat or chatless address gets exactly one
    // conversation.
    std::unordered_map<std::int64_t, std::size_t> conversationOfChat_;
    std::unordered_map<std::string, std::size_t> conversationOfAddress_;
    std::vector<ShownMessage> shown_;
    // Filled by ReadMessages before any Show, so Show indexes only targets that some reaction
    // names.
    std::unordered_set<std::string> reactedTo_;                // guids of messages with reactions
    // When two shown messages share a guid, the later one wins.
    std::unordered_map<std::string, std::size_t> shownByGuid_; // of those, into shown_
};

void SmsReader::ReadHandles()
{
    // Without the id column no handle has an address, so senders and members stay unknown.
    if (!db_.HasColumn("handle", "id"))
        return;
    auto rows = db_.Prepare("SELECT ROWID, id FROM handle");
    while (rows && rows->Step()) {
        // Rows whose address is empty after cleaning are skipped.
        std::string address = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(1)));
        if (!address.empty())
            handles_.emplace(rows->Int(0), std::move(address));
    }
}

void SmsReader::ReadChats()
{
    const std::set<std::string> columns = db_.Columns("chat");
    // No chat table means no message belongs to a chat; every message is then grouped by address.
    if (columns.empty())
        return;
    auto rows = db_.Prepare("SELECT ROWID, " + RecordQuery::ColumnOr(columns, "chat_identifier", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "display_name", "NULL") + " FROM chat");
    while (rows && rows->Step()) {
        Chat& chat = chats_[rows->Int(0)];
        chat.identifier = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(1)));
        chat.displayName = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(2)));
    }

    if (HasAll(db_.Columns("chat_handle_join"), {"chat_id", "handle_id"})) {
        // The same address over two services is one member.
        std::unordered_map<std::int64_t, std::unordered_set<std::string>> addresses;
        rows = db_.Prepare("SELECT chat_id, handle_id FROM chat_handle_join");
        while (rows && rows->Step()) {
            const auto chat = chats_.find(rows->Int(0));
            const auto handle = handles_.find(rows->Int(1));
            // insert(...).second is false for an address already seen in this chat, so a second
            // handle with that address is not added.
            if (chat != chats_.end() && handle != handles_.end() &&
                addresses[chat->first].insert(handle->second).second)
                chat->second.handles.push_back(handle->first);
        }
    }

    if (HasAll(db_.Columns("chat_message_join"), {"chat_id", "message_id"})) {
        rows = db_.Prepare("SELECT chat_id, message_id FROM chat_message_join");
        while (rows && rows->Step()) {
            // try_emplace keeps the first chat listed for a message; joins to chats that were not
            // read are ignored.
            if (chats_.count(rows->Int(0)))
                chatOfMessage_.try_emplace(rows->Int(1), rows->Int(0));
        }
    }
}

void SmsReader::ReadAttachments()
{
    const std::set<std::string> columns = db_.Columns("attachment");
    // Both tables are needed; without either, no message gets attachment lines.
    if (columns.empty() || !HasAll(db_.Columns("message_attachment_join"), {"message_id", "attachment_id"}))
        return;
    std::unordered_map<std::int64_t, std::string> lines;
    auto rows = db_.Prepare("SELECT ROWID, " + RecordQuery::ColumnOr(columns, "filename", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "mime_type", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "transfer_name", "NULL") + " FROM attachment");
    while (rows && rows->Step()) {
        // The transfer name is preferred; the last path part of the stored filename stands in when
        // it is empty.
        std::string name = RecordQuery::Trimmed(OnOneLine(RecordQuery::Utf8Prefix(rows->Text(3))));
        if (name.empty())
            name = RecordQuery::Trimmed(OnOneLine(LastComponent(RecordQuery::Utf8Prefix(rows->Text(1)))));
        const std::string type = RecordQuery::Trimmed(OnOneLine(RecordQuery::Utf8Prefix(rows->Text(2))));
        std::string line = name;
        // "a.jpg" with "image/jpeg" gives "a.jpg (image/jpeg)"; without a name the line is just
        // the type, and with neither the attachment is dropped.
        if (!type.empty())
            line += name.empty() ? type : " (" + type + ")";
        if (!line.empty())
            lines.emplace(rows->Int(0), std::move(line));
    }

    rows = db_.Prepare("SELECT message_id, attachment_id FROM message_attachment_join");
    while (rows && rows->Step()) {
        const auto line = lines.find(rows->Int(1));
        // A message with several attachments gets one line for each, joined by newlines.
        if (line != lines.end())
            AppendLine(&attachmentLines_[rows->Int(0)], line->second);
    }
}

bool SmsReader::ReadMessages(std::vector<Row>* kept)
{
    const std::set<std::string> columns = db_.Columns("message");
    if (columns.empty())
        return false;
    // Result positions: 0 ROWID, 1 text, 2 attributedBody, 3 handle_id, 4 date, 5 is_from_me, 6
    // guid, 7 associated_message_guid, 8 associated_message_type, 9 item_type; a missing column
    // reads as NULL or 0.
    auto rows = db_.Prepare("SELECT ROWID, " + RecordQuery::ColumnOr(columns, "text", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "attributedBody", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "handle_id", "0") + ", " +
                            RecordQuery::ColumnOr(columns, "date", "0") + ", " +
                            RecordQuery::ColumnOr(columns, "is_from_me", "0") + ", " +
                            RecordQuery::ColumnOr(columns, "guid", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "associated_message_guid", "NULL") + ", " +
                            RecordQuery::ColumnOr(columns, "associated_message_type", "0") + ", " +
                            RecordQuery::ColumnOr(columns, "item_type", "0") + " FROM message");
    // A query that cannot be prepared is treated like a missing table.
    if (!rows)
        return false;
    while (rows->Step()) {
        // Group events (renames, members joining) and the kinds of associated
        // messages not shown (edits, stickers, custom reactions) are left out.
        if (rows->Int(9) != 0)
            continue;
        const std::int64_t type = rows->Int(8);
        // Both ranges are six wide: 2005 is a reaction, while 2006 is skipped by the next check.
        const bool reaction = (type >= kFirstReaction && type < kFirstReaction + kReactionKinds) ||
                              (type >= kFirstRemoval && type < kFirstRemoval + kReactionKinds);
        if (type != 0 && !reaction)
            continue;

        Row row;
        row.rowId = rows->Int(0);
        row.handle = rows->Int(3);
        row.date = rows->Real(4);
        // A stored 7e17 is kept as it is, and a stored 7e8 becomes 7e17.
        row.order = std::fabs(row.date) > kNanosecondsAbove ? row.date : row.date * 1e9;
        row.fromMe = rows->Int(5) != 0;
        row.type = type;
        if (reaction) {
            row.text = TargetGuid(RecordQuery::Utf8Prefix(rows->Text(7)));
            // A reaction with an empty target guid is dropped before it is recorded in reactedTo_.
            if (row.text.empty())
                continue;
            reactedTo_.insert(row.text);
        } else {
            row.guid = RecordQuery::Utf8Prefix(rows->Text(6));
            std::string text = RecordQuery::Utf8Prefix(rows->Text(1));
            // An empty text column falls back to decoding attributedBody; a body that does not
            // decode leaves the text empty.
            if (text.empty() && !rows->IsNull(2)) {
                const std::string body = rows->Blob(2);
                text = TypedStreamText::Read(reinterpret_cast<const unsigned char*>(body.data()), body.size())
                           .value_or(std::string());
            }
            row.text = ShownText(text);
            // This relies on ReadAttachments having run: a message with neither text nor
            // attachment lines has nothing to show.
            if (row.text.empty() && !attachmentLines_.count(row.rowId))
                continue;
        }
        kept->push_back(std::move(row));
    }
    return true;
}

const char* SmsReader::NameOrAddress(std::int64_t handle)
{
    const auto cached = shownHandles_.find(handle);
    if (cached != shownHandles_.end())
        return cached->second;
    const char* shown = nullptr;
    const auto address = handles_.find(handle);
    if (address != handles_.end()) {
        // A contact's name found by address is preferred; either way the text is kept in the arena
        // once and reused.
        const char* name = names_.Find(address->second.c_str());
        shown = Kept(RecordQuery::Utf8Prefix(std::string(name ? name : address->second.c_str())));
    }
    shownHandles_.emplace(handle, shown);
    return shown;
}

std::size_t SmsReader::ConversationOf(const Row& row)
{
    const auto chat = chatOfMessage_.find(row.rowId);
    if (chat != chatOfMessage_.end()) {
        // The next index is reserved only the first time a chat is seen, so its conversation is
        // created once.
        const auto [known, added] = conversationOfChat_.try_emplace(chat->second, conversations_.size());
        if (added) {
            PendingConversation& conversation = conversations_.emplace_back();
            // The chat exists, because chatOfMessage_ holds only chats read by ReadChats, so
            // operator[] inserts nothing here.
            conversation.chat = &chats_[chat->second];
            // Only a chat with one distinct address gets a peer, which stands in for senders whose
            // handle is unknown.
            if (conversation.chat->handles.size() == 1)
                conversation.peer = conversation.chat->handles.front();
        }
        return known->second;
    }
    // A message outside every chat joins the others of its handle's address.
    const auto handle = handles_.find(row.handle);
    // An unknown handle maps to the empty address, so all such messages share one conversation.
    const std::string address = handle != handles_.end() ? handle->second : std::string();
    const auto [known, added] = conversationOfAddress_.try_emplace(address, conversations_.size());
    if (added) {
        PendingConversation& conversation = conversations_.emplace_back();
        conversation.address = address;
        if (handle != handles_.end())
            conversation.peer = handle->first;
    }
    return known->second;
}

void SmsReader::Show(const Row& row)
{
    const std::size_t index = ConversationOf(row);
    PendingConversation& conversation = conversations_[index];

    HandoverMessage* message = arena_->NewMessage();
    if (!row.text.empty())
        message->text = Kept(row.text);
    // An empty local time leaves dateTime unset.
    const std::string dateTime = AppleTime::LocalText(row.date);
    if (!dateTime.empty())
        message->dateTime = Kept(dateTime);
    message->sent = row.fromMe ? 1 : 0;
    // An incoming message whose handle is unknown, such as handle 0 in a chat of two, is credited
    // to the conversation's peer.
    if (!row.fromMe) {
        message->sender = NameOrAddress(row.handle);
        if (!message->sender && conversation.peer)
            message->sender = NameOrAddress(conversation.peer);
    }
    const auto attachments = attachmentLines_.find(row.rowId);
    if (attachments != attachmentLines_.end())
        message->attachments = Kept(attachments->second);

    (conversation.last ? conversation.last->next : conversation.head) = message;
    conversation.last = message;
    conversation.newest = row.order;
    conversation.newestRowId = row.rowId;
    // Only messages that some reaction names are indexed, which keeps shownByGuid_ small.
    if (reactedTo_.count(row.guid))
        shownByGuid_[row.guid] = shown_.size();
    shown_.push_back({message, index, {}});
}

void SmsReader::React(const Row& row)
{
    // A reaction whose target was not shown, because it was left out or absent, is ignored.
    const auto target = shownByGuid_.find(row.text);
    if (target == shownByGuid_.end())
        return;
    std::vector<Reaction>& reactions = shown_[target->second].reactions;
    // Only types from the two ranges get here, so any type below 3000 adds a reaction.
    if (row.type < kFirstRemoval) {
        reactions.push_back({row.type - kFirstReaction, row.fromMe, row.handle});
        return;
    }
    // Taking a reaction back removes the latest of that kind by that sender.
    const std::int64_t kind = row.type - kFirstRemoval;
    for (auto reaction = reactions.rbegin(); reaction != reactions.rend(); ++reaction) {
        // For my own reactions the handle is not compared, so any fromMe reaction of that kind
        // matches.
        if (reaction->kind == kind && reaction->fromMe == row.fromMe &&
            (row.fromMe || reaction->handle == row.handle)) {
            // next(r).base() is the forward iterator to the same element; with Liked, Loved, Liked
            // all by me, taking back a Like removes the last one.
            reactions.erase(std::next(reaction).base());
            return;
        }
    }
}

HandoverConversation* SmsReader::Conversations(int* count)
{
    std::vector<std::size_t> order(conversations_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Each conversation holds at least one message, so newest is set; equal times fall back to the
    // higher ROWID, which makes the order deterministic.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PendingConversation& left = conversations_[a];
        const PendingConversation& right = conversations_[b];
        if (left.newest != right.newest)
            return left.newest > right.newest;
        return left.newestRowId > right.newestRowId;
    });

    HandoverConversation* head = nullptr;
    HandoverConversation** tail = &head;
    for (std::size_t index : order) {
        const PendingConversation& pending = conversations_[index];
        HandoverConversation* conversation = arena_->NewConversation();
        conversation->messages = pending.head;
        const Chat* chat = pending.chat;
        if (!chat) {
            if (!pending.address.empty()) {
                conversation->phoneNumber = Kept(pending.address);
                if (const char* name = names_.Find(pending.address.c_str()))
                    conversation->name = Kept(RecordQuery::Utf8Prefix(std::string(name)));
            }
        } else if (chat->handles.size() > 1) {
            std::string members;
            for (std::int64_t handle : chat->handles) {
                if (!members.empty())
                    members += ", ";
                if (const char* member = NameOrAddress(handle))
                    members += member;
            }
            conversation->members = Kept(members);
            if (!chat->identifier.empty())
                conversation->phoneNumber = Kept(chat->identifier);
            // A group without a display name is named by its member list, reusing the same kept
            // text.
            conversation->name = chat->displayName.empty() ? conversation->members : Kept(chat->displayName);
        } else {
            // A chat of two; an old one may not list its member, whose
            // address is then the chat's identifier.
            const std::string address = pending.peer ? handles_[pending.peer] : chat->identifier;
            if (!address.empty())
                conversation->phoneNumber = Kept(address);
            if (!chat->displayName.empty())
                conversation->name = Kept(chat->displayName);
            else if (const char* name = address.empty() ? nullptr : names_.Find(address.c_str()))
                conversation->name = Kept(RecordQuery::Utf8Prefix(std::string(name)));
        }
        *tail = conversation;
        // tail points at the last next field, so appending takes constant time and keeps the
        // sorted order.
        tail = &conversation->next;
    }
    if (count)
        *count = static_cast<int>(order.size());
    return head;
}

HandoverConversation* SmsReader::Read(int* count)
{
    ReadHandles();
    ReadChats();
    ReadAttachments();
    std::vector<Row> rows;
    if (!ReadMessages(&rows))
        return nullptr;
    // Sorting by time and then ROWID appends messages oldest first and applies reactions in the
    // order they happened, so a removal finds the reaction it undoes.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.rowId < b.rowId;
    });
    shown_.reserve(rows.size());
    // Every message is shown before any reaction, so a reaction stored earlier than its target
    // still finds it.
    for (const Row& row : rows) {
        if (row.type == 0)
            Show(row);
    }
    for (const Row& row : rows) {
        if (row.type != 0)
            React(row);
    }
    for (const ShownMessage& shown : shown_) {
        std::string lines;
        for (const Reaction& reaction : shown.reactions) {
            const PendingConversation& conversation = conversations_[shown.conversation];
            // As in Show, an unknown reacting handle falls back to the peer of a chat of two; a
            // reaction with no name at all is left out.
            const char* who = reaction.fromMe ? "Me" : NameOrAddress(reaction.handle);
            if (!who && conversation.peer)
                who = NameOrAddress(conversation.peer);
            if (who)
                AppendLine(&lines, std::string(kReactionWords[reaction.kind]) + " by " + who);
        }
        if (!lines.empty())
            shown.message->reactions = Kept(lines);
    }
    return Conversations(count);
}

} // namespace

HandoverConversation* MessagesDatabase::Read(const std::string& smsDb, RecordArena* arena, int* count,
                                             const HandoverContact* contacts)
{
    // count is cleared first, so every failure reports 0 conversations.
    if (count)
        *count = 0;
    const auto db = SqliteDatabase::Open(smsDb);
    // A file that cannot be opened gives null.
    if (!db)
        return nullptr;
    return SmsReader(*db, arena, contacts).Read(count);
}

} // namespace devicekit
