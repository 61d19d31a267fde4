#pragma once
#include "record_arena.h"
#include <string>
namespace devicekit {
struct ContactsDatabase {
    static HandoverContact* Read(const std::string&, const std::string&, RecordArena*, int* c)
    {
        *c = 0;
        return nullptr;
    }
};
} // namespace devicekit
