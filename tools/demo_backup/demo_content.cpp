/*
 * Produces one fixed set of phone content, with every time derived from a given start, and writes
 * it into a backup. The set covers contacts, chats with attachments and reactions, notes,
 * bookmarks, calls, a camera roll and voice memos. The record builders return plain vectors or
 * stores. AddTo turns each set into a database file in a scratch folder through ContentDatabases
 * and copies it into the writer under its domain and path, alongside generated media files. The
 * options choose the era, which changes database layouts and memo paths, how many messages stay
 * only in the log, and whether calls are added. Attachment pictures are generated before the
 * messages database so that their real sizes can go into it.
 */
#include "demo_content.h"

#include "demo_pictures.h"
#include "scratch_folder.h"

#include <cstdio>

namespace {

// Stored as int64, so day * kDay in At is computed in 64 bits.
constexpr std::int64_t kDay = 86400;

// Time of day on a given day after start: At(start, 1, 9, 15) is start + 86400 + 32400 + 900 =
// start + 119700.
std::int64_t At(std::int64_t start, int day, int hour, int minute)
{
    return start + day * kDay + hour * 3600 + minute * 60;
}

// These four helpers build a ContactProperty from a fixed number per kind, a label, and either a
// value or, for addresses only, an empty value with key/value parts.
ContactProperty Phone(const char* label, const char* number)
{
    return {3, label, number, {}};
}

ContactProperty Email(const char* label, const char* address)
{
    return {4, label, address, {}};
}

ContactProperty Address(const char* label, std::vector<std::pair<std::string, std::string>> parts)
{
    return {5, label, std::string(), std::move(parts)};
}

ContactProperty Url(const char* label, const char* url)
{
    return {22, label, url, {}};
}

// Labels in the _$!<...>!$_ form. The contacts below also use plain labels such as "iPhone" and
// "Boat" alongside them.
const char kMobile[] = "_$!<Mobile>!$_";
const char kHome[] = "_$!<Home>!$_";
const char kWork[] = "_$!<Work>!$_";

// The attachment's place in the messages database and in the backup.
AttachmentRecord Attachment(const char* guid, const char* bucket, const char* name, std::int64_t bytes,
                            std::int64_t created)
{
    // The filename follows ~/Library/SMS/Attachments/bucket/guid/name. AddTo strips the leading
    // "~/" to get the MediaDomain path, e.g.
    // Library/SMS/Attachments/ab/12/AT0001-.../IMG_0001.JPG. The bytes passed here are replaced in
    // AddTo by the size of the generated picture.
    AttachmentRecord record;
    record.guid = guid;
    record.filename = std::string("~/Library/SMS/Attachments/") + bucket + "/" + guid + "/" + name;
    record.mimeType = "image/jpeg";
    record.uti = "public.jpeg";
    record.transferName = name;
    record.totalBytes = bytes;
    record.created = created;
    return record;
}

MessageRecord Text(const char* guid, int handle, std::int64_t date, const std::string& text)
{
    MessageRecord message;
    message.guid = guid;
    message.handle = handle;
    message.date = date;
    message.text = text;
    return message;
}

MessageRecord Reaction(const char* guid, int handle, std::int64_t date, int type, const char* target,
                       const std::string& text)
{
    // A Text that also carries an associated type and a target made of "p:0/" plus the target's
    // guid, e.g. "p:0/M-A-0003".
    MessageRecord message = Text(guid, handle, date, text);
    message.associatedType = type;
    message.associatedGuid = std::string("p:0/") + target;
    return message;
}

} // namespace

