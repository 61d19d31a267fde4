/*
 * Picks a per-device loopback address and opens there the two listeners a network device needs.
 * ListenAt binds one TCP socket and reports its port. OpenLoopbackEndpoint tries up to 64
 * addresses until lockdown binds on 62078 and a service socket binds on a port the kernel chooses.
 */
#include "device_emulator/loopback_endpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace emulator {

namespace {

constexpr uint16_t kLockdownPort = 62078;

// A listening TCP socket at address:port (port 0 picks one); -1 on failure.
int ListenAt(uint32_t address, uint16_t port, uint16_t* boundPort)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(address);
    where.sin_port = htons(port);
    // When port is 0, getsockname reports the port the kernel picked. With a fixed port it reports
    // that port.
    socklen_t length = sizeof where;
    if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
        close(fd);
        return -1;
    }
    *boundPort = ntohs(where.sin_port);
    return fd;
}

} // namespace

LoopbackEndpoint OpenLoopbackEndpoint(uint32_t deviceId)
{
    const uint32_t process = static_cast<uint32_t>(getpid());
    for (uint32_t attempt = 0; attempt < 64; ++attempt) {
        // 127.a.b.c with a from 2, so never 127.0.0.1 nor 127.1.x.x.
        const uint32_t a = 2 + (process % 250);
        // Only b changes between attempts, so a clash on 62078 at one address moves on to the next
        // third byte. For example, pid 1000, device 3 and attempt 0 give a=2, b=4, c=4, which is
        // 127.2.4.4.
        const uint32_t b = (process / 250 + attempt) % 256;
        const uint32_t c = 1 + (deviceId % 254);
        LoopbackEndpoint endpoint;
        endpoint.address = (127u << 24) | (a << 16) | (b << 8) | c;
        uint16_t port = 0;
        endpoint.lockdownListener = ListenAt(endpoint.address, kLockdownPort, &port);
        if (endpoint.lockdownListener < 0)
            continue;
        endpoint.serviceListener = ListenAt(endpoint.address, 0, &endpoint.servicePort);
        // The lockdown socket is closed before the next attempt, so a failed attempt keeps no
        // descriptor.
        if (endpoint.serviceListener < 0) {
            close(endpoint.lockdownListener);
            continue;
        }
        return endpoint;
    }
    throw std::runtime_error(std::string("no free loopback address for a network device: ") + strerror(errno));
}

} // namespace emulator
