/*
 * Checks a list's size against the per-list limits without locking, then, under the mutex, against
 * what remains of the device's shared budget, and records the list's nodes and text bytes only
 * when every check passes.
 */
#include "list_budget.h"

namespace devicekit {

bool ListBudget::Take(const ListSize& size, std::string* refusal)
{
    if (size.nodes > kMaxListNodes) {
        *refusal = "would hold " + std::to_string(size.nodes) + " nodes as a list, more than the " +
                   std::to_string(kMaxListNodes) + " one list may hold";
        return false;
    }
    if (size.textBytes > kMaxListTextBytes) {
        *refusal = "would hold " + std::to_string(size.textBytes) + " bytes of text as a list, more than the " +
                   std::to_string(kMaxListTextBytes) + " one list may hold";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Comparing with the remainder rather than adding to used_ cannot overflow, and used_ never
    // exceeds the maximum because it grows only after these checks: with 2,000,000 nodes used, a
    // list of 700,000 nodes meets 621,440 left and is refused.
    if (size.nodes > kMaxDeviceNodes - used_.nodes) {
        *refusal = "would hold " + std::to_string(size.nodes) + " nodes as a list, more than the " +
                   std::to_string(kMaxDeviceNodes - used_.nodes) + " left of the " +
                   std::to_string(kMaxDeviceNodes) + " all lists of a device may hold";
        return false;
    }
    if (size.textBytes > kMaxDeviceTextBytes - used_.textBytes) {
        *refusal = "would hold " + std::to_string(size.textBytes) + " bytes of text as a list, more than the " +
                   std::to_string(kMaxDeviceTextBytes - used_.textBytes) + " left of the " +
                   std::to_string(kMaxDeviceTextBytes) + " all lists of a device may hold";
        return false;
    }
    used_.nodes += size.nodes;
    used_.textBytes += size.textBytes;
    return true;
}

} // namespace devicekit