std::vector<ContactRecord> DemoContent::Contacts(std::int64_t start, const std::string& picture)
{
    // Sized up front so that the references returned by name stay valid: the vector never
    // reallocates while they are held.
    std::vector<ContactRecord> contacts(15);
    auto name = [&](int index, const char* first, const char* last) -> ContactRecord& {
        contacts[index].first = first;
        contacts[index].last = last;
        // Creation dates count back from start: index 0 is 30 days before it, and index 14 is 16
        // days before it.
        contacts[index].created = start - (30 - index) * kDay;
        return contacts[index];
    };
    ContactRecord& alice = name(0, "Alice", "Martin");
    alice.jobTitle = "Architect";
    alice.properties = {Phone(kMobile, "+1 415 555 0102"), Phone(kWork, "+1 415 555 0152"),
                        Email(kHome, "alice.martin@example.com"),
                        Address(kHome, {{"Street", "4 Rue des Lilas"},
                                        {"ZIP", "69003"},
                                        {"City", "Lyon"},
                                        {"Country", "France"},
                                        {"CountryCode", "fr"}}),
                        Url("_$!<HomePage>!$_", "https://alice.example.com")};
    alice.picture = picture;
    alice.note = "Met at the architecture fair";
    // Two first names are in lower case, and one repeats Alice with a different case, next to the
    // capitalized entries.
    name(1, "benjamin", "Ortiz").properties = {Phone(kMobile, "+1 415 555 0101"),
                                               Email(kWork, "ben.ortiz@example.com")};
    name(2, "alice", "Wong").properties = {Phone(kMobile, "+852 5555 0103"),
                                           Email(kHome, "alice.wong@example.hk")};
    name(3, "Carlos", "Díaz").properties = {Phone("_$!<Main>!$_", "+34 655 550 104")};
    name(4, "伟", "王").properties = {Phone(kMobile, "+86 138 5550 0105"), Email(kWork, "wang.wei@example.cn")};
    ContactRecord& taro = name(5, "太郎", "山田");
    taro.properties = {Phone("iPhone", "+81 90 5550 0106"), Email(kHome, "taro.yamada@example.jp"),
                       Address(kWork, {{"Street", "千代田1-1"},
                                       {"City", "千代田区"},
                                       {"State", "東京都"},
                                       {"ZIP", "100-0001"},
                                       {"Country", "日本"},
                                       {"CountryCode", "jp"}})};
    name(6, "Дмитрий", "Иванов").properties = {Phone(kMobile, "+7 916 555 0107"),
                                               Email(kHome, "d.ivanov@example.ru")};
    name(7, "Σοφία", "Παπαδοπούλου").properties = {Phone(kHome, "+30 690 555 0108")};
    ContactRecord& zoe = name(8, "Zoë", "Clarke");
    zoe.nickname = "Zo";
    zoe.properties = {Phone(kMobile, "+44 7700 900109"), Email(kHome, "zoe@example.co.uk"),
                      Address(kHome, {{"Street", "221 Baker Street"},
                                      {"City", "London"},
                                      {"ZIP", "NW1 6XE"},
                                      {"Country", "United Kingdom"},
                                      {"CountryCode", "gb"}})};
    ContactRecord& hannah = name(9, "Hannah", "Becker");
    hannah.properties = {Phone(kMobile, "+49 151 5550 0110"), Email(kHome, "hannah.becker@example.de"),
                         Phone("Boat", "+49 151 5550 0199")};
    name(10, "محمد", "علي").properties = {Phone(kMobile, "+20 100 555 0111")};
    name(11, "민준", "김").properties = {Phone(kMobile, "+82 10 5555 0112"),
                                         Email(kHome, "minjun.kim@example.kr")};
    ContactRecord& olivia = name(12, "Olivia", "O'Brien");
    olivia.middle = "Grace";
    olivia.properties = {Phone(kMobile, "+353 85 555 0113"), Email(kHome, "olivia@example.ie")};
    // An organization with empty first and last names.
    ContactRecord& company = name(13, "", "");
    company.organization = "Smith & Sons Plumbing";
    company.properties = {Phone(kWork, "+1 503 555 0114"), Email(kWork, "office@smith-sons.example"),
                          Url(kWork, "https://smith-sons.example")};
    // Only a number, no name at all.
    name(14, "", "").properties = {Phone(kMobile, "+1 212 555 0199")};
    return contacts;
}

