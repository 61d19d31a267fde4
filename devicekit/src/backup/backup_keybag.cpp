/*
 * Parses a keybag, a run of items each made of a four-byte tag and a four-byte big-endian length,
 * into a BackupKeyBag. KeyBagReader walks the items in order: the first UUID names the bag, each
 * later UUID opens a class key, and number, wrapped-key and salt items are size-checked and stored
 * in the bag or in the open class key. A tag not known in the current scope is skipped, and a
 * known tag appearing twice in one scope fails. After the last item, Check requires a salt,
 * iteration counts in range, both or neither of the outer salt and count, and a wrapped key and a
 * distinct class for each class key.
 */
#include "backup/backup_keybag.h"

#include <cstring>
#include <set>

namespace devicekit {

namespace {

// A four-letter tag as the number it is read as.
constexpr std::uint32_t Tag(const char* name)
{
    // The first character lands in the top byte, so a tag equals the number read big-endian from
    // its four bytes.
    return std::uint32_t(static_cast<unsigned char>(name[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(name[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(name[2])) << 8 | static_cast<unsigned char>(name[3]);
}

std::uint64_t BigEndian(const unsigned char* bytes, std::size_t count)
{
    std::uint64_t value = 0;
    // Example: the bytes 00 00 27 10 give 10000.
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The tag as text for a problem report, with anything unprintable as '?'.
std::string TagName(std::uint32_t tag)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xff);
        // Unprintable bytes are replaced, so a damaged keybag cannot put control characters into a
        // problem report.
        name += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return name;
}

bool Fail(std::string* problem, const std::string& reason)
{
    if (problem)
        *problem = reason;
    return false;
}

// Reads the items one by one into a bag, checking each against its tag.
class KeyBagReader {
public:
    KeyBagReader(const unsigned char* data, std::size_t size, std::string* problem)
        : data_(data), size_(size), problem_(problem)
    {
    }

    bool Read(BackupKeyBag* bag)
    {
        // The size limit is checked before any item is read.
        if (size_ > BackupKeyBag::kMaxBytes)
            return Fail(problem_,
                        "the keybag is larger than " + std::to_string(BackupKeyBag::kMaxBytes) + " bytes");
        std::size_t at = 0;
        while (at < size_) {
            // Every item needs a full 8-byte header, so trailing bytes shorter than that fail.
            if (size_ - at < 8)
                return Fail(problem_, "the keybag ends inside an item header");
            const std::uint32_t tag = static_cast<std::uint32_t>(BigEndian(data_ + at, 4));
            const std::uint64_t length = BigEndian(data_ + at + 4, 4);
            at += 8;
            // Comparing with the bytes left, rather than adding length to at, cannot overflow.
            if (length > size_ - at)
                return Fail(problem_, "item " + TagName(tag) + " runs past the end of the keybag");
            if (!Take(bag, tag, data_ + at, static_cast<std::size_t>(length)))
                return false;
            at += static_cast<std::size_t>(length);
        }
        return Check(*bag);
    }

private:
    bool Take(BackupKeyBag* bag, std::uint32_t tag, const unsigned char* value, std::size_t length)
    {
        const std::string name = TagName(tag);
        if (tag == Tag("UUID")) {
            if (length == 0 || length > 64)
                return Fail(problem_, "a keybag UUID of " + std::to_string(length) + " bytes");
            if (!seen_.count(tag)) {
                seen_.insert(tag);
                bag->uuid.assign(value, value + length);
                return true;
            }
            // Every further UUID starts a class key.
            if (!CloseClassKey())
                return false;
            if (bag->classKeys.size() >= BackupKeyBag::kMaxClassKeys)
                return Fail(problem_, "the keybag holds more than " + std::to_string(BackupKeyBag::kMaxClassKeys) +
                                          " class keys");
            bag->classKeys.emplace_back();
            bag->classKeys.back().uuid.assign(value, value + length);
            inClassKey_ = true;
            // Each class key gets its own duplicate check.
            classSeen_.clear();
            return true;
        }
        // Once a class key is open, every following item belongs to class keys. Bag tags such as
        // SALT are not class-key tags, so they are skipped there.
        std::set<std::uint32_t>& seen = inClassKey_ ? classSeen_ : seen_;
        const bool known = inClassKey_ ? IsClassKeyTag(tag) : IsBagTag(tag);
        if (!known)
            return true; // a tag of another system version
        // insert's second member is false for a tag already seen in this scope.
        if (!seen.insert(tag).second)
            return Fail(problem_, "item " + name + " appears twice");
        if (IsNumberTag(tag)) {
            // Numbers are 4 bytes in the bags seen; up to 8 are read, and
            // every number must fit in 32 bits.
            if (length == 0 || length > 8)
                return Fail(problem_, "item " + name + " is a number of " + std::to_string(length) + " bytes");
            const std::uint64_t number = BigEndian(value, length);
            // Example: eight bytes holding 0x100000000 fail here, while 00 00 00 01 reads as 1.
            if (number > 0xffffffffu)
                return Fail(problem_, "item " + name + " is out of range");
            const std::uint32_t small = static_cast<std::uint32_t>(number);
            if (inClassKey_) {
                BackupClassKey& key = bag->classKeys.back();
                if (tag == Tag("CLAS"))
                    key.protectionClass = small;
                else if (tag == Tag("WRAP"))
                    key.wrap = small;
                else
                    key.keyType = small;
            } else if (tag == Tag("VERS")) {
                bag->version = small;
            } else if (tag == Tag("TYPE")) {
                bag->type = small;
            } else if (tag == Tag("WRAP")) {
                bag->wrap = small;
            } else if (tag == Tag("ITER")) {
                bag->iterations = small;
            } else if (tag == Tag("DPIC")) {
                bag->outerIterations = small;
            }
            // DPWT is read for its shape only.
            return true;
        }
        // WPKY is known only in class-key scope, so a class key exists whenever this runs. An
        // empty wrapped key passes here and is refused in Check.
        if (tag == Tag("WPKY")) {
            if (length > BackupKeyBag::kMaxWrappedKeyBytes)
                return Fail(problem_, "a wrapped class key of " + std::to_string(length) + " bytes");
            bag->classKeys.back().wrappedKey.assign(value, value + length);
            return true;
        }
        if (tag == Tag("SALT") || tag == Tag("DPSL")) {
            if (length == 0 || length > BackupKeyBag::kMaxSaltBytes)
                return Fail(problem_, "item " + name + " is a salt of " + std::to_string(length) + " bytes");
            (tag == Tag("SALT") ? bag->salt : bag->outerSalt).assign(value, value + length);
            return true;
        }
        return true; // HMCK: kept for its shape only
    }

    // A class key's group ends: it must have said which class it opens.
    bool CloseClassKey()
    {
        // Outside a class key there is nothing to close.
        if (inClassKey_ && !classSeen_.count(Tag("CLAS")))
            return Fail(problem_, "a class key has no protection class");
        return true;
    }

    bool Check(const BackupKeyBag& bag)
    {
        if (!CloseClassKey())
            return false;
        if (bag.salt.empty())
            return Fail(problem_, "the keybag has no salt");
        // Presence is checked by tag, so a missing count is reported as missing rather than as 0
        // iterations.
        if (!seen_.count(Tag("ITER")))
            return Fail(problem_, "the keybag has no iteration count");
        if (bag.iterations == 0 || bag.iterations > BackupKeyBag::kMaxIterations)
            return Fail(problem_, "the keybag asks for " + std::to_string(bag.iterations) + " iterations");
        const bool outerSalt = !bag.outerSalt.empty();
        const bool outerCount = seen_.count(Tag("DPIC")) != 0;
        // The outer salt and count come as a pair; one without the other fails.
        if (outerSalt != outerCount)
            return Fail(problem_, "the keybag has only one of DPSL and DPIC");
        if (outerCount && (bag.outerIterations == 0 || bag.outerIterations > BackupKeyBag::kMaxIterations))
            return Fail(problem_,
                        "the keybag asks for " + std::to_string(bag.outerIterations) + " SHA-256 iterations");
        std::set<std::uint32_t> classes;
        for (const BackupClassKey& key : bag.classKeys) {
            if (key.wrappedKey.empty())
                return Fail(problem_, "a class key has no wrapped key");
            // Duplicate protection classes fail, so ClassKey's first match is the only match.
            if (!classes.insert(key.protectionClass).second)
                return Fail(problem_, "two keys for protection class " + std::to_string(key.protectionClass));
        }
        // A bag with no class keys passes.
        return true;
    }

    static bool IsNumberTag(std::uint32_t tag)
    {
        for (const char* name : {"VERS", "TYPE", "WRAP", "ITER", "DPWT", "DPIC", "CLAS", "KTYP"})
            if (tag == Tag(name))
                return true;
        return false;
    }
    static bool IsBagTag(std::uint32_t tag)
    {
        for (const char* name : {"VERS", "TYPE", "HMCK", "WRAP", "SALT", "ITER", "DPWT", "DPIC", "DPSL"})
            if (tag == Tag(name))
                return true;
        return false;
    }
    static bool IsClassKeyTag(std::uint32_t tag)
    {
        for (const char* name : {"CLAS", "WRAP", "KTYP", "WPKY"})
            if (tag == Tag(name))
                return true;
        return false;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::string* problem_;
    bool inClassKey_ = false;
    std::set<std::uint32_t> seen_;      // the bag's own tags
    std::set<std::uint32_t> classSeen_; // the current class key's tags
};

} // namespace

const BackupClassKey* BackupKeyBag::ClassKey(std::uint32_t protectionClass) const
{
    // Returns the first key with that class; after Check, the classes are unique.
    for (const BackupClassKey& key : classKeys)
        if (key.protectionClass == protectionClass)
            return &key;
    return nullptr;
}

std::optional<BackupKeyBag> BackupKeyBag::Parse(const unsigned char* data, std::size_t size, std::string* problem)
{
    // problem is cleared, so a success leaves it empty.
    if (problem)
        problem->clear();
    // Null data with a nonzero size fails and leaves problem empty. Null data with size 0 is read
    // as an empty keybag, which then fails for lack of a salt.
    if (!data && size != 0)
        return std::nullopt;
    BackupKeyBag bag;
    KeyBagReader reader(data, size, problem);
    if (!reader.Read(&bag))
        return std::nullopt;
    return bag;
}

} // namespace devicekit
