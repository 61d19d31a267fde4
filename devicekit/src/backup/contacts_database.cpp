/*
 * Builds the contact list of an address book database. ReadProperties first gathers each person's
 * phones, emails, postal addresses and URLs, resolving labels and address parts through their
 * lookup tables. Each ABPerson row then becomes a contact, named from first, middle and last (else
 * the organization), with its properties attached in UID order. Pictures come last from a separate
 * images database, found through a map from ROWID to contact.
 */
#include "backup/contacts_database.h"

#include "backup/record_query.h"
#include "sqlite_database.h"
#include "utf8_text.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace devicekit {

namespace {

// ABMultiValue.property of the kinds shown; the others (related names,
// dates, instant messaging, social profiles) are left out.
constexpr std::int64_t kPhoneProperty = 3;
constexpr std::int64_t kEmailProperty = 4;
constexpr std::int64_t kAddressProperty = 5;
constexpr std::int64_t kUrlProperty = 22;

// The parts of a postal address in the order they are shown. CountryCode and
// the finer divisions newer systems add repeat what these say.
const char* const kAddressParts[] = {"Street", "City", "State", "ZIP", "Country"};

// The word shown for a label: the system's own labels are kept as
// "_$!<Mobile>!$_", the user's as they were typed.
std::string ShownLabel(const std::string& label)
{
    const char prefix[] = "_$!<";
    const char suffix[] = ">!$_";
    const std::size_t prefixSize = sizeof(prefix) - 1;
    const std::size_t suffixSize = sizeof(suffix) - 1;
    // Only a label longer than both marks together is unwrapped: _$!<Mobile>!$_ gives Mobile,
    // while _$!<>!$_ stays as it is.
    if (label.size() > prefixSize + suffixSize && label.compare(0, prefixSize, prefix) == 0 &&
        label.compare(label.size() - suffixSize, suffixSize, suffix) == 0)
        return label.substr(prefixSize, label.size() - prefixSize - suffixSize);
    return label;
}

// Maps the stored property number to the kind handed out; anything not shown is OTHER.
int KindOf(std::int64_t property)
{
    switch (property) {
    case kPhoneProperty:
        return HANDOVER_PROPERTY_PHONE;
    case kEmailProperty:
        return HANDOVER_PROPERTY_EMAIL;
    case kAddressProperty:
        return HANDOVER_PROPERTY_ADDRESS;
    case kUrlProperty:
        return HANDOVER_PROPERTY_URL;
    default:
        return HANDOVER_PROPERTY_OTHER;
    }
}

// Every kind other than phone, email and address reads URL. This word is only used when a property
// has no label.
const char* KindWord(int kind)
{
    switch (kind) {
    case HANDOVER_PROPERTY_PHONE:
        return "Phone";
    case HANDOVER_PROPERTY_EMAIL:
        return "Email";
    case HANDOVER_PROPERTY_ADDRESS:
        return "Address";
    default:
        return "URL";
    }
}

// Lines of a street joined the way the parts of the address are.
std::string OnOneLine(const std::string& text)
{
    std::string line;
    std::string part;
    auto flush = [&] {
        part = RecordQuery::Trimmed(part);
        if (!part.empty()) {
            if (!line.empty())
                line += ", ";
            line += part;
        }
        part.clear();
    };
    // Both CR and LF end a line, so CRLF makes an empty part that flush drops: "1 Main St\r\nApt
    // 2" gives "1 Main St, Apt 2".
    for (char c : text) {
        if (c == '\n' || c == '\r')
            flush();
        else
            part += c;
    }
    flush();
    return line;
}

bool IsPicture(const std::string& bytes)
{
    static const unsigned char jpeg[] = {0xff, 0xd8, 0xff};
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // An empty blob, or one of kMaxPictureBytes or more, is refused before its leading bytes are
    // compared with the two signatures.
    if (bytes.empty() || bytes.size() >= ContactsDatabase::kMaxPictureBytes)
        return false;
    auto startsWith = [&](const unsigned char* magic, std::size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
    };
    return startsWith(jpeg, sizeof jpeg) || startsWith(png, sizeof png);
}

// ROWID -> value of a two-column lookup table (labels, entry keys).
std::unordered_map<std::int64_t, std::string> ReadValues(const SqliteDatabase& db, const char* table)
{
    std::unordered_map<std::int64_t, std::string> values;
    // A table without a value column gives an empty map, as does one whose query cannot be
    // prepared.
    if (!db.HasColumn(table, "value"))
        return values;
    auto rows = db.Prepare(std::string("SELECT ROWID, value FROM ") + table);
    while (rows && rows->Step())
        values.emplace(rows->Int(0), RecordQuery::Utf8Prefix(rows->Text(1)));
    return values;
}

// The parts of each address, by the UID of its ABMultiValue row.
std::unordered_map<std::int64_t, std::unordered_map<std::string, std::string>>
ReadAddressParts(const SqliteDatabase& db)
{
    std::unordered_map<std::int64_t, std::unordered_map<std::string, std::string>> parts;
    const std::set<std::string> columns = db.Columns("ABMultiValueEntry");
    if (!columns.count("parent_id") || !columns.count("key") || !columns.count("value"))
        return parts;
    const auto keys = ReadValues(db, "ABMultiValueEntryKey");
    // Without the key names no part can be told apart, so no address gets parts.
    if (keys.empty())
        return parts;
    auto rows = db.Prepare("SELECT parent_id, key, value FROM ABMultiValueEntry ORDER BY ROWID");
    while (rows && rows->Step()) {
        const auto key = keys.find(rows->Int(1));
        if (key == keys.end())
            continue;
        // Entries with an unknown key are skipped. When one address has two entries for the same
        // key, emplace keeps the earlier ROWID's.
        parts[rows->Int(0)].emplace(key->second, RecordQuery::Utf8Prefix(rows->Text(2)));
    }
    return parts;
}

std::string AddressText(const std::unordered_map<std::string, std::string>& parts)
{
    std::string text;
    // Parts are joined in kAddressParts order, each flattened to one line, and missing or empty
    // ones are skipped. Street "1 Main St", City "Springfield" and ZIP "12345" give "1 Main St,
    // Springfield, 12345".
    for (const char* name : kAddressParts) {
        const auto part = parts.find(name);
        if (part == parts.end())
            continue;
        const std::string shown = OnOneLine(part->second);
        if (shown.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += shown;
    }
    return text;
}

struct PendingProperty {
    int kind;
    std::string label;
    std::string value;
};

// The properties of each person, by ROWID, in UID order.
std::unordered_map<std::int64_t, std::vector<PendingProperty>> ReadProperties(const SqliteDatabase& db)
{
    std::unordered_map<std::int64_t, std::vector<PendingProperty>> properties;
    const std::set<std::string> columns = db.Columns("ABMultiValue");
    // Without these three columns no property can be tied to a person, so every contact gets none.
    if (!columns.count("UID") || !columns.count("record_id") || !columns.count("property"))
        return properties;
    const auto labels = columns.count("label") ? ReadValues(db, "ABMultiValueLabel")
                                               : std::unordered_map<std::int64_t, std::string>();
    const auto addressParts = ReadAddressParts(db);

    // The query already keeps only the four kinds KindOf knows. Ordering by record_id, then UID,
    // fixes the order properties appear in each contact.
    auto rows = db.Prepare("SELECT UID, record_id, property, " + RecordQuery::Column(columns, nullptr, "label") +
                           ", " + RecordQuery::Column(columns, nullptr, "value") +
                           " FROM ABMultiValue WHERE property IN (3, 4, 5, 22) ORDER BY record_id, UID");
    while (rows && rows->Step()) {
        const int kind = KindOf(rows->Int(2));
        if (kind == HANDOVER_PROPERTY_OTHER)
            continue;
        std::string value;
        // An address's text is built from its entry parts when there are any, else from the value
        // column flattened onto one line. Other kinds are only trimmed, and a property with no
        // readable value is dropped.
        if (kind == HANDOVER_PROPERTY_ADDRESS) {
            const auto parts = addressParts.find(rows->Int(0));
            if (parts != addressParts.end())
                value = AddressText(parts->second);
            if (value.empty())
                value = OnOneLine(RecordQuery::Utf8Prefix(rows->Text(4)));
        } else {
            value = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(4)));
        }
        if (value.empty())
            continue;
        std::string label;
        if (!rows->IsNull(3)) {
            const auto found = labels.find(rows->Int(3));
            if (found != labels.end())
                label = ShownLabel(found->second);
        }
        // A label that is missing, unknown or empty falls back to the kind's word.
        if (label.empty())
            label = KindWord(kind);
        properties[rows->Int(1)].push_back({kind, std::move(label), std::move(value)});
    }
    return properties;
}

