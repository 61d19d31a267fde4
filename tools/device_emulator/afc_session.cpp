/*
 * Serves AFC requests on one connection. Serve reads each 40-byte header and its data, and
 * Dispatch picks a handler by operation. Each handler answers with one packet through SendStatus,
 * SendNumber or SendStrings, which all end in SendPacket. Every path goes through paths_, which
 * keeps it inside the afc/ folder. Open files live in files_ under handles that only grow. A false
 * from a send ends the session.
 */
#include "device_emulator/afc_session.h"

#include "device_emulator/emulated_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace emulator {

namespace {

const char kMagic[8] = {'C', 'F', 'A', '6', 'L', 'P', 'A', 'A'};
constexpr size_t kHeaderSize = 40;
// Requests carry paths and small numbers; writes are refused anyway.
constexpr uint64_t kMaxRequestBytes = 1024 * 1024;

enum : uint64_t {
    kOpStatus = 0x01,
    kOpData = 0x02,
    kOpReadDir = 0x03,
    kOpReadFile = 0x04,
    kOpWriteFile = 0x05,
    kOpWritePart = 0x06,
    kOpTruncate = 0x07,
    kOpRemovePath = 0x08,
    kOpMakeDir = 0x09,
    kOpGetFileInfo = 0x0A,
    kOpGetDeviceInfo = 0x0B,
    kOpWriteFileAtomic = 0x0C,
    kOpFileOpen = 0x0D,
    kOpFileOpenResult = 0x0E,
    kOpFileRead = 0x0F,
    kOpFileWrite = 0x10,
    kOpFileSeek = 0x11,
    kOpFileTell = 0x12,
    kOpFileTellResult = 0x13,
    kOpFileClose = 0x14,
    kOpFileSetSize = 0x15,
    kOpRenamePath = 0x18,
    kOpFileLock = 0x1B,
    kOpMakeLink = 0x1C,
    kOpSetFileModTime = 0x1E,
    kOpRemovePathAndContents = 0x22,
    kOpFileWriteOffset = 0x28,
};

enum : uint64_t {
    kSuccess = 0,
    kReadError = 4,
    kInvalidArgument = 7,
    kObjectNotFound = 8,
    kObjectIsDirectory = 9,
    kPermissionDenied = 10,
    kOperationNotSupported = 15,
    kIoError = 20,
};

constexpr uint64_t kOpenReadOnly = 1;

// Byte 0 is least significant: the loop shifts in byte 7 first, so bytes 2A 00 00 00 00 00 00 00
// give 42.
uint64_t LoadLittle64(const char* bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

void StoreLittle64(char* bytes, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The C string at the start of data, cut at its end when it has no NUL.
std::string PathIn(const char* data, size_t size)
{
    return std::string(data, strnlen(data, size));
}

// A path refused for leaving the folder answers permission denied; every other path error answers
// not found.
uint64_t PathErrorCode(AfcPathError error)
{
    return error == AfcPathError::Refused ? kPermissionDenied : kObjectNotFound;
}

// Any errno besides these four answers the generic I/O error.
uint64_t ErrnoCode(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kObjectNotFound;
    case EACCES:
    case EPERM:
        return kPermissionDenied;
    default:
        return kIoError;
    }
}

// Kinds not listed here, regular files included, are reported as S_IFREG.
const char* FileKind(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "S_IFDIR";
    case S_IFLNK:
        return "S_IFLNK";
    case S_IFCHR:
        return "S_IFCHR";
    case S_IFBLK:
        return "S_IFBLK";
    case S_IFIFO:
        return "S_IFIFO";
    case S_IFSOCK:
        return "S_IFSOCK";
    default:
        return "S_IFREG";
    }
}

uint64_t Nanoseconds(const statx_timestamp& time)
{
    // For 2 seconds and 5 nanoseconds this gives 2000000005.
    return static_cast<uint64_t>(time.tv_sec) * 1000000000ull + time.tv_nsec;
}

} // namespace

AfcSession::AfcSession(int fd, const EmulatedDevice& device) : fd_(fd), device_(device), paths_(device.AfcRoot())
{
}

