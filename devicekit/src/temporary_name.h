#ifndef DEVICEKIT_TEMPORARY_NAME_H
#define DEVICEKIT_TEMPORARY_NAME_H
// Names for work in progress: whatever the library writes goes first under a
// hidden name beside its target and is renamed only when complete, so a
// failure, an abandoned copy or a killed process never leaves a visible half.

#include <string>

namespace devicekit {

class TemporaryName {
public:
    // A name beside target that no one else uses: ".<name>.<pid>.<n>.part",
    // the target's name cut so the whole stays within 255 bytes.
    static std::string Beside(const std::string& target);
};

} // namespace devicekit

#endif
