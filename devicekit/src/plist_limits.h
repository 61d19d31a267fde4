#ifndef DEVICEKIT_PLIST_LIMITS_H
#define DEVICEKIT_PLIST_LIMITS_H
// What reading one property list file may cost. The readers check these
// before they build anything that would go past them, so a small hostile
// file can neither exhaust the memory nor the stack nor the time of the
// program; a file over any of them is refused as a whole.

#include <cstddef>
#include <cstdint>

namespace devicekit {

struct PlistLimits {
    // The largest file read at all. XML is read in pieces; a binary plist
    // is held whole while libplist reads it, so it has a lower bound (its
    // objects are shared and compact: far smaller than the same list in XML).
    std::uint64_t maxFileBytes = 128u * 1024u * 1024u;
    std::uint64_t maxBinaryFileBytes = 64u * 1024u * 1024u;
    // Arrays and dicts nested inside each other. libplist builds, copies and
    // frees its trees recursively, so this also bounds its stack.
    int maxDepth = 256;
    // Nodes of the tree libplist holds afterwards: every value and every dict
    // key, with shared objects of a binary plist counted once per reference
    // (libplist copies them). One node costs about 120 bytes.
    std::uint64_t maxNodes = 2u * 1024u * 1024u;
    // Bytes of strings, keys and data in that tree, shared ones again counted
    // per reference.
    std::uint64_t maxTextBytes = 32u * 1024u * 1024u;
    // Keys of one XML dict. libplist looks every new key up among the ones
    // before it (in a hash table of 4096 chains beyond 250 keys, which chosen
    // keys can fill one chain of), so a dict of n keys costs up to n * n.
    // None of the device's own files has dicts of more than a dozen keys.
    std::size_t maxDictKeys = 256;
};

} // namespace devicekit

#endif
