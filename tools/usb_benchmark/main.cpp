// Connected devices through the device emulator: the program's detection of a
// large emulated iPhone (50,000 songs, 20,000 pictures), and the device
// library's copies beside a plain loop of afc_file_read calls over the same
// socket in the same run (one 1 GiB file, then 2,000 small files), with the
// plain loop also timed at several block sizes. Not a test: run it by hand,
// or with `make -C build benchmark-usb`.
//
//   usb_benchmark <large emulated device folder> [work folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <libimobiledevice/afc.h>
#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>

#include <wx/init.h>
#include <wx/log.h>

#include "device/detection/detection.h"
#include "device/device_table.h"
#include "device_emulator/device_emulator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Returns steady-clock wall time in seconds for a single call of work.
double SecondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best of runs.
double Best(int runs, const std::function<void()>& work)
{
    // If runs is 0 or less, 1e9 is returned unchanged.
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, SecondsOf(work));
    return best;
}

// A plain AFC session: what any client of the library would write.
struct PlainAfc {
    idevice_t device = nullptr;
    afc_client_t afc = nullptr;
    explicit PlainAfc(const std::string& udid)
    {
        // The device is looked up through usbmuxd only, which here is the emulator whose socket
        // USBMUXD_SOCKET_ADDRESS names. Either failure throws.
        if (idevice_new_with_options(&device, udid.c_str(), IDEVICE_LOOKUP_USBMUX) != IDEVICE_E_SUCCESS ||
            afc_client_start_service(device, &afc, "benchmark") != AFC_E_SUCCESS)
            throw std::runtime_error("cannot open the emulated device's files");
    }
    ~PlainAfc()
    {
        // The AFC client is freed before the device it was started on.
        afc_client_free(afc);
        idevice_free(device);
    }
    // Reads a file into a local one with blocks of the size given.
    void Copy(const std::string& devicePath, const std::string& local, std::uint32_t block)
    {
        std::uint64_t handle = 0;
        if (afc_file_open(afc, devicePath.c_str(), AFC_FOPEN_RDONLY, &handle) != AFC_E_SUCCESS)
            throw std::runtime_error("cannot open " + devicePath);
        // O_TRUNC lets repeated runs overwrite the same local file.
        const int out = open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> buffer(block);
        for (;;) {
            uint32_t got = 0;
            // Each call asks for up to block bytes. Zero bytes means end of file; a read error
            // also just ends the copy, without throwing.
            if (afc_file_read(afc, handle, buffer.data(), block, &got) != AFC_E_SUCCESS || got == 0)
                break;
            // A short write throws, so a partial local file never passes as a good copy.
            if (write(out, buffer.data(), got) != static_cast<ssize_t>(got))
                throw std::runtime_error("cannot write " + local);
        }
        close(out);
        afc_file_close(afc, handle);
    }
};

std::vector<std::string> SmallFiles(const fs::path& device)
{
    std::vector<std::string> files;
    // Device-side paths are built from the emulator's afc folder: largeDevice/afc/X corresponds to
    // the device path /X.
    for (const auto& entry : fs::directory_iterator(device / "afc/DCIM/101APPLE"))
        if (entry.is_regular_file())
            files.push_back("/DCIM/101APPLE/" + entry.path().filename().string());
    // Sorting gives the same file order in every run, so each run copies in that order.
    std::sort(files.begin(), files.end());
    return files;
}

