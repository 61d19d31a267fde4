// Writes the emulated devices the device emulator serves, one folder each
// (lockdown.plist and the AFC root afc/):
//   demo_usb_device <folder>                   every demo device as a subfolder
//   demo_usb_device --variant NAME <folder>    one of them, into <folder>/NAME
//   demo_usb_device --large <folder>           large-iphone/ for the benchmarks
// Each device folder is removed and written afresh; the result is the same
// on every run.

#include "demo_usb_devices.h"
#include "large_usb_device.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--variant NAME | --large] <folder>\nvariants:", program);
    for (const std::string& name : DemoUsbDevices::Names())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string variant;
    bool large = false;
    int index = 1;
    for (; index < argc - 1; ++index) {
        if (std::strcmp(argv[index], "--variant") == 0 && index + 1 < argc - 1)
            variant = argv[++index];
        else if (std::strcmp(argv[index], "--large") == 0)
            large = true;
        else
            return Usage(argv[0]);
    }
    if (index != argc - 1 || (large && !variant.empty()))
        return Usage(argv[0]);
    const std::string folder = argv[argc - 1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    bool ok = true;
    if (large) {
        ok = LargeUsbDevice::Write(folder + "/large-iphone");
    } else if (!variant.empty()) {
        bool known = false;
        for (const std::string& name : DemoUsbDevices::Names())
            known = known || name == variant;
        if (!known)
            return Usage(argv[0]);
        ok = DemoUsbDevices::Write(variant, folder + "/" + variant);
    } else {
        for (const std::string& name : DemoUsbDevices::Names())
            ok = DemoUsbDevices::Write(name, folder + "/" + name) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "demo_usb_device: could not write every file below %s\n", folder.c_str());
    return ok ? 0 : 1;
}
