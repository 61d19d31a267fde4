/*
 * Merges the title and rows into the template and publishes the page only when it was written
 * whole. The template is read completely, and WriteMergedLines copies it piece by piece into a new
 * temporary file beside the output, inserting text after marker lines. PageWriter keeps the first
 * errno from the writes and the flush, so one check after the whole page decides the outcome.
 * After a clean close the temporary file is renamed over the output; on any error it is removed
 * and the errno is mapped to an ExportFailure on the computer side.
 */
#include "device/export/html_template_merge.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using FileHolder = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Folders, devices and missing paths fail here, and the error_code overload keeps the check from
// throwing. A hard read error shows as bad() after the copy.
bool ReadWholeFile(const wxString& path, std::string& bytes)
{
    const fs::path source = fs::u8path(path.utf8_string());
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return false;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A new file beside target that did not exist before (mode as any new file).
FileHolder CreateTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(getpid()) +
                                            "." + std::to_string(attempt) + ".part");
        FileHolder file(std::fopen(temporary.c_str(), "wbx"), &std::fclose);
        if (file || errno != EEXIST)
            return file;
    }
    return FileHolder(nullptr, &std::fclose);
}

// Writes into a file and keeps the errno of the first write that failed.
class PageWriter {
public:
    explicit PageWriter(std::FILE* file) : file_(file) {}

    void Write(const char* bytes, size_t length)
    {
        // Once a write has failed, later ones are skipped so that error_ keeps the first errno.
        // Empty writes are skipped as well.
        if (length > 0 && error_ == 0 && std::fwrite(bytes, 1, length, file_) != length)
            Fail();
    }
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

    // Flushes what the stream still holds (a full disk often shows only here).
    void Flush()
    {
        if (error_ == 0 && std::fflush(file_) != 0)
            Fail();
    }

    int Error() const { return error_; }

private:
    // EIO stands in when the failing call left errno at 0.
    void Fail() { error_ = errno != 0 ? errno : EIO; }

    std::FILE* file_;
    int error_ = 0;
};

void WriteMergedLines(PageWriter& out, const std::string& page, const std::string& title,
                      const std::vector<std::string>& rows)
{
    // Each piece includes its '\n', so "\r\n" line ends and a last line without a newline are
    // copied unchanged.
    size_t start = 0;
    while (start < page.size()) {
        const size_t newline = page.find('\n', start);
        const size_t end = newline == std::string::npos ? page.size() : newline + 1;
        const std::string line = page.substr(start, end - start);
        out.Write(line);
        start = end;

        // A line holding both "<title" and "<table" is treated as a title line only. Every
        // matching line gets an insertion, not just the first.
        const bool holdsTitle = line.find("<title") != std::string::npos;
        if (!holdsTitle && line.find("<table") == std::string::npos)
            continue;
        // Inserted lines end the way the marker line does.
        const std::string lineEnd = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? "\r\n"
                                                                                                      : "\n";
        // When the marker is the last line and has no newline, a line end is written first so the
        // inserted text starts on its own line.
        if (newline == std::string::npos)
            out.Write(lineEnd);
        if (holdsTitle) {
            out.Write(title);
            out.Write(lineEnd);
        } else {
            for (const std::string& row : rows) {
                out.Write(row);
                out.Write(lineEnd);
            }
        }
    }
}

} // namespace

bool MergeHtmlTemplate(const std::string& title, const wxString& templatePath, const wxString& outputPath,
                       const std::vector<std::string>& rows, ExportFailure* failure)
{
    // Gives reason something to bind to, so the failure paths can assign it without checking for
    // null.
    ExportFailure ignored = ExportFailure::kOther;
    ExportFailure& reason = failure != nullptr ? *failure : ignored;
    std::string page;
    if (!ReadWholeFile(templatePath, page)) {
        reason = ExportFailure::kOther;
        return false;
    }

    const fs::path target = fs::u8path(outputPath.utf8_string());
    fs::path temporary;
    // Cleared so that the errno read afterwards comes from the file creation.
    errno = 0;
    FileHolder out = CreateTemporaryBeside(target, temporary);
    if (!out) {
        reason = ExportFailureFromErrno(errno, ExportSide::kComputer);
        return false;
    }
    PageWriter writer(out.get());
    WriteMergedLines(writer, page, title, rows);
    // The flush comes before the close, so a failure from buffered bytes is recorded in the
    // writer.
    writer.Flush();
    int error = writer.Error();
    errno = 0;
    // release() hands the FILE to fclose so the holder does not close it again. A close error
    // counts only when nothing failed before it.
    if (std::fclose(out.release()) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;

    std::error_code renameError;
    if (error == 0) {
        // The temporary file lives in the target's folder, so the rename replaces any existing
        // page in one step.
        fs::rename(temporary, target, renameError);
        if (!renameError)
            return true;
        error = renameError.value();
    }
    // The half-written page is ours: it goes, and an earlier page stays as it was.
    std::error_code removeError;
    // A failed removal is ignored; the reported reason is the earlier write or rename error.
    fs::remove(temporary, removeError);
    reason = ExportFailureFromErrno(error, ExportSide::kComputer);
    return false;
}
