#ifndef DEMO_BACKUP_RECORD_ENCODINGS_H
#define DEMO_BACKUP_RECORD_ENCODINGS_H
// The binary forms a phone's databases keep texts in: a message's
// attributedBody (an NSAttributedString in a typedstream archive) and a
// note's ZDATA (gzip around a protobuf: document 2 -> note 3 -> text 2).
// The demo backups are written with them, and the tests of the decoders
// build their cases from the same pieces.

#include <cstdint>
#include <string>

class RecordEncodings {
public:
    // The archive of an attributed string whose string object has this class
    // name and type header (the form the messages database holds by default).
    static std::string AttributedBody(const std::string& text, const std::string& className = "NSString",
                                      const std::string& typeHeader = std::string("\x01\x95\x84\x01+", 5));
    // The archive's bytes before the string object's class name (the
    // signature, the system's version, NSAttributedString and NSObject), and
    // those after the text (the attribute runs and their dictionary).
    static const std::string& ArchiveHead();
    static const std::string& ArchiveTail();
    // The gzipped protobuf of a note.
    static std::string NoteData(const std::string& text);
    // The note's protobuf before gzip, with a few of the fields real notes
    // have around the text (versions, formatting runs).
    static std::string NoteProtobuf(const std::string& text);
    static std::string Gzip(const std::string& data);

    // The protobuf wire format, field by field.
    static std::string Varint(std::uint64_t value);
    static std::string Key(std::uint32_t number, int wireType);
    static std::string VarintField(std::uint32_t number, std::uint64_t value);
    static std::string BytesField(std::uint32_t number, const std::string& value);
};

#endif
