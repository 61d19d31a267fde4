#pragma once
#include "record_arena.h"
#include <string>
namespace devicekit {
struct MessagesDatabase {
    static HandoverConversation* Read(const std::string&, RecordArena*, int* c, const HandoverContact*)
    {
        *c = 0;
        return nullptr;
    }
};
} // namespace devicekit
