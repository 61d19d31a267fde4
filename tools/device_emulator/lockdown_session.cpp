/*
 * Serves the device side of lockdown on one socket. Serve reads each request as a length-prefixed
 * XML plist, Answer picks a handler by the request's Request name, and Send writes the reply with
 * the same framing. Pair, ValidatePair and StartSession read the device's state on every request,
 * so a state change made from the API thread shows on the next request of a session already open.
 * StartSession sets sessionId_ and StopSession clears it, and StartService refuses while it is
 * empty. Only the AFC service can be started, on a port the device hands out for one later
 * connection.
 */
#include "device_emulator/lockdown_session.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <vector>

namespace emulator {

namespace {

// A body larger than 1 MiB ends the session without being read, as a zero length does.
constexpr uint32_t kMaxRequestBytes = 1024 * 1024;
const char kAfcService[] = "com.apple.afc";

// Every answer, success or error, starts from this dict, with Request set to the name it answers.
PlistPtr NewAnswer(const std::string& request)
{
    PlistPtr answer(plist_new_dict());
    plist_dict_set_item(answer.get(), "Request", plist_new_string(request.c_str()));
    return answer;
}

PlistPtr ErrorAnswer(const std::string& request, const char* error)
{
    PlistPtr answer = NewAnswer(request);
    plist_dict_set_item(answer.get(), "Error", plist_new_string(error));
    return answer;
}

// The answer to Pair for a device that has not trusted this computer.
const char* PairingRefusal(DeviceState state)
{
    switch (state) {
    case DeviceState::Locked:
        return "PasswordProtected";
    case DeviceState::TrustDenied:
        return "UserDeniedPairing";
    case DeviceState::TrustPending:
    case DeviceState::Unpaired:
        return "PairingDialogResponsePending";
    case DeviceState::Ready:
        break;
    }
    // Only Ready reaches here, and AnswerPair has already accepted Ready before it asks.
    return nullptr;
}

std::string NewSessionId()
{
    // The counter is shared by every session on every thread, hence atomic. The first id is
    // EMULATOR-SESSION-00000001.
    static std::atomic<unsigned> serial{0};
    char id[48];
    snprintf(id, sizeof id, "EMULATOR-SESSION-%08X", ++serial);
    return id;
}

} // namespace

LockdownSession::LockdownSession(int fd, EmulatedDevice& device) : fd_(fd), device_(device)
{
}

void LockdownSession::Serve()
{
    std::vector<char> body;
    for (;;) {
        // The prefix is big-endian: the bytes 00 00 01 00 give a body of 256 bytes after ntohl.
        uint32_t length = 0;
        if (!ReadExact(fd_, &length, sizeof length))
            return;
        length = ntohl(length);
        if (length == 0 || length > kMaxRequestBytes)
            return;
        body.resize(length);
        if (!ReadExact(fd_, body.data(), length))
            return;
        // A body that is not a plist dict ends the session instead of drawing an error answer.
        PlistPtr request = PlistFromBytes(body.data(), body.size());
        if (!request || plist_get_node_type(request.get()) != PLIST_DICT)
            return;
        // Any name Answer does not list, including an empty one, gets Error InvalidRequest.
        const std::string name = DictString(request.get(), "Request");
        PlistPtr answer = Answer(request.get(), name);
        // A failed write ends the loop, and the socket stays open for the caller to close.
        if (!Send(answer.get()))
            return;
    }
}

PlistPtr LockdownSession::Answer(plist_t request, const std::string& name)
{
    if (name == "QueryType") {
        PlistPtr answer = NewAnswer(name);
        plist_dict_set_item(answer.get(), "Type", plist_new_string("com.apple.mobile.lockdown"));
        return answer;
    }
    if (name == "GetValue")
        return AnswerGetValue(request);
    if (name == "Pair" || name == "ValidatePair")
        return AnswerPair(name);
    if (name == "StartSession")
        return AnswerStartSession(request);
    if (name == "StopSession") {
        // With the id cleared, StartService is refused until StartSession runs again.
        sessionId_.clear();
        return NewAnswer(name);
    }
    if (name == "StartService")
        return AnswerStartService(request);
    // Goodbye is answered, but it does not end the loop: Serve keeps reading until the client
    // hangs up.
    if (name == "Goodbye")
        return NewAnswer(name);
    return ErrorAnswer(name, "InvalidRequest");
}

PlistPtr LockdownSession::AnswerGetValue(plist_t request)
{
    const std::string domain = DictString(request, "Domain");
    const std::string key = DictString(request, "Key");
    // Domain and Key are echoed only when given. Value is added only when found, and on a miss the
    // answer carries Error MissingValue instead.
    PlistPtr value = device_.CopyValue(domain, key);
    PlistPtr answer = value ? NewAnswer("GetValue") : ErrorAnswer("GetValue", "MissingValue");
    if (!domain.empty())
        plist_dict_set_item(answer.get(), "Domain", plist_new_string(domain.c_str()));
    if (!key.empty())
        plist_dict_set_item(answer.get(), "Key", plist_new_string(key.c_str()));
    if (value)
        plist_dict_set_item(answer.get(), "Value", value.release());
    return answer;
}

// A trusted device accepts the pairing (the library then saves the record it
// made through usbmuxd); any other answers as its state makes it.
PlistPtr LockdownSession::AnswerPair(const std::string& name)
{
    const DeviceState state = device_.State();
    if (state == DeviceState::Ready) {
        PlistPtr answer = NewAnswer(name);
        if (name == "Pair") {
            // sizeof counts the terminating NUL, hence the - 1: the data is the 19 text bytes
            // alone.
            static const char kEscrowBag[] = "emulated escrow bag";
            plist_dict_set_item(answer.get(), "EscrowBag", plist_new_data(kEscrowBag, sizeof kEscrowBag - 1));
        }
        return answer;
    }
    // ValidatePair gets the same error from every state that is not Ready. Only Pair tells the
    // states apart.
    if (name == "ValidatePair")
        return ErrorAnswer(name, "InvalidHostID");
    return ErrorAnswer(name, PairingRefusal(state));
}

PlistPtr LockdownSession::AnswerStartSession(plist_t request)
{
    const std::string name = "StartSession";
    // HostID is checked only for presence, and any value is accepted from a Ready device.
    if (DictString(request, "HostID").empty())
        return ErrorAnswer(name, "MissingHostID");
    // A device before trust, or a locked one, rejects the host as unknown, which is the same error
    // ValidatePair gives.
    if (device_.State() != DeviceState::Ready)
        return ErrorAnswer(name, "InvalidHostID");
    // Each StartSession replaces any earlier id. Session SSL is turned off, so the session carries
    // on in plain XML.
    sessionId_ = NewSessionId();
    PlistPtr answer = NewAnswer(name);
    plist_dict_set_item(answer.get(), "SessionID", plist_new_string(sessionId_.c_str()));
    plist_dict_set_item(answer.get(), "EnableSessionSSL", plist_new_bool(0));
    return answer;
}

PlistPtr LockdownSession::AnswerStartService(plist_t request)
{
    const std::string name = "StartService";
    const std::string service = DictString(request, "Service");
    if (service.empty())
        return ErrorAnswer(name, "MissingService");
    // This is checked before the service name, so outside a session even an unknown service gets
    // SessionInactive.
    if (sessionId_.empty())
        return ErrorAnswer(name, "SessionInactive");
    if (service != kAfcService)
        return ErrorAnswer(name, "InvalidService");
    PlistPtr answer = NewAnswer(name);
    plist_dict_set_item(answer.get(), "Service", plist_new_string(service.c_str()));
    // Opening the port registers the service with the device. That port then admits one
    // connection, either through a usbmuxd Connect or on a network device's service listener.
    plist_dict_set_item(answer.get(), "Port", plist_new_uint(device_.OpenServicePort(service)));
    plist_dict_set_item(answer.get(), "EnableServiceSSL", plist_new_bool(0));
    return answer;
}

bool LockdownSession::Send(plist_t answer)
{
    std::string xml = PlistToXml(answer);
    // The length counts only the XML bytes, not the 4-byte prefix.
    uint32_t length = htonl(static_cast<uint32_t>(xml.size()));
    iovec vectors[2] = {{&length, sizeof length}, {xml.data(), xml.size()}};
    return WriteVectors(fd_, vectors, 2);
}

} // namespace emulator