MessageStore DemoContent::Messages(std::int64_t start)
{
    // Chats and messages refer to people by index into handles, as the list above numbers them.
    // The value -1, used on several messages, indexes no entry.
    MessageStore store;
    // 0 Alice, 1 Ben, 2 Hannah (by e-mail), 3 Zoë, 4 Wang Wei, 5 a number nobody knows
    store.handles = {"+14155550102",  "+14155550101",   "hannah.becker@example.de",
                     "+447700900109", "+8613855500105", "+12025550177"};
    // Both attachments start with totalBytes 0, and each has the same created time as the message
    // that carries it.
    store.attachments = {
        Attachment("AT0001-5C3B-4E0F-9A11-0D2E3F4A5B60", "ab/12", "IMG_0001.JPG", 0, At(start, 1, 9, 15)),
        Attachment("AT0002-6D4C-4F1A-8B22-1E3F4A5B6C71", "cd/34", "IMG_0002.JPG", 0, At(start, 4, 18, 2)),
    };

    ChatRecord alice;
    alice.identifier = "+14155550102";
    alice.handles = {0};
    alice.messages = {
        Text("M-A-0001", 0, At(start, 1, 9, 0), "Are you free for lunch on Friday?"),
        Text("M-A-0002", -1, At(start, 1, 9, 5), "Yes! The usual place at 12:30?"),
        Text("M-A-0003", 0, At(start, 1, 9, 15), "\xef\xbf\xbc"),
        Reaction("M-A-0004", -1, At(start, 1, 9, 16), 2000, "M-A-0003", "Loved an image"),
        Text("M-A-0005", 0, At(start, 1, 9, 20), "The terrace is open again \xe2\x98\x80\xef\xb8\x8f"),
        Reaction("M-A-0006", 0, At(start, 1, 9, 22), 2001, "M-A-0002",
                 "Liked \xe2\x80\x9cYes! The usual place at 12:30?\xe2\x80\x9d"),
        Text("M-A-0007", -1, At(start, 2, 20, 41), "Caf\xc3\xa9 cr\xc3\xa8me for me, see you there"),
    };
    // Index into store.attachments: M-A-0003 carries the first attachment.
    alice.messages[2].attachment = 0;
    // Newer systems keep some texts only in the archived attributed string.
    alice.messages[6].textOnlyInBody = true;

    ChatRecord ben;
    ben.identifier = "+14155550101";
    // This chat and the stranger's set the SMS service; the other chats leave service at its
    // default.
    ben.service = "SMS";
    ben.handles = {1};
    ben.messages = {
        Text("M-B-0001", 1, At(start, 0, 17, 30), "Running 10 minutes late"),
        Text("M-B-0002", -1, At(start, 0, 17, 31), "No problem"),
        Text("M-B-0003", 1, At(start, 3, 8, 2), "Did you get the tickets?"),
    };

    ChatRecord hike;
    // Group chats have a chat... identifier and several handles. This one has a display name;
    // unnamed below has none.
    hike.identifier = "chat493817204618273645";
    hike.displayName = "Weekend hike \xe2\x9b\xb0";
    hike.handles = {0, 2, 3};
    hike.messages = {
        Text("M-H-0001", 2, At(start, 4, 18, 0), "Saturday at 8 at the trailhead?"),
        Text("M-H-0002", 3, At(start, 4, 18, 1), "Works for me"),
        Text("M-H-0003", 0, At(start, 4, 18, 2), "\xef\xbf\xbcView from last time"),
        Reaction("M-H-0004", -1, At(start, 4, 18, 4), 2003, "M-H-0003", "Laughed at an image"),
        Text("M-H-0005", -1, At(start, 4, 18, 5), "I'll bring snacks"),
        Reaction("M-H-0006", 2, At(start, 4, 18, 6), 3000, "M-H-0005", "Removed a like"),
    };
    // M-H-0003 carries the second attachment.
    hike.messages[2].attachment = 1;

    ChatRecord unnamed;
    unnamed.identifier = "chat112358132134558914";
    unnamed.handles = {1, 4, 0};
    unnamed.messages = {
        Text("M-U-0001", 4, At(start, 5, 12, 0), "\xe5\xa4\xa7\xe5\xae\xb6\xe5\xa5\xbd\xef\xbc\x81"),
        Text("M-U-0002", 1, At(start, 5, 12, 3), "Hi all"),
        Text("M-U-0003", -1, At(start, 5, 12, 9), "Hello from Anna"),
    };

    ChatRecord hannah;
    hannah.identifier = "hannah.becker@example.de";
    hannah.handles = {2};
    hannah.messages = {
        Text("M-C-0001", 2, At(start, 6, 7, 45), "Guten Morgen! Are we still on for tonight?"),
        Text("M-C-0002", -1, At(start, 6, 7, 50), "Of course, 19:00"),
    };

    ChatRecord stranger;
    stranger.identifier = "+12025550177";
    stranger.service = "SMS";
    stranger.handles = {5};
    stranger.messages = {Text("M-S-0001", 5, At(start, 7, 11, 11), "Your parcel is waiting: reply STOP to stop")};

    // The chats are stored in this order.
    store.chats = {alice, ben, hike, unnamed, hannah, stranger};
    return store;
}