// Gives each person without a picture yet the largest one a table of the
// images database holds for them (the thumbnail table keeps several sizes).
void ReadPictures(const SqliteDatabase& db, const char* table,
                  const std::unordered_map<std::int64_t, HandoverContact*>& people, RecordArena* arena)
{
    if (!db.HasColumn(table, "record_id") || !db.HasColumn(table, "data"))
        return;
    // Who had a picture is fixed before this table is read. So within one table the largest
    // picture wins, while a table read later only fills contacts still without one.
    std::unordered_map<std::int64_t, bool> hadPicture;
    for (const auto& [record, contact] : people)
        hadPicture.emplace(record, contact->picture != nullptr);
    auto rows = db.Prepare(std::string("SELECT record_id, data FROM ") + table + " ORDER BY ROWID");
    while (rows && rows->Step()) {
        const auto person = people.find(rows->Int(0));
        if (person == people.end() || hadPicture[person->first])
            continue;
        const std::string data = rows->Blob(1);
        HandoverContact* contact = person->second;
        // A blob that is not a picture, or is not larger than the one already kept, is skipped.
        if (!IsPicture(data) || data.size() <= static_cast<std::size_t>(contact->pictureSize))
            continue;
        contact->picture = arena->KeepBytes(data);
        contact->pictureSize = static_cast<int>(data.size());
    }
}

