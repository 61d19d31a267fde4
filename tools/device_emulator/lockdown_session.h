#pragma once
// The device's lockdown service on one connection (port 62078): requests and
// answers are XML plists behind a 4-byte big-endian length. It answers
// QueryType, GetValue, Pair, ValidatePair, StartSession, StartService,
// StopSession and Goodbye as the device in its current state would, never
// with TLS. Serve returns when the client hangs up or the socket is shut down.

#include "device_emulator/emulated_device.h"

#include <string>

namespace emulator {

class LockdownSession {
public:
    // The connection stays owned by the caller; the device outlives the session.
    LockdownSession(int fd, EmulatedDevice& device);
    void Serve();

private:
    PlistPtr Answer(plist_t request, const std::string& name);
    PlistPtr AnswerGetValue(plist_t request);
    PlistPtr AnswerPair(const std::string& name);
    PlistPtr AnswerStartSession(plist_t request);
    PlistPtr AnswerStartService(plist_t request);
    bool Send(plist_t answer);

    int fd_;
    EmulatedDevice& device_;
    std::string sessionId_; // empty outside a session
};

} // namespace emulator
