#ifndef DEVICEKIT_BACKUP_RECORD_QUERY_H
#define DEVICEKIT_BACKUP_RECORD_QUERY_H
// What the readers of a backup's databases share: each reads a table in one
// query whose column list is built from the columns the table really has (a
// column this OS version lacks is selected as NULL, so the reader's column
// numbers stay fixed and that part of the record is simply unknown), and
// keeps every text it hands out as well-formed UTF-8 in the list's arena.
#include "record_arena.h"
#include "utf8_text.h"

#include <optional>
#include <set>
#include <string>

namespace devicekit {

class RecordQuery {
public:
    // "alias.column" when the table has the column, else "NULL". Column
    // names are the readers' own literals, never text from the file.
    static std::string Column(const std::set<std::string>& columns, const char* alias, const char* column)
    {
        if (!columns.count(column))
            return "NULL";
        return alias && *alias ? std::string(alias) + "." + column : std::string(column);
    }

    // The same with another stand-in for a missing column ("0").
    static std::string ColumnOr(const std::set<std::string>& columns, const char* column, const char* standIn)
    {
        return columns.count(column) ? std::string(column) : std::string(standIn);
    }

    // The well-formed prefix of text (cut at its first byte that is not
    // UTF-8, or at a NUL); empty for none.
    static std::string Utf8Prefix(const std::string& text)
    {
        return text.substr(0, Utf8Text::ValidPrefixLength(text.data(), text.size()));
    }
    static std::string Utf8Prefix(const std::optional<std::string>& text)
    {
        return text ? Utf8Prefix(*text) : std::string();
    }

    // Without the spaces and line breaks around it.
    static std::string Trimmed(const std::string& text)
    {
        const char* const space = " \t\r\n";
        const std::size_t first = text.find_first_not_of(space);
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(space) - first + 1);
    }

    // A copy of the well-formed prefix of text in the arena; null for none.
    static const char* Keep(RecordArena* arena, const std::optional<std::string>& text)
    {
        if (!text)
            return nullptr;
        return arena->Keep(text->data(), Utf8Text::ValidPrefixLength(text->data(), text->size()));
    }
};

} // namespace devicekit

#endif