int Run(const fs::path& largeDevice, const fs::path& work)
{
    // The detection makes the device's working folder below the user's
    // files: here, below the work folder.
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    emulator::DeviceEmulator emulator((work / "usbmuxd.sock").string());
    // The emulator speaks the usbmuxd protocol on a socket in the work folder. libimobiledevice
    // and the detection are pointed at it through this variable.
    setenv("USBMUXD_SOCKET_ADDRESS", emulator.Address().c_str(), 1);
    setenv("HANDOVER_DEVICES", "", 1);
    // The returned udid opens the plain sessions and the fresh device below.
    const std::string udid = emulator.Attach(largeDevice.string());

    // The program's own detection, from the listing to the last list.
    double detection = 1e9;
    for (int run = 0; run < 3; ++run)
        detection = std::min(detection, SecondsOf([] { RunDetection(nullptr); }));
    PodDevice* device = nullptr;
    std::size_t songs = 0;
    std::size_t pictures = 0;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        // Only slot 0 is examined; an empty table or an unused slot throws.
        DeviceSlot& slot = deviceTable.slots[0];
        if (deviceTable.deviceCount < 1 || !slot.inUse)
            throw std::runtime_error("the emulated device was not detected");
        device = slot.device;
        // Counts the entries of a list's "item" array; a missing list or key counts as 0.
        auto count = [](plist_t list) {
            plist_t items = list ? plist_dict_get_item(list, "item") : nullptr;
            return items ? plist_array_get_size(items) : 0u;
        };
        songs = count(slot.music);
        pictures = count(slot.cameraRoll);
    }
    std::printf("detection of %zu songs and %zu pictures: %.2f s (best of 3)\n", songs, pictures, detection);
    // Where a detection's time goes, on a device opened afresh.
    {
        PodDeviceService* service = CreatePodDeviceService();
        // A separate device is opened so each stage can be timed on its own. Each stage runs once,
        // not best of several.
        PodDevice* fresh = service->OpenDevice(udid.c_str(), "usb");
        const fs::path folder = work / "breakdown";
        fs::create_directories(folder);
        const double open = SecondsOf([&] { fresh->Initialize(fresh, folder.c_str()); });
        const double info = SecondsOf([&] { plist_free(fresh->GetDeviceInfo(fresh)); });
        const double music = SecondsOf([&] { plist_free(fresh->GetMusic(fresh, 0, 0)); });
        const double roll = SecondsOf([&] { plist_free(fresh->GetCameraRoll(fresh, 0, 0)); });
        std::printf("  of which: session %.2f s, summary with the media library %.2f s, music %.2f s, "
                    "camera roll %.2f s\n",
                    open, info, music, roll);
        service->CloseDevice(fresh);
        FreePodDeviceService(service);
    }

    const std::string big = "/iTunes_Control/Music/F00/BIGF.m4v";
    // The size is read from the emulator's backing file, the same bytes the device path serves.
    const std::uint64_t bigBytes = fs::file_size(largeDevice / "afc/iTunes_Control/Music/F00/BIGF.m4v");
    PlainAfc plain(udid);
    // Block sizes of 256 KiB and 1, 2, 4 and 8 MiB are tried. For example, 2u << 20 is 2,097,152
    // bytes, printed as 2048 KiB by >> 10.
    for (std::uint32_t block : {256u << 10, 1u << 20, 2u << 20, 4u << 20, 8u << 20}) {
        const double seconds = Best(2, [&] { plain.Copy(big, (work / "plain").string(), block); });
        // Throughput is bytes / seconds / 2^20; a 1 GiB file in 2 s prints 512 MiB/s.
        std::printf("plain afc_file_read loop, %4u KiB blocks: %.0f MiB/s\n", block >> 10,
                    bigBytes / seconds / (1 << 20));
    }
    fs::remove(work / "plain");
    // The head-to-head comparison uses 4 MiB blocks for the plain loop.
    const double plainBig = Best(3, [&] { plain.Copy(big, (work / "plain").string(), 4u << 20); });
    fs::remove(work / "plain");
    const double oursBig = Best(3, [&] {
        // The library's target is removed before each run, so every copy writes a new file.
        fs::remove(work / "ours");
        if (device->CopyFileToLocal(device, big.c_str(), (work / "ours").c_str(), nullptr) != POD_COPY_OK)
            throw std::runtime_error("the copy of the large file failed");
    });
    fs::remove(work / "ours");
    // The ratio is plain time over library time, so above 1 means the library is faster. Plain 2 s
    // against library 1 s prints 2.00x.
    std::printf("1 GiB file: library %.0f MiB/s, plain loop %.0f MiB/s: %.2fx\n", bigBytes / oursBig / (1 << 20),
                bigBytes / plainBig / (1 << 20), plainBig / oursBig);

    const std::vector<std::string> small = SmallFiles(largeDevice);
    fs::create_directories(work / "small");
    // One PlainAfc session is reused for all files, and each file goes to a numbered local name.
    const double plainSmall = Best(3, [&] {
        for (std::size_t i = 0; i < small.size(); ++i)
            plain.Copy(small[i], (work / "small" / std::to_string(i)).string(), 4u << 20);
    });
    fs::remove_all(work / "small");
    fs::create_directories(work / "small");
    const double oursSmall = Best(3, [&] {
        // Each library run starts from an empty folder; the plain runs instead rely on O_TRUNC to
        // overwrite.
        fs::remove_all(work / "small");
        fs::create_directories(work / "small");
        for (std::size_t i = 0; i < small.size(); ++i) {
            const std::string target = (work / "small" / std::to_string(i)).string();
            if (device->CopyFileToLocal(device, small[i].c_str(), target.c_str(), nullptr) != POD_COPY_OK)
                throw std::runtime_error("the copy of " + small[i] + " failed");
        }
    });
    std::printf("%zu small files: library %.2f s, plain loop %.2f s: %.2fx\n", small.size(), oursSmall, plainSmall,
                plainSmall / oursSmall);
    // Every failure above throws rather than returning, so reaching here means success.
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <large emulated device folder> [work folder]\n", argv[0]);
        return 2;
    }
    // Initialises wxWidgets without a GUI loop. The log level below silences everything but fatal
    // messages.
    wxInitializer initializer(argc, argv);
    wxLog::SetLogLevel(wxLOG_FatalError);
    const fs::path largeDevice = fs::absolute(argv[1]);
    // Without a second argument, the work folder goes next to the device folder.
    const fs::path parent = argc > 2 ? fs::absolute(argv[2]) : largeDevice.parent_path();
    std::string pattern = (parent / "usb-benchmark-XXXXXX").string();
    // mkdtemp replaces XXXXXX in place, so pattern becomes the new folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a work folder in %s\n", parent.c_str());
        return 1;
    }
    int result = 1;
    try {
        result = Run(largeDevice, pattern);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    std::error_code ignored;
    // The work folder is removed whether Run succeeded or threw.
    fs::remove_all(pattern, ignored);
    return result;
}
