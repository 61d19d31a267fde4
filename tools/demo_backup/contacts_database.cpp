// The contacts database (AddressBook.sqlitedb) and its pictures
// (AddressBookImages.sqlitedb).

#include "backup_content.h"
#include "sqlite_file.h"

#include <map>

namespace {

// ABPerson with its full column list. The insert below fills only some columns, and the rest keep
// their defaults or NULL.
const char kPersonTable[] =
    "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT, "
    "FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT, Department TEXT, Note TEXT, "
    "Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT, FirstSort TEXT, "
    "LastSort TEXT, CreationDate INTEGER, ModificationDate INTEGER, CompositeNameFallback TEXT, "
    "ExternalIdentifier TEXT, ExternalModificationTag TEXT, ExternalUUID TEXT, StoreID INTEGER, DisplayName TEXT, "
    "ExternalRepresentation BLOB, FirstSortSection TEXT, LastSortSection TEXT, "
    "FirstSortLanguageIndex INTEGER DEFAULT 2147483647, LastSortLanguageIndex INTEGER DEFAULT 2147483647, "
    "PersonLink INTEGER DEFAULT -1, ImageURI TEXT, IsPreferredName INTEGER DEFAULT 1, guid TEXT, "
    "PhonemeData TEXT, AlternateBirthday TEXT, MapsData TEXT, FirstPronunciation TEXT, MiddlePronunciation TEXT, "
    "LastPronunciation TEXT, OrganizationPhonetic TEXT, OrganizationPronunciation TEXT, PreviousFamilyName TEXT, "
    "PreferredLikenessSource TEXT, PreferredPersonaIdentifier TEXT, PreferredChannel TEXT, "
    "DowntimeWhitelist TEXT, ImageType TEXT, ImageHash BLOB, MemojiMetadata BLOB, WallpaperURI TEXT, "
    "DisplayFlags INTEGER DEFAULT 0);";

// The single ABStore row gets ROWID 1 from AUTOINCREMENT, which is the StoreID that every person
// row is given.
const char kOtherTables[] =
    "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, "
    "identifier INTEGER, label INTEGER, value TEXT, guid TEXT);"
    "CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));"
    "CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT, UNIQUE(parent_id, key));"
    "CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));"
    "CREATE TABLE ABGroup (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, ExternalIdentifier TEXT, "
    "StoreID INTEGER, guid TEXT);"
    "CREATE TABLE ABGroupMembers (UID INTEGER PRIMARY KEY, group_id INTEGER, member_type INTEGER, "
    "member_id INTEGER, UNIQUE(group_id, member_type, member_id));"
    "CREATE TABLE ABStore (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, ExternalIdentifier TEXT, "
    "Type INTEGER, Enabled INTEGER DEFAULT 1, guid TEXT);"
    "CREATE TABLE _SqliteDatabaseProperties (key TEXT, value TEXT, UNIQUE(key));"
    "CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id);"
    "CREATE INDEX ABMultiValueEntryParentIndex ON ABMultiValueEntry(parent_id);"
    "INSERT INTO ABStore (Name, Type, guid) VALUES ('Local', 0, 'F6D1C2A0-5E8B-4C1A-9F0E-0A1B2C3D4E5F');"
    "INSERT INTO _SqliteDatabaseProperties VALUES ('__ABDataVersion', '2035');";

// The label table keeps each label once; rows refer to it by ROWID.
class Labels {
public:
    // The same class serves both ABMultiValueLabel and ABMultiValueEntryKey, chosen by the table
    // name.
    explicit Labels(sqlite3* database, const char* table)
        : insert_(database, std::string("INSERT INTO ") + table + " (ROWID, value) VALUES (?, ?)")
    {
    }
    // Returns the ROWID of a known label, or inserts the label and returns its new ROWID. A label
    // is never inserted twice.
    int Id(const std::string& label)
    {
        const auto known = ids_.find(label);
        if (known != ids_.end())
            return known->second;
        // Ids are assigned in first-seen order from 1: "_$!<Mobile>!$_" first gives 1, then a new
        // label gives 2, and "_$!<Mobile>!$_" again still gives 1.
        const int id = static_cast<int>(ids_.size()) + 1;
        insert_.Run({id, label});
        ids_.emplace(label, id);
        return id;
    }

private:
    SqlStatement insert_;
    std::map<std::string, int> ids_;
};

// An empty string is stored as NULL, so an unset field shows up as absent rather than as empty
// text.
SqlValue TextOrNull(const std::string& text)
{
    return text.empty() ? SqlValue(nullptr) : SqlValue(text);
}

} // namespace

