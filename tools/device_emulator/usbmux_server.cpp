/*
 * Plays usbmuxd on a Unix socket and serves the devices attached to it. One accept thread polls
 * that socket, an eventfd for wake-ups and the two listeners of each network device, and it starts
 * a thread for every accepted connection. Serve speaks the usbmux plist protocol, where Connect
 * hands the connection to lockdown or AFC, while ServeNetwork runs a service straight away.
 * devices_, networkListeners_, listenersToClose_, connections_ and each connection's device and
 * listening flag are guarded by mutex_. Attach, Detach, SetState and TapTrust take that lock from
 * the API thread and announce changes to every listening connection. Finished connections are
 * joined and closed by ReapFinished on the next accept, or else by the destructor.
 */
#include "device_emulator/usbmux_server.h"

#include "device_emulator/afc_session.h"
#include "device_emulator/lockdown_session.h"
#include "device_emulator/loopback_endpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace emulator {

namespace {

// Any message type other than this plist one draws BadCommand and ends the connection.
constexpr uint32_t kPlistMessage = 8;
constexpr uint32_t kProtocolVersion = 1;
// A payload above 1 MiB ends the connection, as does a header whose length is smaller than the
// header itself.
constexpr uint32_t kMaxMessageBytes = 1024 * 1024;
constexpr uint16_t kLockdownPort = 62078;

// Result numbers of usbmuxd.
constexpr uint32_t kResultOk = 0;
constexpr uint32_t kResultBadCommand = 1;
constexpr uint32_t kResultBadDevice = 2;
constexpr uint32_t kResultConnectionRefused = 3;

// The header is sent and read in host byte order, with no conversion. Its length counts the header
// plus the payload, so a 200-byte XML body gives 216.
struct Header {
    uint32_t length;
    uint32_t version;
    uint32_t message;
    uint32_t tag;
};
static_assert(sizeof(Header) == 16, "the usbmux header is 16 bytes");

bool SendResult(int fd, uint32_t tag, uint32_t number)
{
    PlistPtr message(plist_new_dict());
    plist_dict_set_item(message.get(), "MessageType", plist_new_string("Result"));
    plist_dict_set_item(message.get(), "Number", plist_new_uint(number));
    return SendUsbmuxPlist(fd, tag, message.get());
}

// What usbmuxd tells about a device: a USB device by its serial number, a
// network device also by its address (a BSD sockaddr_in: length, family,
// port, address), where it listens itself.
plist_t DeviceProperties(const EmulatedDevice& device)
{
    plist_t properties = plist_new_dict();
    plist_dict_set_item(properties, "DeviceID", plist_new_uint(device.DeviceId()));
    plist_dict_set_item(properties, "SerialNumber", plist_new_string(device.Udid().c_str()));
    if (device.OverNetwork()) {
        const uint32_t ip = device.NetworkAddress();
        const char address[16] = {16,
                                  2,
                                  0,
                                  0,
                                  static_cast<char>(ip >> 24),
                                  static_cast<char>((ip >> 16) & 0xFF),
                                  static_cast<char>((ip >> 8) & 0xFF),
                                  static_cast<char>(ip & 0xFF),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
        const std::string serviceName = "00:00:00:00:00:00@fe80::1._apple-mobdev2._tcp.local.";
        plist_dict_set_item(properties, "ConnectionType", plist_new_string("Network"));
        plist_dict_set_item(properties, "EscapedFullServiceName", plist_new_string(serviceName.c_str()));
        plist_dict_set_item(properties, "InterfaceIndex", plist_new_uint(1));
        plist_dict_set_item(properties, "NetworkAddress", plist_new_data(address, sizeof address));
    } else {
        std::string usbSerial = device.Udid();
        // Only a 25-character UDID with a dash after its first eight characters loses that dash,
        // which gives a 24-character USB serial. Any other UDID is used unchanged.
        if (usbSerial.size() == 25 && usbSerial[8] == '-')
            usbSerial.erase(8, 1);
        plist_dict_set_item(properties, "ConnectionType", plist_new_string("USB"));
        plist_dict_set_item(properties, "ConnectionSpeed", plist_new_uint(480000000));
        plist_dict_set_item(properties, "LocationID", plist_new_uint(0));
        plist_dict_set_item(properties, "ProductID", plist_new_uint(0x12A8));
        plist_dict_set_item(properties, "USBSerialNumber", plist_new_string(usbSerial.c_str()));
    }
    return properties;
}

PlistPtr AttachedMessage(const EmulatedDevice& device)
{
    PlistPtr message(plist_new_dict());
    plist_dict_set_item(message.get(), "MessageType", plist_new_string("Attached"));
    plist_dict_set_item(message.get(), "DeviceID", plist_new_uint(device.DeviceId()));
    plist_dict_set_item(message.get(), "Properties", DeviceProperties(device));
    return message;
}

// Detached and Paired carry only the device id, with no properties.
PlistPtr DeviceMessage(const char* type, const EmulatedDevice& device)
{
    PlistPtr message(plist_new_dict());
    plist_dict_set_item(message.get(), "MessageType", plist_new_string(type));
    plist_dict_set_item(message.get(), "DeviceID", plist_new_uint(device.DeviceId()));
    return message;
}

} // namespace

bool SendUsbmuxPlist(int fd, uint32_t tag, plist_t message)
{
    std::string xml = PlistToXml(message);
    Header header{static_cast<uint32_t>(sizeof(Header) + xml.size()), kProtocolVersion, kPlistMessage, tag};
    iovec vectors[2] = {{&header, sizeof header}, {xml.data(), xml.size()}};
    return WriteVectors(fd, vectors, 2);
}

UsbmuxServer::UsbmuxServer(const std::string& socketPath) : socketPath_(socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path plus its NUL must fit in sun_path, so a path as long as sun_path is rejected.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("unusable socket path: " + socketPath);
    memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    struct stat existing {};
    // A socket already at the path is removed so that bind can succeed. Any other kind of file is
    // left alone, and the constructor throws.
    if (lstat(socketPath.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode))
            throw std::runtime_error(socketPath + " exists and is not a socket");
        unlink(socketPath.c_str());
    }
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error(std::string("socket: ") + strerror(errno));
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 64) != 0) {
        const std::string error = strerror(errno);
        close(listenFd_);
        throw std::runtime_error("cannot listen at " + socketPath + ": " + error);
    }
    // The eventfd is non-blocking, so neither Wake nor the accept loop's drain can ever block on
    // it.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        const std::string error = strerror(errno);
        close(listenFd_);
        unlink(socketPath.c_str());
        throw std::runtime_error("eventfd: " + error);
    }
    // The thread starts last, once every descriptor it polls exists.
    acceptThread_ = std::thread(&UsbmuxServer::AcceptLoop, this);
}

