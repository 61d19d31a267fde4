// The messages database (sms.db).

#include "backup_content.h"
#include "record_encodings.h"
#include "sqlite_file.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string MessageTable(bool attributedBody)
{
    // The attributedBody column exists only when requested. The message insert in WriteMessages
    // adds or leaves out the matching column and placeholder in the same way.
    return std::string("CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
                       "text TEXT, replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0, "
                       "subject TEXT, country TEXT, ") +
           (attributedBody ? "attributedBody BLOB, " : "") +
           "version INTEGER DEFAULT 0, type INTEGER DEFAULT 0, service TEXT, account TEXT, account_guid TEXT, "
           "error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER, "
           "is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_emote INTEGER DEFAULT 0, "
           "is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0, is_delayed INTEGER DEFAULT 0, "
           "is_auto_reply INTEGER DEFAULT 0, is_prepared INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0, "
           "is_system_message INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0, has_dd_results INTEGER DEFAULT 0, "
           "is_service_message INTEGER DEFAULT 0, is_forward INTEGER DEFAULT 0, was_downgraded INTEGER DEFAULT 0, "
           "is_archive INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, cache_roomnames TEXT, "
           "was_data_detected INTEGER DEFAULT 0, was_deduplicated INTEGER DEFAULT 0, "
           "is_audio_message INTEGER DEFAULT 0, is_played INTEGER DEFAULT 0, date_played INTEGER, "
           "item_type INTEGER DEFAULT 0, other_handle INTEGER DEFAULT 0, group_title TEXT, "
           "group_action_type INTEGER DEFAULT 0, share_status INTEGER DEFAULT 0, "
           "share_direction INTEGER DEFAULT 0, is_expirable INTEGER DEFAULT 0, expire_state INTEGER DEFAULT 0, "
           "message_action_type INTEGER DEFAULT 0, message_source INTEGER DEFAULT 0, "
           "associated_message_guid TEXT DEFAULT NULL, associated_message_type INTEGER DEFAULT 0, "
           "balloon_bundle_id TEXT DEFAULT NULL, payload_data BLOB, expressive_send_style_id TEXT DEFAULT NULL, "
           "associated_message_range_location INTEGER DEFAULT 0, associated_message_range_length INTEGER DEFAULT 0, "
           "time_expressive_send_played INTEGER DEFAULT 0, message_summary_info BLOB DEFAULT NULL, "
           "ck_sync_state INTEGER DEFAULT 0, ck_record_id TEXT DEFAULT NULL, ck_record_change_tag TEXT DEFAULT NULL, "
           "destination_caller_id TEXT DEFAULT NULL, sr_ck_sync_state INTEGER DEFAULT 0, "
           "reply_to_guid TEXT DEFAULT NULL, sort_id INTEGER DEFAULT 0, is_spam INTEGER DEFAULT 0, "
           "thread_originator_guid TEXT DEFAULT NULL, thread_originator_part TEXT DEFAULT NULL, "
           "date_retracted INTEGER DEFAULT 0, date_edited INTEGER DEFAULT 0, part_count INTEGER DEFAULT 0);";
}

// Run as one script after the message table. It also seeds _SqliteDatabaseProperties with its
// counter row.
const char kOtherTables[] =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
    "service TEXT NOT NULL, uncanonicalized_id TEXT, person_centric_id TEXT, UNIQUE (id, service));"
    "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
    "state INTEGER, account_id TEXT, properties BLOB, chat_identifier TEXT, service_name TEXT, room_name TEXT, "
    "account_login TEXT, is_archived INTEGER DEFAULT 0, last_addressed_handle TEXT, display_name TEXT, "
    "group_id TEXT, is_filtered INTEGER DEFAULT 0, successful_query INTEGER, engram_id TEXT, "
    "server_change_token TEXT, ck_sync_state INTEGER DEFAULT 0, original_group_id TEXT, "
    "last_read_message_timestamp INTEGER DEFAULT 0, cloudkit_record_id TEXT, "
    "last_addressed_sim_id TEXT, is_blackholed INTEGER DEFAULT 0, syndication_date INTEGER DEFAULT 0, "
    "syndication_type INTEGER DEFAULT 0);"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
    "created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT, mime_type TEXT, "
    "transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0, user_info BLOB, transfer_name TEXT, "
    "total_bytes INTEGER DEFAULT 0, is_sticker INTEGER DEFAULT 0, sticker_user_info BLOB, "
    "attribution_info BLOB, hide_attachment INTEGER DEFAULT 0, ck_sync_state INTEGER DEFAULT 0, "
    "ck_server_change_token_blob BLOB, ck_record_id TEXT DEFAULT NULL, original_guid TEXT UNIQUE NOT NULL, "
    "is_commsafety_sensitive INTEGER DEFAULT 0);"
    "CREATE TABLE chat_handle_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "handle_id INTEGER REFERENCES handle (ROWID) ON DELETE CASCADE, UNIQUE(chat_id, handle_id));"
    "CREATE TABLE chat_message_join (chat_id INTEGER REFERENCES chat (ROWID) ON DELETE CASCADE, "
    "message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, message_date INTEGER DEFAULT 0, "
    "PRIMARY KEY (chat_id, message_id));"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID) ON DELETE CASCADE, "
    "attachment_id INTEGER REFERENCES attachment (ROWID) ON DELETE CASCADE, UNIQUE(message_id, attachment_id));"
    "CREATE TABLE deleted_messages (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, guid TEXT NOT NULL);"
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, "
    "message_id);"
    "CREATE INDEX message_idx_handle_id ON message(handle_id);"
    "CREATE INDEX message_idx_date ON message(date);"
    "INSERT INTO _SqliteDatabaseProperties VALUES ('counter_in_all', '0');";

