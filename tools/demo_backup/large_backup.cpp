/*
 * Generates the benchmark backup. Contacts and conversations are built purely from index
 * arithmetic, written into scratch SQLite databases and then added to the BackupWriter under the
 * phone's domain paths; the notes and bookmarks come from DemoContent. Only the first eight camera
 * roll files are real JPEGs, and the other 19,992 names are added as links to those stored files.
 * Every timestamp derives from kStart, so the output repeats between runs. The ok flag collects
 * every add's result without stopping early, and Finish runs last.
 */
#include "large_backup.h"

#include "backup_content.h"
#include "backup_encryption.h"
#include "backup_writer.h"
#include "demo_backups.h"
#include "demo_content.h"
#include "demo_pictures.h"
#include "scratch_folder.h"

#include <cstdio>
#include <memory>

namespace {

constexpr std::int64_t kStart = 1609459200; // 2021-01-01 00:00 UTC
constexpr int kContacts = 5000;
constexpr int kConversations = 2000;
constexpr int kMessages = 100000;
constexpr int kLongConversation = 20000;
constexpr int kPictures = 20000;
constexpr int kDistinctPictures = 8;

const char* const kFirstNames[] = {"Alice", "Ben",   "Carlos", "Dmitri",  "Emma",  "Fatima", "Gustav", "Hana",
                                   "Ines",  "Jonas", "Kenji",  "Lena",    "Mateo", "Nadia",  "Oskar",  "Priya",
                                   "太郎",  "伟",    "Σοφία",  "Дмитрий", "민준",  "محمد",   "Zoë",    "Łukasz"};
const char* const kLastNames[] = {"Martin", "Ortiz", "Díaz",    "Ivanov", "Becker", "Khan",         "Larsson",
                                  "Novak",  "Silva", "Weber",   "山田",   "王",     "Παπαδοπούλου", "Иванов",
                                  "김",     "علي",   "O'Brien", "Clarke", "Rossi",  "Dubois"};
constexpr int kFirstCount = sizeof kFirstNames / sizeof kFirstNames[0];
constexpr int kLastCount = sizeof kLastNames / sizeof kLastNames[0];

std::string Number(int index)
{
    char text[32];
    // Index 0 gives "+15551000000". Conversation i's handle uses this same number, so the first
    // 2,000 handles match contacts.
    std::snprintf(text, sizeof text, "+1555%07d", 1000000 + index);
    return text;
}

std::vector<ContactRecord> Contacts()
{
    std::vector<ContactRecord> contacts(kContacts);
    for (int i = 0; i < kContacts; ++i) {
        ContactRecord& contact = contacts[static_cast<std::size_t>(i)];
        contact.first = kFirstNames[i % kFirstCount];
        // The last name changes after each full pass through the 24 first names: contacts 0 to 23
        // are Martin and 24 to 47 are Ortiz. That gives 480 combinations before names repeat.
        contact.last = kLastNames[(i / kFirstCount) % kLastCount];
        contact.created = kStart + i * 600;
        // Every contact has a mobile number, every third contact also has an e-mail, and every
        // tenth has a street address.
        contact.properties.push_back({3, "_$!<Mobile>!$_", Number(i), {}});
        if (i % 3 == 0)
            contact.properties.push_back({4, "_$!<Home>!$_", "person" + std::to_string(i) + "@example.com", {}});
        if (i % 10 == 0)
            contact.properties.push_back(
                {5,
                 "_$!<Home>!$_",
                 "",
                 {{"Street", std::to_string(i) + " Long Street"}, {"City", "Springfield"}}});
    }
    return contacts;
}

MessageStore Messages()
{
    MessageStore store;
    for (int i = 0; i < kConversations; ++i)
        store.handles.push_back(Number(i));
    store.chats.resize(kConversations);
    // One conversation of 20,000 messages; the rest share what is left.
    std::vector<int> counts(kConversations, (kMessages - kLongConversation) / (kConversations - 1));
    counts[0] = kLongConversation;
    counts[1] += (kMessages - kLongConversation) % (kConversations - 1);
    int serial = 0;
    for (int c = 0; c < kConversations; ++c) {
        ChatRecord& chat = store.chats[static_cast<std::size_t>(c)];
        // Conversations 50, 150 and so on up to 1950 are groups, 20 in all. Half of them, those
        // where c%200 is 50, get a display name. Members wrap with the modulo, so group 1950
        // includes handles 1951 and 1952.
        const bool group = c % 100 == 50;
        if (group) {
            chat.identifier = "chat" + std::to_string(900000000 + c);
            chat.displayName = c % 200 == 50 ? "Group " + std::to_string(c) : "";
            chat.handles = {c, (c + 1) % kConversations, (c + 2) % kConversations};
        } else {
            chat.identifier = Number(c);
            chat.handles = {c};
        }
        const int count = counts[static_cast<std::size_t>(c)];
        chat.messages.reserve(static_cast<std::size_t>(count));
        // Each conversation runs over three years; the long one every hour or so.
        const std::int64_t step = 3 * 365 * 86400LL / count;
        for (int m = 0; m < count; ++m, ++serial) {
            MessageRecord message;
            char guid[48];
            // The serial keeps each guid unique across all conversations.
            std::snprintf(guid, sizeof guid, "L%08X-%04X-4000-8000-%012d", serial, c, m);
            message.guid = guid;
            // Even-numbered messages are the owner's (-1). Odd ones rotate through the chat's
            // handles: m=1, 3 and 5 take handles 0, 1 and 2 of a group.
            message.handle = m % 2 == 0 ? -1 : chat.handles[static_cast<std::size_t>(m / 2) % chat.handles.size()];
            // The c*37 offset keeps different conversations from sharing exact timestamps.
            message.date = kStart + c * 37 + m * step;
            message.text = "Message " + std::to_string(m + 1) + " of conversation " + std::to_string(c + 1);
            // With the Ios17 era used below, every fifth message is stored with NULL text, leaving
            // the words only in attributedBody.
            message.textOnlyInBody = m % 5 == 4;
            chat.messages.push_back(std::move(message));
        }
    }
    return store;
}

} // namespace