UsbmuxServer::~UsbmuxServer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set under the lock. An accept that races with it then closes the new
        // descriptor instead of starting a thread.
        stopping_ = true;
    }
    Wake();
    acceptThread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // shutdown, rather than close, wakes each connection thread out of its blocking read,
        // while the descriptor stays reserved until after the join.
        for (const auto& connection : connections_)
            shutdown(connection->fd, SHUT_RDWR);
    }
    // Only the accept thread adds to the list, and it is gone; the connection
    // threads may still need the mutex on their way out.
    for (const auto& connection : connections_) {
        connection->thread.join();
        close(connection->fd);
    }
    for (const NetworkListener& listener : networkListeners_)
        close(listener.fd);
    for (int fd : listenersToClose_)
        close(fd);
    close(wakeFd_);
    close(listenFd_);
    // The socket file is removed last, once nothing listens on it.
    unlink(socketPath_.c_str());
}

void UsbmuxServer::Wake()
{
    const uint64_t one = 1;
    // The value written only needs to make the eventfd readable.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

// Waits on the usbmux socket, the wake-up and every network device's
// listeners. The listeners are only ever closed here, so the descriptors
// polled stay valid while the mutex is let go.
void UsbmuxServer::AcceptLoop()
{
    for (;;) {
        // Index 0 is the usbmux socket and index 1 the wake-up. Listener k sits at index k + 2,
        // which is why the accept below uses listeners[i - 2].
        std::vector<pollfd> waits = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        std::vector<NetworkListener> listeners;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
            // Listeners that Detach dropped are closed here, before the next poll builds its list,
            // so no descriptor is closed while a poll waits on it.
            for (int fd : listenersToClose_)
                close(fd);
            listenersToClose_.clear();
            // This is a copy, so the poll works on a fixed list while Attach and Detach change
            // networkListeners_ under the lock.
            listeners = networkListeners_;
        }
        for (const NetworkListener& listener : listeners)
            waits.push_back({listener.fd, POLLIN, 0});
        // The poll waits with no timeout. Attach, Detach and the destructor write the eventfd so
        // that the loop goes round and rebuilds its list.
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Draining the counter stops the eventfd from staying readable and spinning the loop.
        if (waits[1].revents) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
        }
        for (size_t i = 0; i < waits.size(); ++i) {
            if (i == 1 || !(waits[i].revents & POLLIN))
                continue;
            // A failed accept drops only that one descriptor, and the loop goes on to the next
            // ready one.
            const int fd = accept4(waits[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors: a pause instead of a spin until some close.
                if (errno == EMFILE || errno == ENFILE)
                    poll(nullptr, 0, 100);
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                close(fd);
                return;
            }
            // Reaping happens only here and in the destructor, so finished connections stay in the
            // list until the next accept.
            ReapFinished();
            StartConnection(fd, i == 0 ? nullptr : &listeners[i - 2]);
        }
    }
}

