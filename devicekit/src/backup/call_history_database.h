#pragma once
#include "record_arena.h"
#include <string>
namespace devicekit {
struct CallHistoryDatabase {
    static HandoverCall* Read(const std::string&, RecordArena*, int* c, const HandoverContact*)
    {
        *c = 0;
        return nullptr;
    }
};
} // namespace devicekit
