#ifndef DEMO_BACKUP_RECORD_ENCODINGS_H
#define DEMO_BACKUP_RECORD_ENCODINGS_H
// The binary forms a phone's databases keep texts in: a message's
// attributedBody (an NSAttributedString in a typedstream archive) and a
// note's ZDATA (gzip around a protobuf: document 2 -> note 3 -> text 2).

#include <string>

class RecordEncodings {
public:
    static std::string AttributedBody(const std::string& text);
    static std::string NoteData(const std::string& text);
    static std::string Gzip(const std::string& data);
};

#endif
