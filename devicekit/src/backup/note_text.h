#ifndef DEVICEKIT_BACKUP_NOTE_TEXT_H
#define DEVICEKIT_BACKUP_NOTE_TEXT_H
// The plain text of a note: its `ZDATA` is gzip around a protocol buffer in
// which the document (field 2) holds the note (field 3), which holds the
// text (field 2). Everything else in it (the formatting runs, attachments,
// versions) is skipped. Password-protected notes are encrypted and do not
// decode; the caller lists those without reading them.

#include <cstddef>
#include <optional>
#include <string>

namespace devicekit {

class NoteText {
public:
    // What inflating one note may produce. Real notes are far smaller; a
    // small file that inflates past this is refused whole.
    static constexpr std::size_t kDefaultInflateBudget = 16u * 1024u * 1024u;

    // The text of a note's gzip data, or nothing when the data does not
    // inflate completely within budget bytes or is not such a message. The
    // text is well-formed UTF-8: it is cut at the first byte that is not.
    static std::optional<std::string> Read(const unsigned char* data, std::size_t size,
                                           std::size_t budget = kDefaultInflateBudget);

    // The same for the protocol buffer itself (the inflated data). Every
    // message on the way to the text must be well-formed to its end; where a
    // field occurs more than once, the first is read.
    static std::optional<std::string> FromProtobuf(const unsigned char* data, std::size_t size);
};

} // namespace devicekit

#endif
