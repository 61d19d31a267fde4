/*
 * Keeps options as key=value lines. Every read parses the whole file into an ordered list of
 * pairs. Every write reads that list, changes it, writes it whole to a ".new" file and renames
 * that file over the store. Values pass through Escaped on the way out and Unescaped on the way
 * in; keys are written as they are.
 */
#include "app/base/option_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/base/product_paths.h"

namespace {

// The store holds a few short lines; a larger file is not ours to read.
constexpr long kLargestStore = 256 * 1024;

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Escaped(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Reverses Escaped: a backslash followed by n gives a line end, a backslash before any other
// character gives that character, and a lone trailing backslash is kept.
std::string Unescaped(const std::string& stored)
{
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '\\' || i + 1 == stored.size()) {
            out += stored[i];
            continue;
        }
        const char next = stored[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

Entries ReadEntries(const std::string& path)
{
    Entries entries;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return entries;
    std::string text;
    char buffer[4096];
    size_t read = 0;
    // Reading stops at the first chunk that would pass kLargestStore, so only the chunks that fit
    // are parsed.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           text.size() + read <= static_cast<size_t>(kLargestStore))
        text.append(buffer, read);
    std::fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // The key ends at the first '=', so a value may itself contain '='. A line with no '=' or
        // with an empty key is skipped.
        const size_t equals = line.find('=');
        if (equals != std::string::npos && equals > 0)
            entries.emplace_back(line.substr(0, equals), Unescaped(line.substr(equals + 1)));
        start = end + 1;
    }
    return entries;
}

bool WriteEntries(const std::string& path, const Entries& entries)
{
    std::string text;
    for (const auto& [key, value] : entries)
        text += key + "=" + Escaped(value) + "\n";
    const std::string temporary = path + ".new";
    // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, and mode 0600
    // leaves the file readable by its owner only.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename. On any failure the temporary file is removed
    // and the old store stays as it was.
    const bool complete = written == text.size() && fsync(fd) == 0;
    if (close(fd) != 0 || !complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

wxString ReadTextOption(const char* key, const wxString& fallback)
{
    // If a key is stored more than once, the first matching line wins.
    for (const auto& [stored, value] : ReadEntries(GetOptionStorePath().utf8_string())) {
        if (stored == key)
            return wxString::FromUTF8(value);
    }
    return fallback;
}

bool ReadBoolOption(const char* key, bool fallback)
{
    const wxString value = ReadTextOption(key);
    return value == "1" ? true : value == "0" ? false : fallback;
}

bool WriteTextOption(const char* key, const wxString& value)
{
    const std::string path = GetOptionStorePath().utf8_string();
    Entries entries = ReadEntries(path);
    bool replaced = false;
    // Every line with this key is updated, not only the first one.
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value.utf8_string();
            replaced = true;
        }
    }
    if (!replaced)
        entries.emplace_back(key, value.utf8_string());
    return WriteEntries(path, entries);
}

bool WriteBoolOption(const char* key, bool value)
{
    return WriteTextOption(key, value ? "1" : "0");
}
