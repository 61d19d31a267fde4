#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
namespace devicekit {
struct PhotoAsset {
    std::optional<std::int64_t> created;
    bool trashed = false;
};
struct PhotoLibrary {
    static std::unordered_map<std::string, PhotoAsset> Read(const std::string&) { return {}; }
};
} // namespace devicekit
