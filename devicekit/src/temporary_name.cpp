#include "temporary_name.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace devicekit {

std::string TemporaryName::Beside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    std::string trimmed = target;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : trimmed.substr(0, slash);
    // A long target name must still leave room for the suffix within the
    // file system's 255-byte limit.
    const std::string name = (slash == std::string::npos ? trimmed : trimmed.substr(slash + 1)).substr(0, 200);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.part", static_cast<long>(getpid()), counter.fetch_add(1));
    return folder + "/." + name + suffix;
}

} // namespace devicekit
