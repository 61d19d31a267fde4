#ifndef DEVICEKIT_LIST_BUDGET_H
#define DEVICEKIT_LIST_BUDGET_H
// What the lists of one open device may hold once reshaped. Reshaping
// multiplies: every item becomes a dict of seven members (fifteen nodes)
// whatever the file holds, so a file of empty dicts, or of references to one
// shared dict, well within the limits of reading still expands tenfold. Each
// list is measured before it is built and refused when it, or all the
// device's lists together, would go over; the device then opens with that
// list null. The device's share keeps a detection of one device well below
// 1 GB however its files are made (one node costs about 120 bytes).

#include <cstdint>
#include <mutex>
#include <string>

namespace devicekit {

// The size of a reshaped list: its nodes (values and dict keys) and the
// bytes of its strings.
struct ListSize {
    std::uint64_t nodes = 0;
    std::uint64_t textBytes = 0;
};

class ListBudget {
public:
    // One list: 140,000 media items or 300,000 pictures.
    static constexpr std::uint64_t kMaxListNodes = 2u * 1024u * 1024u;
    static constexpr std::uint64_t kMaxListTextBytes = 32u * 1024u * 1024u;
    // All lists of one device together, its information included.
    static constexpr std::uint64_t kMaxDeviceNodes = 5u * 512u * 1024u;
    static constexpr std::uint64_t kMaxDeviceTextBytes = 40u * 1024u * 1024u;

    // Takes a list of this size out of the budget. False, with the reason,
    // when the list alone or all lists handed out so far with it would go
    // over; nothing is taken then. Safe from any thread.
    bool Take(const ListSize& size, std::string* refusal);

private:
    std::mutex mutex_;
    ListSize used_;
};

} // namespace devicekit

#endif
