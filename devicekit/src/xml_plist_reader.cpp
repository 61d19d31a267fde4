/*
 * Drives Expat over a property list fed in pieces and builds the libplist tree from its start,
 * text and end events. Start checks where an element may appear and pushes a Frame, Text gathers a
 * leaf's characters, and End turns a closed leaf or array into a node and places it in the frame
 * below, or as the root. Every node is counted against the limits before it exists, and Fail
 * records the first refusal and stops Expat.
 */
#include "xml_plist_reader.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace devicekit {

namespace {

// Expat's own memory. Its buffer keeps an unfinished token whole (a start
// tag, a comment, a processing instruction, a document type declaration),
// doubling as the token grows, so a file that is one huge comment would
// cost twice its size. Every block Expat asks for is counted against a small
// allowance instead; a refused block makes Expat stop with an error.
using ExpatMemory = ExpatAllowance;

// The allowance of the reader whose parser runs on this thread now; set
// around every Expat call that may allocate (the suite has no user data).
thread_local ExpatMemory* currentExpatMemory = nullptr;

// Stored just before each block handed to Expat, so free and realloc find the size to give back
// and the allowance to charge without the thread-local pointer.
struct BlockHeader {
    std::size_t size;
    ExpatMemory* owner;
};
// Keeps the blocks handed to Expat aligned like malloc's.
constexpr std::size_t kHeaderBytes = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

BlockHeader* HeaderOf(void* block)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeaderBytes);
}

// Refuses when no allowance is current or the block would push used past limit; comparing against
// limit - used keeps the test free of overflow, because used never exceeds limit.
void* ExpatMalloc(std::size_t size)
{
    ExpatMemory* memory = currentExpatMemory;
    if (!memory || size > memory->limit - memory->used)
        return nullptr;
    char* raw = static_cast<char*>(std::malloc(kHeaderBytes + size));
    if (!raw)
        return nullptr;
    new (raw) BlockHeader{size, memory};
    memory->used += size;
    return raw + kHeaderBytes;
}

// Gives the block's recorded size back to the allowance that paid for it, then frees the header
// together with the block.
void ExpatFree(void* block)
{
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    header->owner->used -= header->size;
    std::free(header);
}

// Only growth is checked against the allowance. The header is rewritten through the pointer
// realloc returns, and used changes by the difference: with 100 used, growing a 40-byte block to
// 60 leaves 120.
void* ExpatRealloc(void* block, std::size_t size)
{
    if (!block)
        return ExpatMalloc(size);
    BlockHeader* header = HeaderOf(block);
    ExpatMemory* memory = header->owner;
    const std::size_t old = header->size;
    if (size > old && size - old > memory->limit - memory->used)
        return nullptr;
    char* raw = static_cast<char*>(std::realloc(header, kHeaderBytes + size));
    if (!raw)
        return nullptr;
    header = reinterpret_cast<BlockHeader*>(raw);
    header->size = size;
    memory->used = memory->used - old + size;
    return raw + kHeaderBytes;
}

// Hands Expat these three functions, so every block it takes is counted against the reader's
// allowance.
const XML_Memory_Handling_Suite kExpatMemorySuite = {ExpatMalloc, ExpatRealloc, ExpatFree};

// Far more than any plist's tags need; the values themselves are not kept
// by Expat but handed over piece by piece.
constexpr std::size_t kExpatMemoryLimit = 8u * 1024u * 1024u;

// Restores the previous allowance on destruction, so a reader used while another reader's call is
// under way on the same thread leaves the outer pointer in place.
class ScopedExpatMemory {
public:
    explicit ScopedExpatMemory(ExpatMemory* memory) : previous_(currentExpatMemory)
    {
        currentExpatMemory = memory;
    }
    ~ScopedExpatMemory() { currentExpatMemory = previous_; }

private:
    ExpatMemory* previous_;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Decimal, or hexadecimal after "0x", with an optional sign. A negative
// number is kept as its two's complement, as libplist keeps it.
std::uint64_t IntegerValue(const std::string& text)
{
    // Trimming lets "  42\n" read as 42. The hexadecimal prefix counts only with digits after it,
    // so "0x" alone is read as decimal, stops at x and gives UINT64_MAX, as empty text, trailing
    // junk or more than 64 bits do. "-5" gives 2^64 - 5.
    const std::string number = Trimmed(text);
    const char* begin = number.data();
    const char* end = begin + number.size();
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+')) {
        negative = *begin == '-';
        ++begin;
    }
    int base = 10;
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    std::uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(begin, end, magnitude, base);
    if (begin == end || error != std::errc() || stop != end)
        return UINT64_MAX;
    if (!negative)
        return magnitude;
    if (magnitude > (std::uint64_t{1} << 63))
        return UINT64_MAX;
    return std::uint64_t{0} - magnitude;
}

