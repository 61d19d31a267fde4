#include "backup_fuzz_checks.h"

#include "backup/mb_file.h"
#include "backup/note_text.h"
#include "backup/typedstream_text.h"
#include "utf8_text.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace devicekit::fuzz {

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckText(const std::optional<std::string>& text, std::size_t bound)
{
    if (!text)
        return;
    Check(text->size() <= bound);
    Check(Utf8Text::ValidPrefixLength(text->data(), text->size()) == text->size());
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
    CheckText(NoteText::Read(data, size, kBudget), kBudget);
    CheckText(NoteText::FromProtobuf(data, size), size);
    return 0;
}

int CheckMbFile(const std::uint8_t* data, std::size_t size)
{
    const std::optional<MbFile> file = MbFileReader::Read(data, size);
    if (file && file->encryptionKey)
        Check(file->encryptionKey->size() <= size);
    if (file && file->size)
        Check(*file->size <= static_cast<std::uint64_t>(INT64_MAX));
    return 0;
}

} // namespace devicekit::fuzz
