#ifndef DEVICEKIT_LIBRARY_LOG_H
#define DEVICEKIT_LIBRARY_LOG_H
// The library's diagnostics: one line on standard error for every file of a
// device it refuses (not a plist, too large, too deep, over a budget), so the
// reason a list or record set is missing can be found. A missing file is the
// normal way to say a category is absent and is not reported.

#include <string>

namespace devicekit {

class LibraryLog {
public:
    // Writes "devicekit: refused <file>: it <reason>" as one line, so reason
    // reads "is empty", "would make more than ... nodes". Safe from any
    // thread; each line is one write, so lines of threads never interleave.
    static void Refused(const std::string& file, const std::string& reason);
};

} // namespace devicekit

#endif
