#pragma once
// The AFC service on one connection: binary packets (a 40-byte little-endian
// header "CFA6LPAA", lengths, packet number, operation, then the operation's
// data) over the device's afc/ folder. It lists folders, reports file and
// device info, opens files for reading and reads, seeks, tells and closes
// them; anything that would change the device is refused, as the emulated
// device is read-only. Serve returns when the client hangs up or the socket
// is shut down, and closes the files it opened.

#include "device_emulator/afc_paths.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace emulator {

class EmulatedDevice;

class AfcSession {
public:
    // The connection stays owned by the caller; the device outlives the session.
    AfcSession(int fd, const EmulatedDevice& device);
    ~AfcSession();
    AfcSession(const AfcSession&) = delete;
    AfcSession& operator=(const AfcSession&) = delete;

    void Serve();

    // The most one read answers with; a client asking more gets this much.
    static constexpr uint32_t kMaxReadBytes = 8 * 1024 * 1024;

private:
    bool Dispatch(uint64_t operation, const char* data, size_t size);
    bool ReadDirectory(const std::string& path);
    bool GetFileInfo(const std::string& path);
    bool GetDeviceInfo();
    bool OpenFile(uint64_t mode, const std::string& path);
    bool ReadFile(uint64_t handle, uint64_t length);
    bool SeekFile(uint64_t handle, uint64_t whence, int64_t offset);
    bool TellFile(uint64_t handle);
    bool CloseFile(uint64_t handle);

    bool SendStatus(uint64_t code);
    bool SendStrings(const std::vector<std::string>& strings);
    bool SendNumber(uint64_t operation, uint64_t value);
    // Fills the header at the start of packet and sends header and data in one go.
    bool SendPacket(uint64_t operation, char* packet, size_t dataSize, bool dataInHeader);

    int fd_;
    const EmulatedDevice& device_;
    AfcPaths paths_;
    uint64_t packetNumber_ = 0;     // of the request being answered
    std::map<uint64_t, int> files_; // handle -> open file
    uint64_t nextHandle_ = 1;
    std::unique_ptr<char[]> readBuffer_;
    size_t readBufferSize_ = 0;
};

} // namespace emulator
