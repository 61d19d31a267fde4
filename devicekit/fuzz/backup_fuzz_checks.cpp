/*
 * Runs backup decoders over arbitrary bytes and aborts the process when a result breaks what the
 * decoder promises, so the fuzzer reports it. The text and MBFile checkers hand the bytes straight
 * to their decoder. The database checker first writes the bytes to a private temporary file, then
 * gives that one path to the contacts, messages, calls, notes and bookmarks readers, the photo,
 * voice memo and media library readers, and the manifest reader in turn. Linked records come back
 * in a RecordArena; each list is walked, its length compared with the reader's count and each text
 * checked as UTF-8.
 */
#include "backup_fuzz_checks.h"

#include "backup/backup_manifest.h"
#include "backup/bookmarks_database.h"
#include "backup/call_history_database.h"
#include "backup/contacts_database.h"
#include "backup/mb_file.h"
#include "backup/messages_database.h"
#include "backup/note_text.h"
#include "backup/notes_database.h"
#include "backup/photo_library.h"
#include "backup/typedstream_text.h"
#include "backup/voice_memo_library.h"
#include "device_file.h"
#include "folder/list_shapes.h"
#include "usb/media_library.h"
#include "utf8_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace devicekit::fuzz {

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// An absent text passes; a present one must fit within bound bytes, and its valid UTF-8 prefix
// must span the whole string.
void CheckText(const std::optional<std::string>& text, std::size_t bound)
{
    if (!text)
        return;
    Check(text->size() <= bound);
    Check(Utf8Text::ValidPrefixLength(text->data(), text->size()) == text->size());
}

// Null passes, since record texts may be null.
void CheckText(const char* text)
{
    if (text)
        Check(Utf8Text::IsValid(text));
}

// Counts a linked list, checking each record's texts.
template <typename Record, typename Visit>
int Walk(const Record* head, Visit visit)
{
    int length = 0;
    for (const Record* record = head; record; record = record->next) {
        visit(*record);
        ++length;
    }
    return length;
}

// Counts only nodes with a non-empty URL, as the count of bookmarks with a URL does, so folders
// and empty URLs add nothing. For example, a root holding a bookmark "a" and a folder that holds a
// bookmark "b" gives 2. Nesting deeper than 64 levels aborts.
int BookmarkCount(const HandoverBookmark* node, int depth)
{
    Check(depth <= 64);
    int count = 0;
    for (; node; node = node->nextSibling) {
        CheckText(node->title);
        CheckText(node->url);
        if (node->url && *node->url)
            ++count;
        count += BookmarkCount(node->firstChild, depth + 1);
    }
    return count;
}

// Serializes a node so two trees can be compared as strings; null gives an empty string, and the
// buffer from plist_to_xml is released with free.
std::string Xml(plist_t node)
{
    if (!node)
        return std::string();
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::string result(xml ? xml : "", xml ? length : 0);
    std::free(xml);
    return result;
}

// The items of a media list: texts well-formed, paths plain device paths.
void CheckMediaItems(plist_t list)
{
    plist_t items = plist_dict_get_item(list, "item");
    for (std::uint32_t i = 0; i < plist_array_get_size(items); ++i) {
        plist_t item = plist_array_get_item(items, i);
        for (const char* key : {"title", "genre", "artist", "album", "path"}) {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(plist_dict_get_item(item, key), &length);
            // Every item must carry all five keys as strings; a missing key yields a null pointer
            // and aborts.
            Check(text != nullptr && Utf8Text::IsValid(std::string(text, length)));
        }
        std::uint64_t length = 0;
        const char* path = plist_get_string_ptr(plist_dict_get_item(item, "path"), &length);
        // The path is known to be non-null from the loop above.
        Check(DeviceFile::IsPlainPath(std::string(path, length)));
    }
}

// A list of a connected device's media library: null, or exactly what the
// folder device's reshaping would make of it.
void CheckMediaList(const PlistPtr& list, ListShapes::Shape shape)
{
    const plist_t node = static_cast<plist_t>(list.get());
    if (!node)
        return;
    // Rebuilding the list in its shape must reproduce the same XML, so the reader's list is
    // already shaped the way the folder device would shape it.
    Check(Xml(node) == Xml(static_cast<plist_t>(ListShapes::Build(shape, node).get())));
    if (shape == ListShapes::Shape::Media) {
        CheckMediaItems(node);
        return;
    }
    // Playlists are an array of dicts, each with its own "item" list.
    for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
        CheckMediaItems(plist_array_get_item(node, i));
}

// The database file and SQLite's side files; removing them all keeps one input's WAL or journal
// from being applied to the next.
const char* const kDatabaseFiles[] = {"", "-wal", "-shm", "-journal"};

// A function-local static, filled by DatabasePath and read by RemoveDatabaseFolder at exit.
std::string& DatabaseFolder()
{
    static std::string folder;
    return folder;
}

void RemoveDatabaseFolder()
{
    for (const char* suffix : kDatabaseFiles)
        unlink((DatabaseFolder() + "/input.sqlite" + suffix).c_str());
    rmdir(DatabaseFolder().c_str());
}

