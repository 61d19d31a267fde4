/*
 * Socket and plist helpers for the emulator. ReadExact and WriteVectors loop until every byte has
 * moved, retry after EINTR, and return false on end of stream or any other error. WriteAll wraps
 * one buffer as a single vector. The plist helpers turn libplist values into XML text, parse bytes
 * by their header, and read typed dictionary items, falling back to a default on a missing or
 * mistyped item.
 */
#include "device_emulator/wire.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace emulator {

bool ReadExact(int fd, void* buffer, size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        // A return of 0 means the peer closed or the socket was shut down, so it fails just as an
        // error does.
        const ssize_t n = recv(fd, bytes + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The caller's iovec entries are changed as data goes out, so they cannot be reused for a second
// send.
bool WriteVectors(int fd, iovec* vectors, int count)
{
    while (count > 0) {
        msghdr message{};
        message.msg_iov = vectors;
        message.msg_iovlen = static_cast<size_t>(count);
        // MSG_NOSIGNAL makes a closed peer return EPIPE here instead of raising SIGPIPE.
        ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // Step past what went out: whole vectors first, then into the next one.
        while (count > 0 && static_cast<size_t>(n) >= vectors->iov_len) {
            n -= static_cast<ssize_t>(vectors->iov_len);
            ++vectors;
            --count;
        }
        // For example, with vectors of 16 and 100 bytes and 50 sent, the loop drops the first and
        // leaves n at 34, so the second resumes 34 bytes in with 66 left.
        if (count > 0) {
            vectors->iov_base = static_cast<char*>(vectors->iov_base) + n;
            vectors->iov_len -= static_cast<size_t>(n);
        }
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    iovec vector{const_cast<void*>(data), size};
    return WriteVectors(fd, &vector, 1);
}

std::string PlistToXml(plist_t node)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    // A failed conversion leaves xml null, which gives an empty string.
    std::string text = xml ? std::string(xml, length) : std::string();
    free(xml);
    return text;
}

PlistPtr PlistFromBytes(const char* data, size_t size)
{
    plist_t node = nullptr;
    // "bplist00" is the binary plist header; anything else is handed to the XML parser.
    if (size >= 8 && std::string(data, 8) == "bplist00")
        plist_from_bin(data, static_cast<uint32_t>(size), &node);
    else
        plist_from_xml(data, static_cast<uint32_t>(size), &node);
    // node stays null when neither parser accepts the bytes.
    return PlistPtr(node);
}

std::string DictString(plist_t dict, const char* key)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return std::string();
    plist_t item = plist_dict_get_item(dict, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING)
        return std::string();
    char* value = nullptr;
    plist_get_string_val(item, &value);
    std::string text = value ? value : "";
    free(value);
    return text;
}

uint64_t DictUint(plist_t dict, const char* key, uint64_t fallback)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return fallback;
    plist_t item = plist_dict_get_item(dict, key);
    if (!item || plist_get_node_type(item) != PLIST_UINT)
        return fallback;
    uint64_t value = 0;
    plist_get_uint_val(item, &value);
    return value;
}

void UseLargeSocketBuffers(int fd)
{
    // The setsockopt results are not checked, and the kernel may cap the size it grants.
    const int size = 8 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

} // namespace emulator