bool LargeBackup::Write(const std::string& folder, bool encrypted)
{
    std::unique_ptr<BackupEncryption> encryption;
    if (encrypted)
        encryption = std::make_unique<BackupEncryption>(DemoBackups::kPassword, 10000000, 10000);
    BackupIdentity id;
    id.deviceName = "Large iPhone";
    id.productName = "iPhone 15 Pro Max";
    id.productType = "iPhone16,2";
    id.productVersion = "17.4";
    id.buildVersion = "21E219";
    id.serialNumber = "LARGE0000001";
    id.udid = "00008130-000A1B2C3D4E5F60";
    id.phoneNumber = "+1 (555) 000-0000";
    // The backup date is three years and 40 days after kStart, later than every message, since the
    // last one falls at most 2000*37 seconds past three years.
    id.date = kStart + 3 * 365 * 86400LL + 40 * 86400;
    BackupWriter writer(folder, id, encryption.get());
    ScratchFolder scratch(folder);
    const std::int64_t modified = id.date - 3600;
    bool ok = true;
    // The add is evaluated before ok, so each later file is still attempted after an earlier one
    // fails.
    auto addDatabase = [&](const char* domain, const std::string& relativePath, const std::string& localPath) {
        ok = writer.AddLocalFile(domain, relativePath, localPath, modified).has_value() && ok;
    };

    // Each database is built in the scratch folder first and then copied in by AddLocalFile.
    ContentDatabases::WriteContacts(scratch.Path("AddressBook.sqlitedb"),
                                    scratch.Path("AddressBookImages.sqlitedb"), Contacts());
    addDatabase("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", scratch.Path("AddressBook.sqlitedb"));
    addDatabase("HomeDomain", "Library/AddressBook/AddressBookImages.sqlitedb",
                scratch.Path("AddressBookImages.sqlitedb"));
    // No log count is passed, so the messages database gets no write-ahead log here.
    ContentDatabases::WriteMessages(scratch.Path("sms.db"), Messages(), PhoneEra::Ios17);
    addDatabase("HomeDomain", "Library/SMS/sms.db", scratch.Path("sms.db"));
    ContentDatabases::WriteNotes(scratch.Path("NoteStore.sqlite"), DemoContent::Notes(kStart), PhoneEra::Ios17);
    addDatabase("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite", scratch.Path("NoteStore.sqlite"));
    ContentDatabases::WriteBookmarks(scratch.Path("Bookmarks.db"), DemoContent::Bookmarks());
    addDatabase("HomeDomain", "Library/Safari/Bookmarks.db", scratch.Path("Bookmarks.db"));

    // A few real pictures, each stored once and linked under many names.
    std::vector<StoredFile> pictures;
    std::vector<AssetRecord> assets;
    assets.reserve(kPictures);
    for (int i = 0; i < kPictures; ++i) {
        char directory[32];
        char name[32];
        std::snprintf(directory, sizeof directory, "DCIM/%dAPPLE", 100 + i / 1000);
        // The names run IMG_0001 to IMG_9999 and then restart. The folder changes every 1,000
        // pictures, so i=0 and i=9999 still land in different paths (100APPLE and 109APPLE).
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i % 9999 + 1);
        AssetRecord asset;
        asset.directory = directory;
        asset.filename = name;
        // At 4,700 seconds apart, the 20,000 pictures span about 94,000,000 seconds, just under
        // three years.
        asset.created = kStart + i * 4700LL;
        asset.width = 640;
        asset.height = 480;
        assets.push_back(asset);
        const std::string relativePath = "Media/" + asset.directory + "/" + asset.filename;
        // Pictures 1 to 8 are drawn for real, reusing one scratch path that Jpeg deletes after
        // each read.
        if (i < kDistinctPictures) {
            const std::optional<StoredFile> stored = writer.AddFile(
                "CameraRollDomain", relativePath, DemoPictures::Jpeg(i + 1, 640, 480, scratch.Path("p.jpg")),
                modified);
            ok = stored.has_value() && ok;
            if (stored)
                pictures.push_back(*stored);
        } else if (!pictures.empty()) {
            ok = writer.AddLinked("CameraRollDomain", relativePath,
                                  pictures[static_cast<std::size_t>(i) % pictures.size()], modified) &&
                 ok;
        }
    }
    ContentDatabases::WritePhotos(scratch.Path("Photos.sqlite"), assets, PhoneEra::Ios17);
    addDatabase("CameraRollDomain", "Media/PhotoData/Photos.sqlite", scratch.Path("Photos.sqlite"));
    // Calls are written only for the encrypted backup.
    if (encrypted) {
        ContentDatabases::WriteCalls(scratch.Path("CallHistory.storedata"), DemoContent::Calls(kStart));
        addDatabase("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                    scratch.Path("CallHistory.storedata"));
    }
    return writer.Finish({}) && ok;
}