// from_chars leaves value untouched when no number starts the text, so such text reads as 0.0, and
// it stops at the first character it cannot use, so "1.5x" reads as 1.5.
double RealValue(const std::string& text)
{
    const std::string number = Trimmed(text);
    double value = 0.0;
    // from_chars ignores the locale (the program may run with a decimal comma).
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

// "2024-03-12T10:15:00Z" as seconds since 2001-01-01, the epoch of plist dates.
std::int32_t DateValue(const std::string& text)
{
    // Only the UTC form ending in Z is read, and anything else gives 0. timegm takes the fields as
    // UTC, and 978307200 is the Unix time of 2001-01-01; a result outside 32 bits also gives 0.
    const std::string date = Trimmed(text);
    std::tm parts{};
    char zone = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return 0;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const long long seconds = static_cast<long long>(timegm(&parts)) - 978307200LL;
    if (seconds < INT32_MIN || seconds > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(seconds);
}

// Base64 without line length rules; characters outside the alphabet (white
// space, padding) are skipped.
std::string DataValue(const std::string& text)
{
    // Six bits go in per alphabet character, and a byte comes out once eight have gathered: "TWE="
    // gives "Ma", and leftover bits under eight are dropped. High bits may shift out of bits, but
    // only its low count + 8 bits are read.
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return bytes;
}

} // namespace

// The allowance must be current here, because XML_ParserCreate_MM allocates through the suite; if
// creation fails, Feed refuses every piece.
XmlPlistReader::XmlPlistReader(const PlistLimits& limits) : limits_(limits)
{
    expatMemory_.limit = kExpatMemoryLimit;
    ScopedExpatMemory scope(&expatMemory_);
    parser_ = XML_ParserCreate_MM(nullptr, &kExpatMemorySuite, nullptr);
    if (!parser_) {
        problem_ = "out of memory for the XML parser";
        return;
    }
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser_, &OnText);
    XML_SetEntityDeclHandler(parser_, &OnEntity);
    XML_SetSkippedEntityHandler(parser_, &OnSkippedEntity);
}

// Array elements belong to their frames until the array is made, so an unfinished or refused
// document frees them here; dict nodes already sit in the tree that root_ frees.
XmlPlistReader::~XmlPlistReader()
{
    for (const Frame& frame : stack_) {
        for (plist_t element : frame.elements)
            plist_free(element);
    }
    if (parser_)
        XML_ParserFree(parser_);
}

// Larger arrays start as a copy of one that held 4096 elements and was emptied from the end, so
// the copy's index keeps the capacity that sets its growth step. The static is built once, on
// first use.
plist_t XmlPlistReader::NewArray(size_t elements)
{
    if (elements <= 100) // libplist makes no index for these
        return plist_new_array();
    // libplist copies an array's index with the capacity it has, and lets it
    // grow by that capacity (at most 4096) at a time: an empty copy of an
    // array that once held 4096 elements grows 4096 at a time. Made once;
    // copying only reads it.
    static const PlistPtr widelyGrowing = [] {
        PlistPtr array(plist_new_array());
        for (int i = 0; i < 4096; ++i)
            plist_array_append_item(array.get(), plist_new_bool(0));
        for (int i = 4095; i >= 0; --i)
            plist_array_remove_item(array.get(), static_cast<uint32_t>(i));
        return array;
    }();
    return plist_copy(static_cast<plist_t>(widelyGrowing.get()));
}

// Splits the input into pieces of at most INT_MAX / 2 bytes, because XML_Parse takes an int
// length; only the last piece of the last call is marked final. After that piece, a document with
// no value is refused.
bool XmlPlistReader::Feed(const char* data, size_t size, bool last)
{
    if (!problem_.empty() || done_)
        return false;
    ScopedExpatMemory scope(&expatMemory_);
    do {
        const size_t piece = size > static_cast<size_t>(INT_MAX / 2) ? static_cast<size_t>(INT_MAX / 2) : size;
        const bool final = last && piece == size;
        if (XML_Parse(parser_, data, static_cast<int>(piece), final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            if (problem_.empty()) {
                const XML_Error error = XML_GetErrorCode(parser_);
                problem_ = error == XML_ERROR_NO_MEMORY
                               ? "holds a tag, comment or declaration too long to read"
                               : std::string("is not a well-formed XML property list (") + XML_ErrorString(error) +
                                     " at line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ")";
            }
            return false;
        }
        data += piece;
        size -= piece;
    } while (size > 0);
    if (last) {
        done_ = true;
        if (!root_ && problem_.empty())
            problem_ = "holds no value";
    }
    return problem_.empty();
}