NoteStore DemoContent::Notes(std::int64_t start)
{
    NoteStore store;
    store.folders = {"Notes", "Recipes", "Travel"};
    // Returns an index rather than a reference, because a later push_back may move the notes;
    // callers use it to set locked or markedForDeletion. A note from day 4 is created At(4, 10, 0)
    // and modified At(6, 16, 30).
    auto note = [&](const char* title, const std::string& text, int folder, int day) {
        NoteRecord record;
        record.title = title;
        record.text = text;
        record.folder = folder;
        record.created = At(start, day, 10, 0);
        record.modified = At(start, day + 2, 16, 30);
        store.notes.push_back(record);
        return store.notes.size() - 1;
    };
    // Each text begins with its title line, and folder is an index into folders.
    note("Shopping list", "Shopping list\nMilk\nEggs\nFlour\nLemons", 0, 0);
    note("Pancakes", "Pancakes\n200 g flour, 2 eggs, 300 ml milk, a pinch of salt.\nRest the batter 30 minutes.",
         1, 1);
    note("Lisbon trip", "Lisbon trip\nTram 28 early in the morning\nPastéis de Belém\nMiradouro da Graça", 2, 2);
    note("東京メモ", "東京メモ\n浅草寺、築地、上野公園", 2, 3);
    store.notes[note("Bank codes", "Bank codes\nnot for anyone's eyes", 0, 4)].locked = true;
    store.notes[note("Old draft", "Old draft\nThis note was deleted", 0, 5)].markedForDeletion = true;
    return store;
}

// Each entry is title, URL, parent index and folder flag. A parent of -1 puts the entry at the
// top, and folders have an empty URL. Tram timetable sits in Lisbon (5), which sits in Travel (4).
std::vector<BookmarkRecord> DemoContent::Bookmarks()
{
    // Indices: parents refer to the folders before them.
    return {
        {"Example", "https://www.example.com/", -1, false},
        {"News", "", -1, true}, // 1
        {"World news", "https://news.example.org/world", 1, false},
        {"Weather", "https://weather.example.net/lyon", 1, false},
        {"Travel", "", -1, true}, // 4
        {"Lisbon", "", 4, true},  // 5
        {"Tram timetable", "https://transit.example.pt/28", 5, false},
        {"Recipes \xf0\x9f\x8d\xb3", "https://recipes.example.com/pancakes", 4, false},
    };
}

std::vector<CallRecord> DemoContent::Calls(std::int64_t start)
{
    // Each of the six handles in Messages appears here exactly once, as an e-mail address or a
    // number, on days 1 to 7.
    return {
        {"+14155550102", At(start, 1, 8, 30), 312.0, true, true, 1},
        {"+14155550101", At(start, 2, 19, 5), 0.0, false, false, 1},
        {"hannah.becker@example.de", At(start, 3, 20, 0), 1805.5, true, true, 8},
        {"+447700900109", At(start, 5, 9, 12), 65.0, false, true, 16},
        {"+12025550177", At(start, 6, 13, 40), 0.0, false, false, 1},
        {"+8613855500105", At(start, 7, 7, 1), 42.0, true, true, 1},
    };
}