AfcSession::~AfcSession()
{
    // Handles the client never closed are closed when the session ends.
    for (const auto& file : files_)
        close(file.second);
}

void AfcSession::Serve()
{
    std::vector<char> request;
    for (;;) {
        char header[kHeaderSize];
        if (!ReadExact(fd_, header, sizeof header))
            return;
        // A wrong magic, like a length out of range below, drops the connection without any
        // answer.
        if (memcmp(header, kMagic, sizeof kMagic) != 0)
            return;
        const uint64_t entireLength = LoadLittle64(header + 8);
        packetNumber_ = LoadLittle64(header + 24);
        const uint64_t operation = LoadLittle64(header + 32);
        // The length is checked against 40 before subtracting, so a smaller value cannot wrap
        // around; the data may be at most 1 MiB.
        if (entireLength < kHeaderSize || entireLength - kHeaderSize > kMaxRequestBytes)
            return;
        // One byte more than the data, set to NUL below, so the data is always terminated;
        // Dispatch gets the size without that byte.
        request.resize(entireLength - kHeaderSize + 1);
        if (!ReadExact(fd_, request.data(), request.size() - 1))
            return;
        request.back() = '\0';
        if (!Dispatch(operation, request.data(), request.size() - 1))
            return;
    }
}

bool AfcSession::Dispatch(uint64_t operation, const char* data, size_t size)
{
    switch (operation) {
    case kOpReadDir:
        return ReadDirectory(PathIn(data, size));
    case kOpGetFileInfo:
        return GetFileInfo(PathIn(data, size));
    case kOpGetDeviceInfo:
        return GetDeviceInfo();
    case kOpFileOpen:
        // File open data is an 8-byte mode followed by the path; shorter data answers invalid
        // argument.
        if (size < 8)
            return SendStatus(kInvalidArgument);
        return OpenFile(LoadLittle64(data), PathIn(data + 8, size - 8));
    case kOpFileRead:
        // A read needs an 8-byte handle followed by an 8-byte length.
        if (size < 16)
            return SendStatus(kInvalidArgument);
        return ReadFile(LoadLittle64(data), LoadLittle64(data + 8));
    case kOpFileSeek:
        // A seek needs a handle, a whence and a signed offset, 8 bytes each.
        if (size < 24)
            return SendStatus(kInvalidArgument);
        return SeekFile(LoadLittle64(data), LoadLittle64(data + 8), static_cast<int64_t>(LoadLittle64(data + 16)));
    case kOpFileTell:
        if (size < 8)
            return SendStatus(kInvalidArgument);
        return TellFile(LoadLittle64(data));
    case kOpFileClose:
        if (size < 8)
            return SendStatus(kInvalidArgument);
        return CloseFile(LoadLittle64(data));
    case kOpFileLock:
        // Nothing else writes to the emulated device; a lock always succeeds.
        if (size < 8 || !files_.count(LoadLittle64(data)))
            return SendStatus(kInvalidArgument);
        return SendStatus(kSuccess);
    case kOpReadFile:
    case kOpWriteFile:
    case kOpWritePart:
    case kOpTruncate:
    case kOpRemovePath:
    case kOpMakeDir:
    case kOpWriteFileAtomic:
    case kOpFileWrite:
    case kOpFileSetSize:
    case kOpRenamePath:
    case kOpMakeLink:
    case kOpSetFileModTime:
    case kOpRemovePathAndContents:
    case kOpFileWriteOffset:
        // Each operation that would change the device is refused as permission denied; unknown
        // operations answer not supported.
        return SendStatus(kPermissionDenied);
    default:
        return SendStatus(kOperationNotSupported);
    }
}

bool AfcSession::ReadDirectory(const std::string& path)
{
    const HostPath folder = paths_.ResolveTarget(path);
    if (folder.error != AfcPathError::None)
        return SendStatus(PathErrorCode(folder.error));
    DIR* listing = opendir(folder.path.c_str());
    // A path that names a file rather than a folder answers read error instead of the not found
    // that ErrnoCode gives ENOTDIR.
    if (!listing)
        return SendStatus(errno == ENOTDIR ? kReadError : ErrnoCode(errno));
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        names.emplace_back(entry->d_name);
    closedir(listing);
    // Names come back sorted by byte value, with "." and ".." among them.
    std::sort(names.begin(), names.end());
    return SendStrings(names);
}