// Moves the tree out, so a second call returns null.
PlistPtr XmlPlistReader::Take()
{
    if (!problem_.empty() || !done_)
        return PlistPtr();
    return std::move(root_);
}

// Keeps only the first problem, so Feed, which reports Expat's error only when none is set yet,
// leaves this one in place after the stop.
void XmlPlistReader::Fail(const std::string& problem)
{
    if (problem_.empty())
        problem_ = problem;
    XML_StopParser(parser_, XML_FALSE);
}

void XMLCALL XmlPlistReader::OnStart(void* self, const XML_Char* name, const XML_Char** /*attributes*/)
{
    static_cast<XmlPlistReader*>(self)->Start(name);
}

void XMLCALL XmlPlistReader::OnEnd(void* self, const XML_Char* /*name: Expat matched it*/)
{
    static_cast<XmlPlistReader*>(self)->End();
}

void XMLCALL XmlPlistReader::OnText(void* self, const XML_Char* text, int length)
{
    static_cast<XmlPlistReader*>(self)->Text(text, static_cast<size_t>(length));
}

// Fails on any entity declaration, general or parameter alike.
void XMLCALL XmlPlistReader::OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                      const XML_Char*, const XML_Char*, const XML_Char*)
{
    // Entities can multiply text without limit; a plist needs none.
    static_cast<XmlPlistReader*>(self)->Fail("declares entities");
}

void XMLCALL XmlPlistReader::OnSkippedEntity(void* self, const XML_Char* name, int)
{
    static_cast<XmlPlistReader*>(self)->Fail(std::string("refers to the unknown entity ") + name);
}

// Names must match exactly. Leaves are pushed without a count or a node, because their text is
// known only at End. Dicts and arrays are checked against the depth and then counted. A dict is
// placed when it opens, so its children go straight into the tree, while an array gathers its
// elements until it closes.
void XmlPlistReader::Start(const char* name)
{
    if (!problem_.empty())
        return;
    static const struct {
        const char* name;
        Element element;
    } kElements[] = {
        {"plist", Element::Plist}, {"dict", Element::Dict},     {"array", Element::Array},
        {"key", Element::Key},     {"string", Element::String}, {"integer", Element::Integer},
        {"real", Element::Real},   {"true", Element::True},     {"false", Element::False},
        {"date", Element::Date},   {"data", Element::Data},
    };
    const Element* element = nullptr;
    for (const auto& known : kElements) {
        if (std::strcmp(name, known.name) == 0)
            element = &known.element;
    }
    if (!element)
        return Fail(std::string("holds the unknown element <") + name + ">");
    if (!stack_.empty() && IsLeaf(stack_.back().element))
        return Fail(std::string("holds the element <") + name + "> inside a value");
    if (*element == Element::Plist) {
        if (!stack_.empty())
            return Fail("holds <plist> inside a value");
        stack_.emplace_back(Element::Plist);
        return;
    }
    if (!MayStart(*element))
        return;
    text_.clear();
    if (*element != Element::Dict && *element != Element::Array) {
        stack_.emplace_back(*element);
        return;
    }
    if (depth_ >= limits_.maxDepth)
        return Fail("nests arrays and dicts more than " + std::to_string(limits_.maxDepth) + " levels deep");
    if (!Count())
        return;
    Frame frame(*element);
    if (*element == Element::Dict) {
        // Placed at once, so the tree owns it even if the document is
        // refused further on.
        frame.node = plist_new_dict();
        if (!Place(frame.node))
            return;
    }
    ++depth_;
    stack_.push_back(std::move(frame));
}

// In a dict, keys and values must alternate, starting with a key, and <plist> takes one value.
// Outside any container any value but a key may start, because Expat allows only one root element.
bool XmlPlistReader::MayStart(Element element)
{
    if (stack_.empty()) {
        if (element == Element::Key) {
            Fail("holds a key outside a dict");
            return false;
        }
        return true;
    }
    const Frame& parent = stack_.back();
    if (parent.element == Element::Dict) {
        if (element == Element::Key && parent.hasKey) {
            Fail("holds two keys in a row in a dict");
            return false;
        }
        if (element != Element::Key && !parent.hasKey) {
            Fail("holds a dict value without a key");
            return false;
        }
        return true;
    }
    if (element == Element::Key) {
        Fail("holds a key outside a dict");
        return false;
    }
    if (parent.element == Element::Plist && parent.hasValue) {
        Fail("holds more than one value in <plist>");
        return false;
    }
    return true;
}

