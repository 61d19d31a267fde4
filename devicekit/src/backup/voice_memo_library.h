#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
namespace devicekit {
struct VoiceMemoInfo {
    std::string title;
    std::uint64_t durationMs = 0;
};
struct VoiceMemoLibrary {
    static std::unordered_map<std::string, VoiceMemoInfo> Read(const std::string&) { return {}; }
};
} // namespace devicekit
