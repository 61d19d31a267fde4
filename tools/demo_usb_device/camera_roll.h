#ifndef DEMO_USB_DEVICE_CAMERA_ROLL_H
#define DEMO_USB_DEVICE_CAMERA_ROLL_H
// The camera roll of an emulated device: the pictures and films under
// /DCIM/100APPLE, the device's own thumbnails under
// /PhotoData/Thumbnails/V2/DCIM/100APPLE/<name>/5005.JPG, their rows in
// /PhotoData/Photos.sqlite, and the photos synced from a computer under
// /PhotoData/Sync/100SYNCF.

#include "usb_device_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct CameraShot {
    int number = 1;                // the picture drawn and the name IMG_nnnn
    const char* extension = "JPG"; // JPG and PNG are real pictures; HEIC and MOV only start like their type
    std::int64_t taken = 0;        // seconds since 1970
    bool exifPreview = false;      // a JPEG carrying its preview in its Exif segment
    bool deviceThumbnail = true;   // a 5005.JPG beside the other thumbnails
    bool trashed = false;
    bool hidden = false;
};

class CameraRoll {
public:
    // model and software go into the Exif segment of a picture with a preview.
    static bool Write(const UsbDeviceWriter& device, const std::vector<CameraShot>& shots,
                      const std::string& model, const std::string& software);
    // count real JPEGs IMG_0001.JPG... under /PhotoData/Sync/100SYNCF.
    static bool WriteSynced(const UsbDeviceWriter& device, int count);

    static std::string Name(const CameraShot& shot);
};

#endif
