#ifndef DEMO_BACKUP_BACKUP_CONTENT_H
#define DEMO_BACKUP_BACKUP_CONTENT_H
// What a generated backup holds, before it becomes databases: contacts,
// conversations, notes, bookmarks, camera roll entries, voice memos and
// calls. Times are seconds since 1970-01-01 UTC here; each database writer
// turns them into the form its database keeps.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The system a backup comes from decides the databases' shapes.
enum class PhoneEra {
    Ios12, // dates in seconds, message text only in `text`, ZGENERICASSET, ZCREATIONDATE1
    Ios17, // dates in nanoseconds, attributedBody, ZASSET, ZCREATIONDATE3
};

struct ContactProperty {
    int property = 3;  // 3 phone, 4 e-mail, 5 address, 22 URL
    std::string label; // "_$!<Mobile>!$_", or a label of the user's own
    std::string value;
    std::vector<std::pair<std::string, std::string>> addressParts; // Street, City... for an address
};

struct ContactRecord {
    std::string first, middle, last, organization, jobTitle, nickname, note;
    std::vector<ContactProperty> properties;
    std::string picture; // JPEG bytes, or empty
    std::int64_t created = 0;
};

struct MessageRecord {
    std::string guid;
    std::string text;
    int handle = -1; // index into handles of the sender; -1 for the phone's owner
    std::int64_t date = 0;
    bool textOnlyInBody = false; // text NULL, the text only in attributedBody
    int attachment = -1;         // index into attachments
    int associatedType = 0;      // 2000... for a reaction
    std::string associatedGuid;  // "p:0/<guid>" of the message reacted to
};

struct ChatRecord {
    std::string identifier; // chat_identifier
    std::string displayName;
    std::string service = "iMessage";
    std::vector<int> handles; // indices into handles
    std::vector<MessageRecord> messages;
};

struct AttachmentRecord {
    std::string guid;
    std::string filename; // "~/Library/SMS/Attachments/..."
    std::string mimeType;
    std::string uti;
    std::string transferName;
    std::int64_t totalBytes = 0;
    std::int64_t created = 0;
};

struct MessageStore {
    std::vector<std::string> handles; // phone numbers and addresses
    std::vector<ChatRecord> chats;
    std::vector<AttachmentRecord> attachments;
};

struct NoteRecord {
    std::string title;
    std::string text;
    int folder = 0; // index into folders
    bool locked = false;
    bool markedForDeletion = false;
    std::int64_t created = 0;
    std::int64_t modified = 0;
};

struct NoteStore {
    std::vector<std::string> folders;
    std::vector<NoteRecord> notes;
};

struct BookmarkRecord {
    std::string title;
    std::string url; // empty for a folder
    int parent = -1; // index of the folder it sits in; -1 for the bookmarks bar
    bool folder = false;
};

struct AssetRecord {
    std::string directory; // "DCIM/100APPLE"
    std::string filename;
    std::int64_t created = 0;
    int kind = 0; // 0 photo, 1 video
    int width = 0, height = 0;
    double duration = 0;
    bool trashed = false;
    bool hidden = false;
};

struct RecordingRecord {
    std::string path; // as ZPATH holds it
    std::string label;
    std::int64_t date = 0;
    double duration = 0;
};

struct CallRecord {
    std::string address;
    std::int64_t date = 0;
    double duration = 0;
    bool originated = false;
    bool answered = false;
    int callType = 1; // 1 phone, 8 FaceTime video, 16 FaceTime audio
};

// Writes each database in the schema of the era's system, with the columns
// real ones carry beside those a reader needs.
class ContentDatabases {
public:
    static void WriteContacts(const std::string& path, const std::string& imagesPath,
                              const std::vector<ContactRecord>& contacts);
    // The last newestInLog messages (by date) go only into the write-ahead
    // log, which stays beside the database with its index.
    static void WriteMessages(const std::string& path, const MessageStore& store, PhoneEra era,
                              std::size_t newestInLog = 0);
    static void WriteNotes(const std::string& path, const NoteStore& store, PhoneEra era);
    static void WriteBookmarks(const std::string& path, const std::vector<BookmarkRecord>& bookmarks);
    static void WritePhotos(const std::string& path, const std::vector<AssetRecord>& assets, PhoneEra era);
    static void WriteRecordings(const std::string& path, const std::vector<RecordingRecord>& recordings);
    static void WriteCalls(const std::string& path, const std::vector<CallRecord>& calls);

    // Seconds since 2001-01-01 UTC, the epoch of the phone's databases.
    static double AppleSeconds(std::int64_t unixSeconds) { return double(unixSeconds - 978307200); }
};

#endif
