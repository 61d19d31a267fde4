// The notes database (NoteStore.sqlite): one Core Data table for accounts,
// folders and notes, and the notes' bodies in ZICNOTEDATA.

#include "backup_content.h"
#include "backup_encryption.h"
#include "record_encodings.h"
#include "sqlite_file.h"

#include <cstdio>

namespace {

// Core Data's entity numbers of the objects written here.
constexpr int kNoteEntity = 12;
constexpr int kAccountEntity = 14;
constexpr int kFolderEntity = 15;
constexpr int kNoteDataEntity = 19;

// Builds the schema of the table that accounts, folders and notes share. The modern (iOS 17) form
// adds a ZCREATIONDATE3 column, which WriteNotes then fills for notes instead of ZCREATIONDATE1.
std::string ObjectTable(bool modern)
{
    return std::string("CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, "
                       "Z_OPT INTEGER, ZCRYPTOITERATIONCOUNT INTEGER, ZISPASSWORDPROTECTED INTEGER, "
                       "ZMARKEDFORDELETION INTEGER, ZNEEDSINITIALFETCHFROMCLOUD INTEGER, ZACCOUNT2 INTEGER, "
                       "ZFOLDER INTEGER, ZNOTEDATA INTEGER, ZFOLDERTYPE INTEGER, ZPARENT INTEGER, "
                       "ZACCOUNTTYPE INTEGER, ZISPINNED INTEGER, ZCREATIONDATE1 TIMESTAMP, ") +
           (modern ? "ZCREATIONDATE3 TIMESTAMP, " : "") +
           "ZMODIFICATIONDATE1 TIMESTAMP, ZLASTVIEWEDMODIFICATIONDATE TIMESTAMP, ZIDENTIFIER VARCHAR, "
           "ZNAME VARCHAR, ZSNIPPET VARCHAR, ZTITLE1 VARCHAR, ZTITLE2 VARCHAR, ZPASSWORDHINT VARCHAR, "
           "ZCRYPTOINITIALIZATIONVECTOR BLOB, ZCRYPTOSALT BLOB, ZCRYPTOTAG BLOB, ZCRYPTOWRAPPEDKEY BLOB);";
}

const char kOtherTables[] =
    "CREATE TABLE ZICNOTEDATA (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNOTE INTEGER, "
    "ZDATA BLOB, ZCRYPTOINITIALIZATIONVECTOR BLOB, ZCRYPTOTAG BLOB);"
    "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
    "CREATE TABLE Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB);"
    "CREATE INDEX ZICCLOUDSYNCINGOBJECT_ZFOLDER_INDEX ON ZICCLOUDSYNCINGOBJECT (ZFOLDER);"
    "CREATE INDEX ZICNOTEDATA_ZNOTE_INDEX ON ZICNOTEDATA (ZNOTE);";

// Formats a 36-character identifier from four parts: at most the first four characters of kind,
// the key's low 16 bits as four hex digits, a fixed middle, and the key as twelve hex digits. For
// example, Identifier("F01D", 2) gives "F01D0002-7B21-4C9E-A0D3-000000000002".
std::string Identifier(const char* kind, int number)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.4s%04X-7B21-4C9E-A0D3-%012X", kind, number & 0xffff, number);
    return text;
}

} // namespace

