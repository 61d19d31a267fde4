#include "binary_plist_guard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace devicekit {

namespace {

std::uint64_t BigEndian(const unsigned char* bytes, size_t count)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The object table of a binary plist, read with the same bounds libplist
// checks (stricter where that is simpler).
class ObjectTable {
public:
    ObjectTable(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    // Reads the trailer; false when it does not describe a table inside the file.
    bool Open()
    {
        if (size_ < 8 + 32 || std::memcmp(data_, "bplist00", 8) != 0)
            return false;
        const unsigned char* trailer = data_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = BigEndian(trailer + 8, 8);
        root_ = BigEndian(trailer + 16, 8);
        tableOffset_ = BigEndian(trailer + 24, 8);
        return offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8 && root_ < count_ &&
               tableOffset_ >= 8 && tableOffset_ < size_ - 32 &&
               count_ <= (size_ - 32 - tableOffset_) / offsetSize_;
    }

    std::uint64_t Count() const { return count_; }
    std::uint64_t Root() const { return root_; }

    // An object: whether it is an array, set or dict, its references (a
    // dict's keys, then its values) and the bytes of text libplist makes of
    // it (strings and data). False when it lies outside the objects or is
    // malformed.
    bool Read(std::uint64_t index, bool* isContainer, std::vector<std::uint64_t>* refs,
              std::uint64_t* textBytes) const
    {
        refs->clear();
        *textBytes = 0;
        const size_t offset = static_cast<size_t>(
            BigEndian(data_ + tableOffset_ + index * offsetSize_, offsetSize_));
        if (offset < 8 || offset >= tableOffset_)
            return false;
        const unsigned char marker = data_[offset];
        const unsigned char kind = marker & 0xf0;
        const bool container = kind == 0xa0 || kind == 0xc0 || kind == 0xd0;
        const bool text = kind == 0x40 || kind == 0x50 || kind == 0x60;
        *isContainer = container;
        if (!container && !text)
            return true; // a scalar: nothing inside
        std::uint64_t count = marker & 0x0f;
        size_t at = offset + 1;
        if (count == 0x0f) {
            if (at >= tableOffset_ || (data_[at] & 0xf0) != 0x10)
                return false;
            const size_t width = size_t(1) << (data_[at] & 0x0f);
            if (width > 8 || at + 1 + width > tableOffset_)
                return false;
            count = BigEndian(data_ + at + 1, width);
            at += 1 + width;
        }
        if (text) {
            // UTF-16 strings become UTF-8, at most three bytes per unit.
            const std::uint64_t unit = kind == 0x60 ? 2 : 1;
            if (count > (tableOffset_ - at) / unit)
                return false;
            *textBytes = kind == 0x60 ? count * 3 : count;
            return true;
        }
        if (kind == 0xd0) {
            if (count > UINT64_MAX / 2)
                return false;
            count *= 2;
        }
        if (count > (tableOffset_ - at) / refSize_)
            return false;
        refs->reserve(static_cast<size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t ref = BigEndian(data_ + at + i * refSize_, refSize_);
            if (ref >= count_)
                return false;
            refs->push_back(ref);
        }
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t offsetSize_ = 0;
    size_t refSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t root_ = 0;
    std::uint64_t tableOffset_ = 0;
};

std::uint64_t SaturatedAdd(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

bool BinaryPlistGuard::Accepts(const unsigned char* data, size_t size, const PlistLimits& limits,
                               std::string* problem)
{
    ObjectTable table(data, size);
    if (!table.Open()) {
        *problem = "is not a sound binary property list (trailer or object table)";
        return false;
    }
    // Written objects are shared, never repeated, so a file libplist would
    // build within the node limit has no more objects than that; the walk's
    // bookkeeping stays proportional to the limit, not to the file.
    if (table.Count() > limits.maxNodes) {
        *problem = "holds more than " + std::to_string(limits.maxNodes) + " objects";
        return false;
    }

    // Depth-first walk with an explicit stack; an object met again while it
    // is still on the stack is a loop. Each object is read once and keeps
    // the height, nodes and text bytes of the tree libplist would build for
    // it; a parent adds its child's figures once per reference.
    enum : unsigned char { kUnseen, kOpen, kDone };
    struct Figures {
        int height = 0; // levels of arrays and dicts, itself included
        std::uint64_t nodes = 1;
        std::uint64_t textBytes = 0;
    };
    const size_t count = static_cast<size_t>(table.Count());
    std::vector<unsigned char> state(count, kUnseen);
    std::vector<Figures> figures(count);
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> refs;
        size_t next;
    };
    std::vector<Frame> stack;
    const std::string unsound = "is not a sound binary property list (an object or reference outside the table)";
    const std::string tooDeep = "nests arrays and dicts more than " + std::to_string(limits.maxDepth) +
                                " levels deep";
    auto open = [&](std::uint64_t object) {
        Frame frame{object, {}, 0};
        bool isContainer = false;
        if (!table.Read(object, &isContainer, &frame.refs, &figures[object].textBytes)) {
            *problem = unsound;
            return false;
        }
        if (isContainer && stack.size() >= static_cast<size_t>(limits.maxDepth)) {
            *problem = tooDeep;
            return false;
        }
        figures[object].height = isContainer ? 1 : 0;
        state[object] = kOpen;
        stack.push_back(std::move(frame));
        return true;
    };
    auto tooMuch = [&](const Figures& f) {
        if (f.height > limits.maxDepth) {
            *problem = tooDeep;
            return true;
        }
        if (f.nodes > limits.maxNodes) {
            *problem = "would make more than " + std::to_string(limits.maxNodes) + " nodes";
            return true;
        }
        if (f.textBytes > limits.maxTextBytes) {
            *problem = "would make more than " + std::to_string(limits.maxTextBytes) + " bytes of text";
            return true;
        }
        return false;
    };
    // A shared object is walked once, where it is first met; met again
    // deeper down, its figures are added there, so the height check below
    // also catches a deep object first met high up.
    if (!open(table.Root()))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.refs.size()) {
            const std::uint64_t done = frame.object;
            state[done] = kDone;
            stack.pop_back();
            if (stack.empty())
                break;
            Figures& parent = figures[stack.back().object];
            const Figures& child = figures[done];
            parent.height = std::max(parent.height, child.height + 1);
            parent.nodes = SaturatedAdd(parent.nodes, child.nodes);
            parent.textBytes = SaturatedAdd(parent.textBytes, child.textBytes);
            if (tooMuch(parent))
                return false;
            continue;
        }
        const std::uint64_t child = frame.refs[frame.next++];
        if (state[child] == kOpen) {
            *problem = "refers to itself (a loop of objects)";
            return false;
        }
        if (state[child] == kDone) {
            Figures& parent = figures[frame.object];
            parent.height = std::max(parent.height, figures[child].height + 1);
            parent.nodes = SaturatedAdd(parent.nodes, figures[child].nodes);
            parent.textBytes = SaturatedAdd(parent.textBytes, figures[child].textBytes);
            if (tooMuch(parent))
                return false;
            continue;
        }
        if (!open(child))
            return false;
    }
    const Figures& root = figures[static_cast<size_t>(table.Root())];
    if (tooMuch(root))
        return false;
    return true;
}

} // namespace devicekit