// Both databases are filled inside their own transactions, and each ends with its COMMIT at the
// end of the method.
void ContentDatabases::WriteContacts(const std::string& path, const std::string& imagesPath,
                                     const std::vector<ContactRecord>& contacts)
{
    SqliteFile database(path);
    database.Exec(kPersonTable);
    database.Exec(kOtherTables);
    SqliteFile images(imagesPath);
    // The images schema and the BEGIN go in one Exec, so the picture inserts below all fall inside
    // that transaction.
    images.Exec("CREATE TABLE ABThumbnailImage (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER, "
                "format INTEGER, derived_from_format INTEGER, data BLOB, UNIQUE(record_id, format));"
                "CREATE TABLE ABFullSizeImage (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, record_id INTEGER, "
                "version INTEGER, data BLOB, crop_x INTEGER, crop_y INTEGER, crop_width INTEGER, "
                "crop_height INTEGER, UNIQUE(record_id));"
                "BEGIN");
    database.Exec("BEGIN");
    {
        // StoreID is fixed at 1, pointing to the one ABStore row, and DisplayName is always an
        // empty string.
        SqlStatement person(database.Handle(),
                            "INSERT INTO ABPerson (ROWID, First, Middle, Last, Organization, JobTitle, Nickname, "
                            "Note, Kind, CreationDate, ModificationDate, FirstSort, LastSort, StoreID, guid, "
                            "DisplayName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, '')");
        SqlStatement value(database.Handle(), "INSERT INTO ABMultiValue (UID, record_id, property, identifier, "
                                              "label, value, guid) VALUES (?, ?, ?, ?, ?, ?, ?)");
        SqlStatement entry(database.Handle(),
                           "INSERT INTO ABMultiValueEntry (parent_id, key, value) VALUES (?, ?, ?)");
        SqlStatement thumbnail(images.Handle(), "INSERT INTO ABThumbnailImage (record_id, format, "
                                                "derived_from_format, data) VALUES (?, 0, 5, ?)");
        SqlStatement fullSize(images.Handle(),
                              "INSERT INTO ABFullSizeImage (record_id, version, data, crop_x, "
                              "crop_y, crop_width, crop_height) VALUES (?, 1, ?, 0, 0, 320, 320)");
        // One Labels per table: property labels and address part keys each get their own ids.
        Labels labels(database.Handle(), "ABMultiValueLabel");
        Labels keys(database.Handle(), "ABMultiValueEntryKey");
        // uid counts multi-value rows across all contacts. rowId counts people from 1, matching
        // the ROWIDs given to ABPerson.
        int uid = 1;
        int rowId = 1;
        for (const ContactRecord& contact : contacts) {
            // A contact with no first or last name but with an organization is stored with Kind 1,
            // and every other contact with Kind 0.
            const bool company = contact.first.empty() && contact.last.empty() && !contact.organization.empty();
            char guid[64];
            // The low 16 bits of rowId fill the first group, and rowId also fills the last twelve
            // hex digits: rowId 26 gives "8C6B001A-2F4E-4D8A-9B1C-00000000001A:ABPerson".
            std::snprintf(guid, sizeof guid, "8C6B%04X-2F4E-4D8A-9B1C-%012X:ABPerson", rowId & 0xffff, rowId);
            // CreationDate holds whole seconds since the phone's epoch, and ModificationDate is
            // set 3600 seconds, one hour, later.
            const double created = AppleSeconds(contact.created);
            // FirstSort and LastSort are plain concatenations: "Ana" and "Lopez" give "Ana Lopez"
            // and "Lopez Ana". An empty first name leaves a leading or trailing space.
            person.Run({rowId, TextOrNull(contact.first), TextOrNull(contact.middle), TextOrNull(contact.last),
                        TextOrNull(contact.organization), TextOrNull(contact.jobTitle),
                        TextOrNull(contact.nickname), TextOrNull(contact.note), company ? 1 : 0,
                        static_cast<long long>(created), static_cast<long long>(created) + 3600,
                        contact.first + " " + contact.last, contact.last + " " + contact.first,
                        std::string(guid)});
            // identifier starts again at 0 for each contact and counts its properties in order.
            int identifier = 0;
            for (const ContactProperty& property : contact.properties) {
                char valueGuid[48];
                std::snprintf(valueGuid, sizeof valueGuid, "5A0F%04X-91C2-4E7B-8D3A-%012X", uid & 0xffff, uid);
                // An address keeps its value column NULL, and its parts go into ABMultiValueEntry
                // under this row's uid. Any other property stores its value directly.
                value.Run({uid, rowId, property.property, identifier++,
                           property.label.empty() ? SqlValue(nullptr) : SqlValue(labels.Id(property.label)),
                           property.addressParts.empty() ? TextOrNull(property.value) : SqlValue(nullptr),
                           std::string(valueGuid)});
                // Each part is a key and text pair, and the key is turned into an
                // ABMultiValueEntryKey id.
                for (const auto& [key, part] : property.addressParts)
                    entry.Run({uid, keys.Id(key), part});
                ++uid;
            }
            // A picture goes into both image tables with the same bytes, and the full-size row
            // always records a 320 by 320 crop at the origin.
            if (!contact.picture.empty()) {
                thumbnail.Run({rowId, SqlValue::Blob(contact.picture)});
                fullSize.Run({rowId, SqlValue::Blob(contact.picture)});
            }
            ++rowId;
        }
    }
    // The contacts transaction commits first, then the images one.
    database.Exec("COMMIT");
    images.Exec("COMMIT");
}
