#pragma once
#include "record_arena.h"
#include <string>
namespace devicekit {
struct NotesDatabase {
    static HandoverNote* Read(const std::string&, RecordArena*, int* c)
    {
        *c = 0;
        return nullptr;
    }
    static HandoverNote* ReadLegacy(const std::string&, RecordArena*, int* c)
    {
        *c = 0;
        return nullptr;
    }
};
} // namespace devicekit
