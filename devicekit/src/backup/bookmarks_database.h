#pragma once
#include "record_arena.h"
#include <string>
namespace devicekit {
struct BookmarksDatabase {
    static HandoverBookmark* Read(const std::string&, RecordArena*, int* c)
    {
        *c = 0;
        return nullptr;
    }
};
} // namespace devicekit