void UsbmuxServer::StartConnection(int fd, const NetworkListener* listener)
{
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    // The raw pointer is taken before the move. The unique_ptr in connections_ keeps the object
    // alive until its thread is joined.
    Connection* served = connection.get();
    if (!listener) {
        connections_.push_back(std::move(connection));
        served->thread = std::thread(&UsbmuxServer::Serve, this, served);
        return;
    }
    // A device detached after the poll has no service any more.
    if (FindDevice(listener->device->Udid()) != listener->device) {
        close(fd);
        return;
    }
    // A connection on the service port is served only if lockdown opened a port for it. Each one
    // consumes a grant, so two StartService calls admit two connections, and without a grant the
    // socket is closed unserved.
    if (!listener->lockdown && listener->device->TakeServicePort(listener->device->NetworkServicePort()).empty()) {
        close(fd);
        return;
    }
    // This is set under mutex_, which ServeNetwork takes again to read it and which Detach uses to
    // find the connections to cut.
    connection->device = listener->device;
    connections_.push_back(std::move(connection));
    served->thread = std::thread(&UsbmuxServer::ServeNetwork, this, served, listener->lockdown);
}

void UsbmuxServer::ReapFinished()
{
    for (auto it = connections_.begin(); it != connections_.end();) {
        // finished is the thread's last step, so this join returns promptly.
        if ((*it)->finished) {
            (*it)->thread.join();
            close((*it)->fd);
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void UsbmuxServer::Serve(Connection* connection)
{
    std::vector<char> payload;
    for (;;) {
        Header header{};
        if (!ReadExact(connection->fd, &header, sizeof header))
            break;
        // The subtraction runs only once length is known to cover the header, so it cannot wrap. A
        // header claiming 15 bytes ends the connection.
        if (header.length < sizeof header || header.length - sizeof header > kMaxMessageBytes)
            break;
        payload.resize(header.length - sizeof header);
        if (!ReadExact(connection->fd, payload.data(), payload.size()))
            break;
        if (header.message != kPlistMessage) {
            // libusbmuxd speaks the plist protocol first and only falls back
            // to the binary one when told its version is bad.
            SendResult(connection->fd, header.tag, kResultBadCommand);
            break;
        }
        PlistPtr request = PlistFromBytes(payload.data(), payload.size());
        if (!request || plist_get_node_type(request.get()) != PLIST_DICT)
            break;
        // Answer returns false after Connect, whose service has then run on this thread, and after
        // an unknown request. Both end the connection.
        if (!Answer(connection, header.tag, request.get()))
            break;
    }
    // The peer sees the end at once; the socket is closed when the thread is
    // joined, so no other thread can shut down a reused descriptor.
    shutdown(connection->fd, SHUT_RDWR);
    connection->finished = true;
}

void UsbmuxServer::ServeNetwork(Connection* connection, bool lockdown)
{
    const int noDelay = 1;
    // TCP_NODELAY stops small lockdown and AFC replies from waiting for more data before they are
    // sent.
    setsockopt(connection->fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    UseLargeSocketBuffers(connection->fd);
    std::shared_ptr<EmulatedDevice> device;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The shared_ptr copied under the lock keeps the device alive for the whole service, even
        // if it is detached meanwhile.
        device = connection->device;
    }
    RunService(connection->fd, *device, lockdown);
    shutdown(connection->fd, SHUT_RDWR);
    connection->finished = true;
}

void UsbmuxServer::RunService(int fd, EmulatedDevice& device, bool lockdown)
{
    // Any exception from either session ends only this connection, and the caller still marks it
    // finished.
    try {
        if (lockdown)
            LockdownSession(fd, device).Serve();
        else
            AfcSession(fd, device).Serve();
    } catch (const std::exception&) {
        // A device folder without afc/: the connection just ends.
    }
}

bool UsbmuxServer::Answer(Connection* connection, uint32_t tag, plist_t request)
{
    const int fd = connection->fd;
    const std::string type = DictString(request, "MessageType");
    if (type == "ListDevices") {
        PlistPtr answer(plist_new_dict());
        {
            // The list is built under the lock because Attach and Detach change devices_.
            std::lock_guard<std::mutex> lock(mutex_);
            plist_dict_set_item(answer.get(), "DeviceList", DeviceList());
        }
        return SendUsbmuxPlist(fd, tag, answer.get());
    }
    if (type == "Listen") {
        // The result, the devices already there and the connection joining
        // the listeners happen under one lock, so no event is lost or doubled.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!SendResult(fd, tag, kResultOk))
            return false;
        // The Attached messages go out with tag 0, as every event sent by Announce does.
        for (const auto& entry : devices_)
            SendUsbmuxPlist(fd, 0, AttachedMessage(*entry.second).get());
        // From here on, Announce writes to this connection too, and the connection stays open for
        // further requests.
        connection->listening = true;
        return true;
    }
    if (type == "Connect") {
        ServeDevice(connection, tag, request);
        // Connect always ends the usbmux exchange, either after the service has run or after the
        // refusal.
        return false;
    }
    if (type == "ReadBUID") {
        PlistPtr answer(plist_new_dict());
        plist_dict_set_item(answer.get(), "BUID", plist_new_string(EmulatorSystemBuid()));
        return SendUsbmuxPlist(fd, tag, answer.get());
    }
    if (type == "ReadPairRecord" || type == "SavePairRecord" || type == "DeletePairRecord") {
        std::shared_ptr<EmulatedDevice> device;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The device is looked up by the UDID in PairRecordID. The shared_ptr lets the
            // pair-record calls run outside mutex_, under the device's own lock.
            device = FindDevice(DictString(request, "PairRecordID"));
        }
        if (!device)
            return SendResult(fd, tag, kResultBadDevice);
        if (type == "ReadPairRecord") {
            const std::string record = device->PairRecord();
            if (record.empty()) // usbmuxd has no record: ENOENT
                return SendResult(fd, tag, 2);
            PlistPtr answer(plist_new_dict());
            plist_dict_set_item(answer.get(), "PairRecordData", plist_new_data(record.data(), record.size()));
            return SendUsbmuxPlist(fd, tag, answer.get());
        }
        if (type == "SavePairRecord") {
            plist_t data = plist_dict_get_item(request, "PairRecordData");
            if (!data || plist_get_node_type(data) != PLIST_DATA)
                return SendResult(fd, tag, kResultBadCommand);
            char* bytes = nullptr;
            uint64_t size = 0;
            plist_get_data_val(data, &bytes, &size);
            // A null data pointer saves an empty record, which PairRecord then reports as no
            // record.
            device->SavePairRecord(std::string(bytes ? bytes : "", bytes ? size : 0));
            free(bytes);
            return SendResult(fd, tag, kResultOk);
        }
        // Only DeletePairRecord is left among the three names here.
        device->DeletePairRecord();
        return SendResult(fd, tag, kResultOk);
    }
    // An unknown MessageType is answered with BadCommand and then ends the connection.
    SendResult(fd, tag, kResultBadCommand);
    return false;
}

// After the OK the connection is the device's: lockdown on its port, or the
// service lockdown started on the port it handed out.
void UsbmuxServer::ServeDevice(Connection* connection, uint32_t tag, plist_t request)
{
    const uint32_t deviceId = static_cast<uint32_t>(DictUint(request, "DeviceID", 0));
    // libusbmuxd sends the port in network byte order.
    const uint16_t port = ntohs(static_cast<uint16_t>(DictUint(request, "PortNumber", 0)));
    std::shared_ptr<EmulatedDevice> device;
    std::string service;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // This is a linear scan, because devices_ is keyed by UDID, not by device id.
        for (const auto& entry : devices_) {
            if (entry.second->DeviceId() == deviceId)
                device = entry.second;
        }
        if (device) {
            // The lockdown port is always open. Any other port must be one that lockdown handed
            // out, and taking it uses it up, so a second Connect to the same port is refused
            // unless another grant exists.
            service = port == kLockdownPort ? "com.apple.mobile.lockdown" : device->TakeServicePort(port);
            if (!service.empty())
                connection->device = device;
        }
    }
    if (!device) {
        SendResult(connection->fd, tag, kResultBadDevice);
        return;
    }
    if (service.empty()) {
        SendResult(connection->fd, tag, kResultConnectionRefused);
        return;
    }
    UseLargeSocketBuffers(connection->fd);
    if (!SendResult(connection->fd, tag, kResultOk))
        return;
    // The service runs on this connection's thread until it ends. The held shared_ptr keeps the
    // device valid even if it is detached meanwhile.
    RunService(connection->fd, *device, port == kLockdownPort);
}

plist_t UsbmuxServer::DeviceList() const
{
    plist_t list = plist_new_array();
    for (const auto& entry : devices_)
        plist_array_append_item(list, AttachedMessage(*entry.second).release());
    return list;
}

void UsbmuxServer::Announce(plist_t message)
{
    // Announce is called with mutex_ held. Finished connections are skipped because their sockets
    // are already shut down.
    for (const auto& connection : connections_) {
        if (connection->listening && !connection->finished)
            SendUsbmuxPlist(connection->fd, 0, message);
    }
}

std::shared_ptr<EmulatedDevice> UsbmuxServer::FindDevice(const std::string& udid) const
{
    auto found = devices_.find(udid);
    return found == devices_.end() ? nullptr : found->second;
}

std::string UsbmuxServer::Attach(const std::string& deviceFolder)
{
    uint32_t deviceId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deviceId = nextDeviceId_++;
    }
    // The plist is read outside the lock, so the duplicate check runs twice: once here to fail
    // early, and again after the loopback sockets exist, in case another Attach of the same UDID
    // got in first.
    auto device = std::make_shared<EmulatedDevice>(deviceFolder, deviceId);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (devices_.count(device->Udid()))
            throw std::runtime_error("device " + device->Udid() + " is attached already");
    }
    LoopbackEndpoint endpoint;
    if (device->OverNetwork()) {
        // The endpoint is opened outside the lock. If it throws, the device id taken above stays
        // used.
        endpoint = OpenLoopbackEndpoint(deviceId);
        device->SetNetworkEndpoint(endpoint.address, endpoint.servicePort);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (devices_.count(device->Udid())) {
        close(endpoint.lockdownListener);
        close(endpoint.serviceListener);
        throw std::runtime_error("device " + device->Udid() + " is attached already");
    }
    devices_[device->Udid()] = device;
    if (device->OverNetwork()) {
        networkListeners_.push_back({endpoint.lockdownListener, true, device});
        networkListeners_.push_back({endpoint.serviceListener, false, device});
        // The accept thread has to rebuild its poll list to include the new listeners.
        Wake();
    }
    // Insertion and announcement happen under one lock, so a Listen gets the device either in its
    // initial list or as an event, never both.
    Announce(AttachedMessage(*device).get());
    return device->Udid();
}

