#ifndef DEVICEKIT_BINARY_PLIST_GUARD_H
#define DEVICEKIT_BINARY_PLIST_GUARD_H
// libplist reads a binary plist recursively and copies a shared object once
// for every reference to it. So a file nested a million levels deep
// overflows its stack (or spends hours on its loop checks), and a few
// megabytes of references to one object expand to billions of nodes. This
// check walks the object table first, without recursion and expanding each
// object only once, and says what libplist would build: how deep, how many
// nodes, how many bytes of text. Only a file within the limits is handed to
// libplist.

#include "plist_limits.h"

#include <cstddef>
#include <string>

namespace devicekit {

class BinaryPlistGuard {
public:
    // True when data (a whole "bplist00" file) has a sound object table free
    // of loops and would make a tree within the limits. Otherwise false, and
    // problem says why.
    static bool Accepts(const unsigned char* data, std::size_t size, const PlistLimits& limits,
                        std::string* problem);
};

} // namespace devicekit

#endif