bool AfcSession::GetFileInfo(const std::string& path)
{
    const HostPath entry = paths_.ResolveEntry(path);
    if (entry.error != AfcPathError::None)
        return SendStatus(PathErrorCode(entry.error));
    struct statx info {};
    // AT_SYMLINK_NOFOLLOW reports a link itself, matching ResolveEntry, which leaves the last name
    // unresolved.
    if (statx(AT_FDCWD, entry.path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return SendStatus(ErrnoCode(errno));
    const uint64_t modified = Nanoseconds(info.stx_mtime);
    // When the file system gives no birth time, the modification time is sent in its place.
    const uint64_t born = (info.stx_mask & STATX_BTIME) ? Nanoseconds(info.stx_btime) : modified;
    // The reply alternates keys and values, each sent as a NUL-terminated string.
    std::vector<std::string> strings = {
        "st_size",  std::to_string(info.stx_size),  "st_blocks",    std::to_string(info.stx_blocks),
        "st_nlink", std::to_string(info.stx_nlink), "st_ifmt",      FileKind(info.stx_mode),
        "st_mtime", std::to_string(modified),       "st_birthtime", std::to_string(born),
    };
    if (S_ISLNK(info.stx_mode)) {
        char target[4096];
        const ssize_t length = readlink(entry.path.c_str(), target, sizeof target);
        // readlink does not terminate its result, so the string is built from the returned length.
        if (length > 0) {
            strings.emplace_back("LinkTarget");
            strings.emplace_back(target, static_cast<size_t>(length));
        }
    }
    return SendStrings(strings);
}

// Sizes from the device's DiskUsage when lockdown.plist has them, so AFC and
// lockdown agree; otherwise those of the folder's file system.
bool AfcSession::GetDeviceInfo()
{
    uint64_t total = 0;
    uint64_t free = 0;
    PlistPtr usage = device_.CopyValue("com.apple.disk_usage", std::string());
    if (usage) {
        // Each key falls back to the other name, then to 0; only a total of 0 lets the file
        // system's sizes replace these values.
        total = DictUint(usage.get(), "TotalDataCapacity", DictUint(usage.get(), "TotalDiskCapacity", 0));
        free = DictUint(usage.get(), "TotalDataAvailable", DictUint(usage.get(), "AmountDataAvailable", 0));
    }
    struct statvfs space {};
    if (total == 0 && statvfs(device_.AfcRoot().c_str(), &space) == 0) {
        // Block counts are widened before multiplying: 1000 blocks of 4096 bytes give 4096000.
        total = static_cast<uint64_t>(space.f_blocks) * space.f_frsize;
        free = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
    }
    PlistPtr model = device_.CopyValue(std::string(), "ProductType");
    // Sent when the device has no ProductType string.
    std::string modelName = "iPhone";
    if (model && plist_get_node_type(model.get()) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(model.get(), &text);
        if (text)
            modelName = text;
        ::free(text);
    }
    return SendStrings({"Model", modelName, "FSTotalBytes", std::to_string(total), "FSFreeBytes",
                        std::to_string(free), "FSBlockSize", "4096"});
}

bool AfcSession::OpenFile(uint64_t mode, const std::string& path)
{
    // Any mode other than 1 is refused as permission denied.
    if (mode != kOpenReadOnly)
        return SendStatus(kPermissionDenied);
    const HostPath target = paths_.ResolveTarget(path);
    if (target.error != AfcPathError::None)
        return SendStatus(PathErrorCode(target.error));
    // The resolved path has no links left; O_NOFOLLOW keeps it that way.
    const int file = open(target.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return SendStatus(ErrnoCode(errno));
    struct stat info {};
    // Opening a folder read-only succeeds, so folders are caught here with fstat and closed again.
    if (fstat(file, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(file);
        return SendStatus(kObjectIsDirectory);
    }
    // Handles start at 1 and only grow, so a closed handle is never handed out again in this
    // session.
    const uint64_t handle = nextHandle_++;
    files_[handle] = file;
    return SendNumber(kOpFileOpenResult, handle);
}

// The file is read straight into the packet behind its header, which leaves
// in one send.
bool AfcSession::ReadFile(uint64_t handle, uint64_t length)
{
    auto found = files_.find(handle);
    if (found == files_.end())
        return SendStatus(kInvalidArgument);
    // Reads are capped at kMaxReadBytes; the buffer only grows, so later reads up to that size
    // reuse it.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(length, kMaxReadBytes));
    if (readBufferSize_ < kHeaderSize + wanted) {
        readBuffer_.reset(new char[kHeaderSize + wanted]);
        readBufferSize_ = kHeaderSize + wanted;
    }
    char* data = readBuffer_.get() + kHeaderSize;
    size_t got = 0;
    // Short reads repeat until the wanted size or end of file, so at end of file the packet
    // carries fewer bytes, or none.
    while (got < wanted) {
        const ssize_t n = read(found->second, data + got, wanted - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SendStatus(kReadError);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return SendPacket(kOpData, readBuffer_.get(), got, false);
}

bool AfcSession::SeekFile(uint64_t handle, uint64_t whence, int64_t offset)
{
    auto found = files_.find(handle);
    if (found == files_.end() || whence > 2)
        return SendStatus(kInvalidArgument);
    // Whence 0, 1 and 2 map to start, current position and end; larger values were refused above.
    const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // A position before the start makes lseek fail, which is answered as invalid argument.
    if (lseek(found->second, offset, origins[whence]) < 0)
        return SendStatus(kInvalidArgument);
    return SendStatus(kSuccess);
}

bool AfcSession::TellFile(uint64_t handle)
{
    auto found = files_.find(handle);
    if (found == files_.end())
        return SendStatus(kInvalidArgument);
    const off_t position = lseek(found->second, 0, SEEK_CUR);
    if (position < 0)
        return SendStatus(kIoError);
    return SendNumber(kOpFileTellResult, static_cast<uint64_t>(position));
}

bool AfcSession::CloseFile(uint64_t handle)
{
    auto found = files_.find(handle);
    if (found == files_.end())
        return SendStatus(kInvalidArgument);
    close(found->second);
    files_.erase(found);
    return SendStatus(kSuccess);
}

bool AfcSession::SendStatus(uint64_t code)
{
    return SendNumber(kOpStatus, code);
}

bool AfcSession::SendNumber(uint64_t operation, uint64_t value)
{
    // The value follows the header in the same buffer, so both leave in one write.
    char packet[kHeaderSize + 8];
    StoreLittle64(packet + kHeaderSize, value);
    return SendPacket(operation, packet, 8, true);
}

bool AfcSession::SendStrings(const std::vector<std::string>& strings)
{
    std::string data;
    for (const std::string& text : strings) {
        data += text;
        data.push_back('\0');
    }
    // Room for the header is left at the front for SendPacket to fill.
    std::vector<char> packet(kHeaderSize + data.size());
    std::copy(data.begin(), data.end(), packet.begin() + kHeaderSize);
    return SendPacket(kOpData, packet.data(), data.size(), false);
}

// Like the device: a status or number travels inside the header's length,
// listings and file data after it.
bool AfcSession::SendPacket(uint64_t operation, char* packet, size_t dataSize, bool dataInHeader)
{
    memcpy(packet, kMagic, sizeof kMagic);
    // Bytes 8 to 15 hold the whole packet length; bytes 16 to 23 cover the header plus, for
    // statuses and numbers, their 8-byte value, so a status states 48 in both while a listing
    // states 40 in the second.
    StoreLittle64(packet + 8, kHeaderSize + dataSize);
    StoreLittle64(packet + 16, dataInHeader ? kHeaderSize + dataSize : kHeaderSize);
    // The answer carries the number of the request it answers.
    StoreLittle64(packet + 24, packetNumber_);
    StoreLittle64(packet + 32, operation);
    return WriteAll(fd_, packet, kHeaderSize + dataSize);
}

} // namespace emulator