void ContentDatabases::WriteNotes(const std::string& path, const NoteStore& store, PhoneEra era)
{
    const bool modern = era == PhoneEra::Ios17;
    SqliteFile database(path);
    // The object table has to exist first, because kOtherTables creates an index on it.
    database.Exec(ObjectTable(modern));
    database.Exec(kOtherTables);
    // Every insert below runs in this one transaction, which the COMMIT at the end closes.
    database.Exec("BEGIN");
    {
        // The statements live in this block so that they are finalized before the SqliteFile
        // destructor closes the connection; sqlite3_close refuses to close while prepared
        // statements remain.
        const std::string dateColumn = modern ? "ZCREATIONDATE3" : "ZCREATIONDATE1";
        SqlStatement account(database.Handle(),
                             "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK, Z_ENT, Z_OPT, ZACCOUNTTYPE, ZIDENTIFIER, "
                             "ZNAME) VALUES (1, ?, 4, 1, 'LocalAccount', 'On My iPhone')");
        // The account takes Z_PK 1, and every folder and note points to it through ZACCOUNT2 = 1.
        account.Run({kAccountEntity});
        SqlStatement folder(database.Handle(),
                            "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK, Z_ENT, Z_OPT, ZACCOUNT2, ZFOLDERTYPE, "
                            "ZIDENTIFIER, ZTITLE2, ZMARKEDFORDELETION, ZCREATIONDATE1) "
                            "VALUES (?, ?, 2, 1, ?, ?, ?, 0, ?)");
        // Accounts, folders and notes share one Z_PK sequence because they share a table. With
        // three folders, the folders get keys 2 to 4 and the notes start at 5.
        int key = 2;
        const int firstFolder = key;
        // Only the first folder gets ZFOLDERTYPE 1; the others get 0.
        for (std::size_t i = 0; i < store.folders.size(); ++i, ++key)
            folder.Run({key, kFolderEntity, i == 0 ? 1 : 0, Identifier("F01D", key), store.folders[i],
                        AppleSeconds(1672531200)});
        SqlStatement note(
            database.Handle(),
            "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK, Z_ENT, Z_OPT, ZACCOUNT2, ZFOLDER, ZNOTEDATA, "
            "ZISPASSWORDPROTECTED, ZMARKEDFORDELETION, ZISPINNED, " +
                dateColumn +
                ", ZMODIFICATIONDATE1, ZIDENTIFIER, ZTITLE1, ZSNIPPET, ZPASSWORDHINT, "
                "ZCRYPTOITERATIONCOUNT, ZCRYPTOSALT, ZCRYPTOINITIALIZATIONVECTOR, ZCRYPTOTAG, "
                "ZCRYPTOWRAPPEDKEY) VALUES (?, ?, 3, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        SqlStatement body(
            database.Handle(),
            "INSERT INTO ZICNOTEDATA (Z_PK, Z_ENT, Z_OPT, ZNOTE, ZDATA, ZCRYPTOINITIALIZATIONVECTOR, "
            "ZCRYPTOTAG) VALUES (?, ?, 1, ?, ?, ?, ?)");
        for (std::size_t i = 0; i < store.notes.size(); ++i, ++key) {
            const NoteRecord& record = store.notes[i];
            // Note bodies have their own key sequence in ZICNOTEDATA, starting at 1. The note's
            // ZNOTEDATA and the body's ZNOTE each hold the other's key.
            const int dataKey = static_cast<int>(i) + 1;
            // The label gives each note's generated bytes a distinct input, such as "note 0 salt"
            // versus "note 1 salt".
            const std::string label = "note " + std::to_string(i);
            // A locked note's body is sealed with a key of its own password;
            // only its title shows.
            const bool locked = record.locked;
            // The snippet is the text up to its first newline. With no newline, find returns npos
            // and substr keeps the whole text.
            const std::string snippet = record.text.substr(0, record.text.find('\n'));
            // record.folder is an index into store.folders; adding firstFolder turns it into that
            // folder's Z_PK. A locked note gets a password hint, iteration count, salt, IV, tag
            // and wrapped key but no snippet; an unlocked note gets the reverse.
            note.Run(
                {key, kNoteEntity, firstFolder + record.folder, dataKey, locked ? 1 : 0,
                 record.markedForDeletion ? 1 : 0, AppleSeconds(record.created), AppleSeconds(record.modified),
                 Identifier("A0E5", key), record.title, locked ? SqlValue(nullptr) : SqlValue(snippet),
                 locked ? SqlValue("the usual") : SqlValue(nullptr), locked ? SqlValue(20000) : SqlValue(nullptr),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " salt", 16)) : SqlValue(nullptr),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " iv", 16)) : SqlValue(nullptr),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " tag", 16)) : SqlValue(nullptr),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " key", 24)) : SqlValue(nullptr)});
            // A locked body is generated bytes 96 longer than the text, with its own IV and tag.
            // An unlocked body is the gzipped protobuf from RecordEncodings::NoteData.
            body.Run(
                {dataKey, kNoteDataEntity, key,
                 SqlValue::Blob(locked ? BackupEncryption::Bytes(label + " sealed", 96 + record.text.size())
                                       : RecordEncodings::NoteData(record.text)),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " data iv", 16)) : SqlValue(nullptr),
                 locked ? SqlValue::Blob(BackupEncryption::Bytes(label + " data tag", 16)) : SqlValue(nullptr)});
        }
        SqlStatement primaryKey(database.Handle(), "INSERT INTO Z_PRIMARYKEY VALUES (?, ?, ?, ?)");
        // After the loops, key is one past the last object, so key - 1 is the highest Z_PK used in
        // ZICCLOUDSYNCINGOBJECT.
        primaryKey.Run({kNoteEntity, "ICNote", 0, key - 1});
        primaryKey.Run({kAccountEntity, "ICAccount", 0, 1});
        primaryKey.Run({kFolderEntity, "ICFolder", 0, key - 1});
        // Body keys run from 1 to the number of notes, so that count is the highest body key.
        primaryKey.Run({kNoteDataEntity, "ICNoteData", 0, static_cast<int>(store.notes.size())});
    }
    database.Exec("COMMIT");
}