// The test uses maxNodes - nodes_ so it cannot overflow: with maxNodes 10 and nodes_ 9, a dict
// member costing 2 is refused and an array element costing 1 is not.
bool XmlPlistReader::Count()
{
    const bool inDict = !stack_.empty() && stack_.back().element == Element::Dict;
    const std::uint64_t cost = inDict ? 2 : 1; // a dict member is a key node and a value node
    if (cost > limits_.maxNodes - nodes_) {
        Fail("would make more than " + std::to_string(limits_.maxNodes) + " nodes");
        return false;
    }
    nodes_ += cost;
    return true;
}

// Repeated keys are counted too, so a dict that repeats one key past maxDictKeys is refused even
// with fewer entries. A refused node is freed here because no container took it.
bool XmlPlistReader::Place(plist_t node)
{
    Frame* parent = stack_.empty() ? nullptr : &stack_.back();
    if (!parent || parent->element == Element::Plist) {
        root_.reset(node);
        if (parent)
            parent->hasValue = true;
        return true;
    }
    if (parent->element == Element::Array) {
        parent->elements.push_back(node);
        return true;
    }
    if (++parent->keys > limits_.maxDictKeys) {
        plist_free(node);
        Fail("holds a dict of more than " + std::to_string(limits_.maxDictKeys) + " keys");
        return false;
    }
    // A repeated key replaces the earlier value, as in libplist.
    plist_dict_set_item(parent->node, parent->key.c_str(), node);
    parent->key.clear();
    parent->hasKey = false;
    return true;
}

// The closed frame is moved out first, so stack_.back() is its parent. An array is built from its
// gathered elements in order and placed like any value, since Start already counted it. A key's
// text goes to the dict frame below, and a leaf is counted only now.
void XmlPlistReader::End()
{
    if (!problem_.empty() || stack_.empty())
        return;
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    switch (frame.element) {
    case Element::Plist:
        if (!frame.hasValue)
            Fail("holds an empty <plist>");
        return;
    case Element::Dict:
        if (frame.hasKey)
            Fail("holds a key without a value");
        --depth_;
        return;
    case Element::Array: {
        --depth_;
        plist_t array = NewArray(frame.elements.size());
        for (plist_t element : frame.elements)
            plist_array_append_item(array, element);
        frame.elements.clear();
        Place(array);
        return;
    }
    case Element::Key:
        // MayStart let a key start only inside a dict.
        stack_.back().key = std::move(text_);
        stack_.back().hasKey = true;
        text_.clear();
        return;
    default:
        if (Count())
            Place(LeafValue(frame.element));
        text_.clear();
        return;
    }
}

// Expat may split one value's text across calls, so it is appended; textBytes_ sums text over the
// whole document, not per value.
void XmlPlistReader::Text(const char* text, size_t length)
{
    if (!problem_.empty())
        return;
    if (!stack_.empty() && IsLeaf(stack_.back().element)) {
        if (length > limits_.maxTextBytes - textBytes_)
            return Fail("holds more than " + std::to_string(limits_.maxTextBytes) + " bytes of text");
        textBytes_ += length;
        text_.append(text, length);
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        if (!IsSpace(text[i]))
            return Fail("holds text outside a value");
    }
}

bool XmlPlistReader::IsLeaf(Element element)
{
    return element != Element::Plist && element != Element::Dict && element != Element::Array;
}

// A string takes the gathered text untrimmed, unlike numbers and dates.
plist_t XmlPlistReader::LeafValue(Element element)
{
    switch (element) {
    case Element::Integer:
        return plist_new_uint(IntegerValue(text_));
    case Element::Real:
        return plist_new_real(RealValue(text_));
    case Element::True:
        return plist_new_bool(1);
    case Element::False:
        return plist_new_bool(0);
    case Element::Date:
        return plist_new_date(DateValue(text_), 0);
    case Element::Data: {
        const std::string bytes = DataValue(text_);
        return plist_new_data(bytes.data(), bytes.size());
    }
    default:
        return plist_new_string(text_.c_str());
    }
}

} // namespace devicekit