bool DemoContent::AddTo(BackupWriter& writer, const DemoContentOptions& options)
{
    const std::int64_t start = options.start;
    // Every file gets start + 10 days as its modification time. That is later than any content
    // timestamp below; the last of them, camera roll number 10, is day 9 at 12:50.
    const std::int64_t modified = start + 10 * kDay;
    // Only Ios17 counts as modern, which selects the short voice memo path.
    const bool modern = options.era == PhoneEra::Ios17;
    // Each database is written to the scratch folder under the writer's folder and copied into the
    // backup right after it is written.
    ScratchFolder scratch(writer.Folder());
    bool ok = true;
    // The writer call runs before ok is folded in, so one failure never stops the later files.
    // Files default to protection class 3, while databases pass none.
    auto add = [&](const char* domain, const std::string& relativePath, const std::string& bytes,
                   std::uint32_t protectionClass = 3) {
        ok = writer.AddFile(domain, relativePath, bytes, modified, protectionClass).has_value() && ok;
    };
    auto addDatabase = [&](const char* domain, const std::string& relativePath, const std::string& localPath) {
        ok = writer.AddLocalFile(domain, relativePath, localPath, modified).has_value() && ok;
    };

    // If this comes back empty, AddTo returns false at the end, though the contacts are still
    // written with it.
    const std::string picture = DemoPictures::Jpeg(1, 320, 320, scratch.Path("face.jpg"));
    ContentDatabases::WriteContacts(scratch.Path("AddressBook.sqlitedb"),
                                    scratch.Path("AddressBookImages.sqlitedb"), Contacts(start, picture));
    addDatabase("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", scratch.Path("AddressBook.sqlitedb"));
    addDatabase("HomeDomain", "Library/AddressBook/AddressBookImages.sqlitedb",
                scratch.Path("AddressBookImages.sqlitedb"));

    MessageStore messages = Messages(start);
    // The scratch a.jpg is overwritten on each pass, but the bytes have already been returned, so
    // each attachment keeps its own picture and size.
    for (std::size_t i = 0; i < messages.attachments.size(); ++i) {
        AttachmentRecord& attachment = messages.attachments[i];
        const std::string bytes = DemoPictures::Jpeg(static_cast<int>(i) + 20, 640, 480, scratch.Path("a.jpg"));
        attachment.totalBytes = static_cast<std::int64_t>(bytes.size());
        // substr(2) drops the "~/" prefix that Attachment put on filename.
        add("MediaDomain", attachment.filename.substr(2), bytes);
    }
    ContentDatabases::WriteMessages(scratch.Path("sms.db"), messages, options.era, options.messagesOnlyInLog);
    addDatabase("HomeDomain", "Library/SMS/sms.db", scratch.Path("sms.db"));
    // With messagesOnlyInLog above 0, the newest messages live only in the write-ahead log, so the
    // -wal and -shm files have to ship with sms.db. With 0 they are not added.
    if (options.messagesOnlyInLog > 0) {
        addDatabase("HomeDomain", "Library/SMS/sms.db-wal", scratch.Path("sms.db-wal"));
        addDatabase("HomeDomain", "Library/SMS/sms.db-shm", scratch.Path("sms.db-shm"));
    }

    ContentDatabases::WriteNotes(scratch.Path("NoteStore.sqlite"), Notes(start), options.era);
    addDatabase("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite", scratch.Path("NoteStore.sqlite"));

    ContentDatabases::WriteBookmarks(scratch.Path("Bookmarks.db"), Bookmarks());
    addDatabase("HomeDomain", "Library/Safari/Bookmarks.db", scratch.Path("Bookmarks.db"));

    // The camera roll: real JPEGs, one HEIC and one film that only start
    // like their type; one picture in the bin and one hidden.
    std::vector<AssetRecord> assets;
    static const struct {
        int width, height;
    } kSizes[] = {{640, 480}, {480, 640}, {320, 240}, {400, 300}, {600, 600}, {240, 320}, {512, 384}, {384, 512}};
    for (int number = 1; number <= 10; ++number) {
        char name[32];
        const bool heic = number == 9;
        const bool film = number == 10;
        // Number 9 gives "IMG_0009.HEIC", number 10 gives "IMG_0010.MOV", and the rest give
        // "IMG_0001.JPG" through "IMG_0008.JPG".
        std::snprintf(name, sizeof name, "IMG_%04d.%s", number, heic ? "HEIC" : film ? "MOV" : "JPG");
        AssetRecord asset;
        asset.directory = "DCIM/100APPLE";
        asset.filename = name;
        // Day number - 1 at 12:00 plus number * 5 minutes: number 3 falls on day 2 at 12:15.
        asset.created = At(start, number - 1, 12, number * 5);
        asset.kind = film ? 1 : 0;
        asset.width = film ? 1920 : heic ? 4032 : kSizes[number - 1].width;
        asset.height = film ? 1080 : heic ? 3024 : kSizes[number - 1].height;
        asset.duration = film ? 12.5 : 0;
        // Number 7 is in the bin and number 8 is hidden; both still get a stored file.
        asset.trashed = number == 7;
        asset.hidden = number == 8;
        assets.push_back(asset);
        // The film and the HEIC are Mpeg4 output of 48 and 24 KiB. Only the JPEGs are generated at
        // the width and height of their record.
        const std::string bytes = film   ? DemoPictures::Mpeg4("qt  ", 48 * 1024)
                                  : heic ? DemoPictures::Mpeg4("heic", 24 * 1024)
                                         : DemoPictures::Jpeg(number, asset.width, asset.height,
                                                              scratch.Path("p.jpg"));
        // The stored path is Media/ plus the record's directory and filename, so it matches the
        // row in Photos.sqlite.
        add("CameraRollDomain", "Media/DCIM/100APPLE/" + asset.filename, bytes);
    }
    ContentDatabases::WritePhotos(scratch.Path("Photos.sqlite"), assets, options.era);
    addDatabase("CameraRollDomain", "Media/PhotoData/Photos.sqlite", scratch.Path("Photos.sqlite"));

    // Voice memos: older systems keep the whole path, newer ones the name.
    std::vector<RecordingRecord> recordings;
    // The second memo has an empty title.
    static const char* const kMemos[] = {"Lecture notes", "", "Song idea"};
    for (int i = 0; i < 3; ++i) {
        const std::int64_t date = At(start, 2 + i, 15, 10 * i);
        char name[40];
        // i = 0 gives "20240301 151000.m4a" and i = 2 gives "20240303 153000.m4a".
        std::snprintf(name, sizeof name, "2024%04d %06d.m4a", 301 + i, 151000 + i * 1000);
        // Only the path in the record changes with the era; the stored file always sits under
        // Media/Recordings/ by name.
        const std::string path = modern ? std::string(name) : "/var/mobile/Media/Recordings/" + std::string(name);
        // The last field is 30, 75.5 and 121 for i = 0, 1 and 2, and the stored files are 16, 32
        // and 48 KiB.
        recordings.push_back({path, kMemos[i], date, 30.0 + 45.5 * i});
        add("MediaDomain", std::string("Media/Recordings/") + name,
            DemoPictures::Mpeg4("M4A ", static_cast<std::uint64_t>(16 * 1024 * (i + 1))));
    }
    ContentDatabases::WriteRecordings(scratch.Path("Recordings.db"), recordings);
    addDatabase("MediaDomain", "Media/Recordings/Recordings.db", scratch.Path("Recordings.db"));

    // Added only when options.calls is set, which the demo backups do for the encrypted one alone.
    if (options.calls) {
        ContentDatabases::WriteCalls(scratch.Path("CallHistory.storedata"), Calls(start));
        addDatabase("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                    scratch.Path("CallHistory.storedata"));
    }
    // ok covers every AddFile and AddLocalFile call, and the contact picture is checked separately
    // here.
    return ok && !picture.empty();
}
