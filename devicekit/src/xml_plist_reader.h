#ifndef DEVICEKIT_XML_PLIST_READER_H
#define DEVICEKIT_XML_PLIST_READER_H
// Builds the libplist tree of an XML property list from Expat's events,
// instead of handing the text to libplist's own XML parser. The tree is then
// exactly what was counted: libplist's parser skips processing instructions,
// document type declarations and quoted text by rules of its own, so a
// separate count of the document's tags can be led to see a shallow
// document where libplist builds a million levels (and then overflows the
// stack freeing them). Here every node is checked against the limits before
// it is made, the document is read in pieces, and a refused one leaves
// nothing behind.
//
// Accepted: a well-formed document whose root is <plist> holding one value,
// or a value itself. Values are dict (key, value pairs), array, string,
// integer, real, true, false, date and data. Entity declarations are refused
// (a plist never declares any), and so is any other element or text outside
// the values. An integer is read as libplist reads it: a negative one is kept
// as its two's complement, so the readers of unsigned numbers see it beyond
// INT64_MAX; one that is not a number at all, or is beyond 64 bits, becomes
// UINT64_MAX, which they refuse the same way.
//
// An array is made when it closes, with all its elements at hand: libplist
// grows the index of a large array 128 entries at a time, each step a
// reallocation, so appending a million elements one by one copies the
// index thousands of times (minutes where reallocation always copies, as
// under AddressSanitizer). Large arrays start from an index that grows
// 4096 entries at a time instead.

#include "plist_file.h"
#include "plist_limits.h"

#include <expat.h>

#include <string>
#include <vector>

namespace devicekit {

// The memory Expat itself holds for one reader (see the reader's source).
struct ExpatAllowance {
    std::size_t used = 0;
    std::size_t limit = 0;
};

class XmlPlistReader {
public:
    explicit XmlPlistReader(const PlistLimits& limits);
    ~XmlPlistReader();
    XmlPlistReader(const XmlPlistReader&) = delete;
    XmlPlistReader& operator=(const XmlPlistReader&) = delete;

    // Reads the next piece of the document; last marks its end. False once
    // the document is refused; later calls then do nothing.
    bool Feed(const char* data, size_t size, bool last);
    // After the last piece: the tree, or null when refused.
    PlistPtr Take();
    // Why the document was refused; empty while it is not.
    const std::string& Problem() const { return problem_; }

private:
    enum class Element { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data };
    struct Frame {
        explicit Frame(Element opened) : element(opened) {}
        Element element;
        plist_t node = nullptr;        // dicts: the node, owned by the tree
        std::vector<plist_t> elements; // arrays: owned here until the array is made
        std::string key;               // dicts: the key waiting for its value
        bool hasKey = false;
        std::size_t keys = 0;  // dicts: keys so far
        bool hasValue = false; // plist: its one value was read
    };

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL OnEnd(void* self, const XML_Char* name);
    static void XMLCALL OnText(void* self, const XML_Char* text, int length);
    static void XMLCALL OnEntity(void* self, const XML_Char* name, int parameter, const XML_Char* value,
                                 int valueLength, const XML_Char* base, const XML_Char* systemId,
                                 const XML_Char* publicId, const XML_Char* notation);
    static void XMLCALL OnSkippedEntity(void* self, const XML_Char* name, int parameter);
    static bool IsLeaf(Element element);

    void Start(const char* name);
    void End();
    void Text(const char* text, size_t length);
    // Checks that a value (or key) may start here.
    bool MayStart(Element element);
    // Counts a node that will be placed in the open container (and its key
    // when that is a dict); false when that goes over the limit.
    bool Count();
    // Places a counted node in the open container (or as the root).
    bool Place(plist_t node);
    static plist_t NewArray(size_t elements);
    plist_t LeafValue(Element element);
    void Fail(const std::string& problem);

    PlistLimits limits_;
    ExpatAllowance expatMemory_;
    XML_Parser parser_ = nullptr;
    bool done_ = false; // the last piece was read
    std::vector<Frame> stack_;
    int depth_ = 0; // dicts and arrays open
    PlistPtr root_;
    std::string text_; // text of the open leaf element
    std::uint64_t nodes_ = 0;
    std::uint64_t textBytes_ = 0;
    std::string problem_;
};

} // namespace devicekit

#endif