void SetCount(int* count, int value)
{
    if (count)
        *count = value;
}

} // namespace

HandoverContact* ContactsDatabase::Read(const std::string& addressBook, const std::string& images,
                                        RecordArena* arena, int* count)
{
    // The count stays 0 until the end, so every null return leaves it at 0.
    SetCount(count, 0);
    const auto db = SqliteDatabase::Open(addressBook);
    if (!db)
        return nullptr;
    const std::set<std::string> columns = db->Columns("ABPerson");
    if (columns.empty())
        return nullptr;

    // Properties are read before the people so each contact can take its list as it is made.
    auto properties = ReadProperties(*db);
    auto rows = db->Prepare(
        "SELECT ROWID, " + RecordQuery::Column(columns, nullptr, "First") + ", " +
        RecordQuery::Column(columns, nullptr, "Middle") + ", " + RecordQuery::Column(columns, nullptr, "Last") +
        ", " + RecordQuery::Column(columns, nullptr, "Organization") + " FROM ABPerson ORDER BY ROWID");
    if (!rows)
        return nullptr;

    HandoverContact* head = nullptr;
    HandoverContact** tail = &head;
    int people = 0;
    std::unordered_map<std::int64_t, HandoverContact*> byRowId;
    while (rows->Step()) {
        HandoverContact* contact = arena->NewContact();
        std::string name;
        // Columns 1 to 3 are first, middle and last, and empty parts are skipped, so First "Ann",
        // empty Middle and Last "Lee" give "Ann Lee".
        for (int column = 1; column <= 3; ++column) {
            const std::string part = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(column)));
            if (part.empty())
                continue;
            if (!name.empty())
                name += ' ';
            name += part;
        }
        if (name.empty())
            name = RecordQuery::Trimmed(RecordQuery::Utf8Prefix(rows->Text(4)));
        // A contact with neither a personal name nor an organization has a null name.
        contact->name = name.empty() ? nullptr : arena->Keep(name);

        const std::int64_t rowId = rows->Int(0);
        HandoverProperty** propertyTail = &contact->properties;
        for (const PendingProperty& pending : properties[rowId]) {
            HandoverProperty* property = arena->NewProperty();
            property->kind = pending.kind;
            property->label = arena->Keep(pending.label);
            property->value = arena->Keep(pending.value);
            *propertyTail = property;
            propertyTail = &property->next;
        }
        byRowId.emplace(rowId, contact);
        *tail = contact;
        tail = &contact->next;
        ++people;
    }

    // Pictures are optional: an empty path, or an images database that does not open, leaves the
    // contacts without them. Full-size images are read before thumbnails, so a thumbnail is used
    // only when the full-size table gave that contact none.
    if (!images.empty()) {
        if (const auto imageDb = SqliteDatabase::Open(images)) {
            ReadPictures(*imageDb, "ABFullSizeImage", byRowId, arena);
            ReadPictures(*imageDb, "ABThumbnailImage", byRowId, arena);
        }
    }
    SetCount(count, people);
    return head;
}

} // namespace devicekit