void UsbmuxServer::Detach(const std::string& udid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<EmulatedDevice> device = FindDevice(udid);
    if (!device)
        return;
    // The device object lives on while connections still hold it; only its entry and its listeners
    // go.
    devices_.erase(udid);
    for (auto it = networkListeners_.begin(); it != networkListeners_.end();) {
        if (it->device == device) {
            // Refuses new connections at once; the accept thread closes it.
            shutdown(it->fd, SHUT_RDWR);
            listenersToClose_.push_back(it->fd);
            it = networkListeners_.erase(it);
        } else {
            ++it;
        }
    }
    // The wake-up makes the accept thread close the dropped listeners and stop polling them.
    Wake();
    Announce(DeviceMessage("Detached", *device).get());
    for (const auto& connection : connections_) {
        // Connections that were handed to this device are cut. Their threads then end and are
        // reaped later.
        if (connection->device == device)
            shutdown(connection->fd, SHUT_RDWR);
    }
}

void UsbmuxServer::SetState(const std::string& udid, DeviceState state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::shared_ptr<EmulatedDevice> device = FindDevice(udid))
        device->SetState(state);
}

void UsbmuxServer::TapTrust(const std::string& udid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<EmulatedDevice> device = FindDevice(udid);
    if (!device)
        return;
    device->Trust();
    // Paired is sent only after the state change, so a client that reacts to it finds the device
    // Ready.
    Announce(DeviceMessage("Paired", *device).get());
}

std::vector<std::string> UsbmuxServer::AttachedUdids() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> udids;
    for (const auto& entry : devices_)
        udids.push_back(entry.first);
    return udids;
}

} // namespace emulator