struct QueuedMessage {
    // Points into the MessageStore passed to WriteMessages, which outlives the queue.
    const MessageRecord* message;
    int chat; // ROWID of its chat
};

} // namespace

// Creates the schema and writes handles, chats, members and attachments, then the messages in date
// order. When newestInLog is above zero, the database runs in WAL mode and the newest messages are
// left only in the log.
void ContentDatabases::WriteMessages(const std::string& path, const MessageStore& store, PhoneEra era,
                                     std::size_t newestInLog)
{
    const bool modern = era == PhoneEra::Ios17;
    // Modern dates are whole seconds scaled to nanoseconds, so 100 seconds becomes
    // 100,000,000,000. Older eras keep plain seconds. Any fraction is dropped before scaling.
    auto stamp = [modern](std::int64_t unixSeconds) -> long long {
        const long long seconds = static_cast<long long>(AppleSeconds(unixSeconds));
        return modern ? seconds * 1000000000LL : seconds;
    };

    // The fixed seed is set before the database opens, and only when a write-ahead log will be
    // kept.
    if (newestInLog > 0)
        SqliteFile::SeedRandomness(2001);
    SqliteFile database(path);
    if (newestInLog > 0)
        database.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    database.Exec(MessageTable(modern));
    database.Exec(kOtherTables);
    database.Exec("BEGIN");

    // Messages get their ROWIDs in the order they were sent, across chats,
    // as on the phone.
    std::vector<QueuedMessage> queue;
    for (std::size_t chat = 0; chat < store.chats.size(); ++chat)
        for (const MessageRecord& message : store.chats[chat].messages)
            queue.push_back({&message, static_cast<int>(chat) + 1});
    // The sort is stable, so messages with equal dates keep chat order and then their order within
    // the chat. With a tie between chats 1 and 2, chat 1's message gets the lower ROWID.
    std::stable_sort(queue.begin(), queue.end(), [](const QueuedMessage& a, const QueuedMessage& b) {
        return a.message->date < b.message->date;
    });

    {
        SqlStatement handle(database.Handle(), "INSERT INTO handle (ROWID, id, country, service, "
                                               "uncanonicalized_id) VALUES (?, ?, ?, ?, ?)");
        // Handle ROWIDs are index+1, matching the 0-based handle numbers in chats and messages.
        // Every handle uses the iMessage service.
        for (std::size_t i = 0; i < store.handles.size(); ++i) {
            const std::string& id = store.handles[i];
            const bool email = id.find('@') != std::string::npos;
            // IDs containing '@' are treated as e-mail addresses and get a NULL
            // uncanonicalized_id.
            handle.Run({static_cast<int>(i) + 1, id, "us", "iMessage", email ? SqlValue(nullptr) : SqlValue(id)});
        }
        SqlStatement chat(
            database.Handle(),
            "INSERT INTO chat (ROWID, guid, style, state, account_id, chat_identifier, service_name, "
            "room_name, account_login, display_name, group_id, last_addressed_handle) "
            "VALUES (?, ?, ?, 3, 'E:', ?, ?, ?, 'E:anna.lindqvist@example.com', ?, ?, "
            "'+14155550100')");
        SqlStatement member(database.Handle(), "INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)");
        for (std::size_t i = 0; i < store.chats.size(); ++i) {
            const ChatRecord& record = store.chats[i];
            // A chat with more than one handle counts as a group: its guid uses ";+;", its style
            // is 43, and its room_name is the identifier. One-to-one chats use ";-;", style 45 and
            // a NULL room.
            const bool group = record.handles.size() > 1;
            char groupId[48];
            // The group_id comes from the chat index alone, so it repeats between runs.
            std::snprintf(groupId, sizeof groupId, "6E1A%04X-0C3D-4B5F-A7E9-%012zX", unsigned(i & 0xffff), i);
            chat.Run({static_cast<int>(i) + 1, record.service + (group ? ";+;" : ";-;") + record.identifier,
                      group ? 43 : 45, record.identifier, record.service,
                      group ? SqlValue(record.identifier) : SqlValue(nullptr), record.displayName,
                      std::string(groupId)});
            // Each member's 0-based handle index becomes its ROWID by adding 1.
            for (int handleIndex : record.handles)
                member.Run({static_cast<int>(i) + 1, handleIndex + 1});
        }
        SqlStatement attachment(
            database.Handle(),
            "INSERT INTO attachment (ROWID, guid, created_date, start_date, filename, uti, "
            "mime_type, transfer_state, is_outgoing, transfer_name, total_bytes, original_guid) "
            "VALUES (?, ?, ?, 0, ?, ?, ?, 5, 0, ?, ?, ?)");
        for (std::size_t i = 0; i < store.attachments.size(); ++i) {
            const AttachmentRecord& record = store.attachments[i];
            // The attachment guid fills both guid and original_guid, and its ROWID is index+1,
            // matching record.attachment+1 in the join below.
            attachment.Run({static_cast<int>(i) + 1, record.guid,
                            static_cast<long long>(AppleSeconds(record.created)), record.filename, record.uti,
                            record.mimeType, record.transferName, static_cast<long long>(record.totalBytes),
                            record.guid});
        }
    }

    const std::string insertMessage =
        std::string("INSERT INTO message (ROWID, guid, text, ") + (modern ? "attributedBody, " : "") +
        "handle_id, service, account, account_guid, date, date_read, date_delivered, is_delivered, is_finished, "
        "is_from_me, is_read, is_sent, cache_has_attachments, associated_message_guid, associated_message_type, "
        "destination_caller_id, version) VALUES (?, ?, ?, " +
        (modern ? "?, " : "") +
        "?, ?, 'e:', 'A1B2C3D4-0000-4000-8000-00000000E0A1', ?, ?, ?, 1, 1, ?, 1, ?, ?, ?, "
        "?, 'anna.lindqvist@example.com', 10)";
    // The count is clamped, so asking for more messages in the log than exist puts all of them in
    // the log. With 100 messages and 10 requested, the first 90 stay in the main file.
    const std::size_t inDatabase = queue.size() - std::min(newestInLog, queue.size());
    SqlStatement message(database.Handle(), insertMessage);
    SqlStatement join(database.Handle(),
                      "INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES (?, ?, ?)");
    SqlStatement attachmentJoin(database.Handle(),
                                "INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)");
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // This runs once, before the first message meant for the log. If every message goes to the
        // log, it runs before the first message, so only the tables, handles and chats reach the
        // main file.
        if (i == inDatabase && newestInLog > 0) {
            // Everything so far reaches the database file; the rest stays in
            // the log.
            database.Exec("COMMIT; PRAGMA wal_checkpoint(TRUNCATE); BEGIN");
        }
        const MessageRecord& record = *queue[i].message;
        // ROWIDs follow the sorted position, so they rise with date across all chats.
        const int rowId = static_cast<int>(i) + 1;
        // A negative handle marks the owner's own message, which is stored with handle_id 0.
        const bool fromMe = record.handle < 0;
        const long long date = stamp(record.date);
        const int handleId = fromMe ? 0 : record.handle + 1;
        // Text is left NULL only for modern messages marked textOnlyInBody. Older schemas have no
        // body column, so they always keep the text.
        const SqlValue text = record.textOnlyInBody && modern ? SqlValue(nullptr) : SqlValue(record.text);
        const SqlValue associatedGuid = record.associatedGuid.empty() ? SqlValue(nullptr)
                                                                      : SqlValue(record.associatedGuid);
        // The service comes from the message's chat, not from the handle.
        const SqlValue service = store.chats[static_cast<std::size_t>(queue[i].chat - 1)].service;
        const SqlValue hasAttachment = record.attachment >= 0 ? 1 : 0;
        if (modern)
            message.Run({rowId, record.guid, text, SqlValue::Blob(RecordEncodings::AttributedBody(record.text)),
                         handleId, service, date, fromMe ? 0LL : date + 30, date + 2, fromMe ? 1 : 0,
                         fromMe ? 1 : 0, hasAttachment, associatedGuid, record.associatedType});
        else
            message.Run({rowId, record.guid, text, handleId, service, date, fromMe ? 0LL : date + 30, date + 2,
                         fromMe ? 1 : 0, fromMe ? 1 : 0, hasAttachment, associatedGuid, record.associatedType});
        // The join row repeats the message's stamped date as message_date, which the chat and date
        // index covers.
        join.Run({queue[i].chat, rowId, date});
        if (record.attachment >= 0)
            attachmentJoin.Run({rowId, record.attachment + 1});
    }
    database.Exec("COMMIT");
    // The log is kept on close only when some messages were meant to stay in it.
    if (newestInLog > 0)
        database.KeepLogOnClose();
}