// A file of our own for the bytes, written again for every input, in a
// folder of our own below TMPDIR that goes when the process ends.
const std::string& DatabasePath()
{
    // The lambda runs once, on the first call. mkdtemp rewrites XXXXXX in place, so it needs a
    // writable NUL-terminated buffer, hence the vector. An unset or empty TMPDIR falls back to
    // /tmp.
    static const std::string path = [] {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/database-fuzz-XXXXXX";
        std::vector<char> folder(pattern.begin(), pattern.end());
        folder.push_back('\0');
        Check(mkdtemp(folder.data()) != nullptr);
        DatabaseFolder() = folder.data();
        std::atexit(RemoveDatabaseFolder);
        return DatabaseFolder() + "/input.sqlite";
    }();
    return path;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    for (const char* suffix : kDatabaseFiles)
        unlink((path + suffix).c_str());
    // Short writes are retried until every byte is written; an empty input leaves an empty file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        Check(n > 0);
        written += static_cast<std::size_t>(n);
    }
    close(fd);
}

} // namespace

int CheckTypedStreamText(const std::uint8_t* data, std::size_t size)
{
    CheckText(TypedStreamText::Read(data, size), size);
    return 0;
}

int CheckNoteText(const std::uint8_t* data, std::size_t size)
{
    // The bytes both as a note's gzip data and as its protocol buffer, since
    // random bytes seldom inflate. A small budget keeps each run quick; the
    // checks are the same.
    constexpr std::size_t kBudget = 1u << 20;
    // The inflated text may be larger than the input, so it is bounded by the budget; text decoded
    // straight from the protocol buffer must not exceed the input size.
    CheckText(NoteText::Read(data, size, kBudget), kBudget);
    CheckText(NoteText::FromProtobuf(data, size), size);
    return 0;
}

int CheckMbFile(const std::uint8_t* data, std::size_t size)
{
    const std::optional<MbFile> file = MbFileReader::Read(data, size);
    // A key may not be longer than the input it came from, and a size must fit in a signed 64-bit
    // value.
    if (file && file->encryptionKey)
        Check(file->encryptionKey->size() <= size);
    if (file && file->size)
        Check(*file->size <= static_cast<std::uint64_t>(INT64_MAX));
    return 0;
}

int CheckBackupDatabase(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = DatabasePath();
    WriteInput(path, data, size);
    {
        RecordArena arena;
        // Starting at -1 means a reader that never sets the count fails the check, because Walk
        // returns at least 0.
        int count = -1;
        const HandoverContact* contacts = ContactsDatabase::Read(path, path, &arena, &count);
        Check(count == Walk(contacts, [](const HandoverContact& contact) {
                  CheckText(contact.name);
                  // A nonzero picture size requires a picture pointer.
                  Check(contact.pictureSize >= 0 && (contact.picture != nullptr || contact.pictureSize == 0));
                  Walk(contact.properties, [](const HandoverProperty& property) {
                      CheckText(property.label);
                      CheckText(property.value);
                  });
              }));
        count = -1;
        const HandoverConversation* conversations = MessagesDatabase::Read(path, &arena, &count, contacts);
        Check(count == Walk(conversations, [](const HandoverConversation& conversation) {
                  CheckText(conversation.name);
                  CheckText(conversation.phoneNumber);
                  CheckText(conversation.members);
                  Walk(conversation.messages, [](const HandoverMessage& message) {
                      for (const char* text : {message.text, message.dateTime, message.sender, message.attachments,
                                               message.reactions})
                          CheckText(text);
                  });
              }));
        count = -1;
        const HandoverCall* calls = CallHistoryDatabase::Read(path, &arena, &count, contacts);
        Check(count == Walk(calls, [](const HandoverCall& call) {
                  CheckText(call.address);
                  CheckText(call.name);
                  CheckText(call.kind);
                  Check(call.duration >= 0);
              }));
    }
    // Each notes reader gets its own arena and count.
    for (auto read : {&NotesDatabase::Read, &NotesDatabase::ReadLegacy}) {
        RecordArena arena;
        int count = -1;
        const HandoverNote* notes = read(path, &arena, &count);
        Check(count == Walk(notes, [](const HandoverNote& note) {
                  for (const char* text : {note.title, note.content, note.folder, note.created, note.modified})
                      CheckText(text);
                  // A locked note must carry no content.
                  Check(note.locked == 0 || note.content == nullptr);
              }));
    }
    {
        RecordArena arena;
        int count = -1;
        const HandoverBookmark* root = BookmarksDatabase::Read(path, &arena, &count);
        // A null root must come with a count of 0.
        Check(count == (root ? BookmarkCount(root, 0) : 0));
    }
    for (const auto& entry : PhotoLibrary::Read(path))
        Check(Utf8Text::IsValid(entry.first));
    for (const auto& [name, memo] : VoiceMemoLibrary::Read(path))
        Check(Utf8Text::IsValid(name) && Utf8Text::IsValid(memo.title));
    const MediaLibraryLists media = MediaLibrary::Read(path);
    for (const PlistPtr* list :
         {&media.music, &media.movies, &media.tvShows, &media.podcasts, &media.audiobooks, &media.ringtones})
        CheckMediaList(*list, ListShapes::Shape::Media);
    CheckMediaList(media.playlists, ListShapes::Shape::Playlists);
    std::string problem;
    if (const auto manifest = BackupManifest::Read(path, &problem)) {
        for (const char* domain : {"HomeDomain", "CameraRollDomain", "MediaDomain"}) {
            // Each file under these domains must have an ID that passes IsFileID and a path that
            // passes IsSafeRelativePath. Info's result is discarded; the call exists only to run
            // it on the fuzzed entries.
            for (const BackupFile* file : manifest->FilesUnder(domain, "")) {
                Check(BackupManifest::IsFileID(file->fileID));
                Check(BackupManifest::IsSafeRelativePath(file->relativePath));
                file->Info();
            }
        }
    }
    return 0;
}

} // namespace devicekit::fuzz
