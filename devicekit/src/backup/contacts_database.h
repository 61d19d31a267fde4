#ifndef DEVICEKIT_BACKUP_CONTACTS_DATABASE_H
#define DEVICEKIT_BACKUP_CONTACTS_DATABASE_H
// The contacts of a backup: the address book database (one person per
// ABPerson row, their phone numbers, e-mail and postal addresses and web
// pages) and, when the backup has it, the images database with their
// pictures. Tables and columns vary by system version and the files are
// hostile: whatever is missing or unreadable is left out (a missing table
// drops the part it holds), a value that is not UTF-8 is cut at its first bad
// byte, and a picture is kept only when it is JPEG or PNG of a sane size.
#include "record_arena.h"

#include <cstddef>
#include <string>

namespace devicekit {

class ContactsDatabase {
public:
    // Pictures at least this large are left out.
    static constexpr std::size_t kMaxPictureBytes = 8u * 1024u * 1024u;

    // The contacts of the address book at addressBook (a private copy of
    // AddressBook.sqlitedb), in ROWID order, with their pictures from images
    // (AddressBookImages.sqlitedb; "" when the backup has none). Every record
    // and text lives in arena. A database that cannot be read gives null and
    // a count of 0.
    static HandoverContact* Read(const std::string& addressBook, const std::string& images, RecordArena* arena,
                                 int* count);
};

} // namespace devicekit

#endif
