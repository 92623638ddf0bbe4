#pragma once
// Camera input: the video capture devices of the machine, the picture sizes
// one of them offers, and one of them opened as an FFmpeg input.
//
// Devices are the V4L2 nodes that can capture video (a camera's metadata
// node is no second camera), named by their card name, in node order, with
// duplicates kept: two cameras of one model share a name and are told apart
// by their ordinal among the devices of that name. While a fake camera table
// is in force (fake_cameras.h) its cameras stand in for the machine's.
//
//   DeviceList devices = ListCaptureDevices();
//   auto sizes = ListCaptureSizes(devices.names[0]);      // {"1280*720", ...}
//   OpenedInput in = OpenCaptureInput(devices.names[0], 0, sizes[0]);
//   if (in.input) av_read_frame(in.input.get(), packet);

#include <string>
#include <string_view>
#include <vector>

#include "platform/media/av_ptr.h"

namespace crest::media {

enum class DeviceListStatus {
    kOk,
    kNoEnumerator,  // the devices could not be looked at
    kNoDevices,     // there is no camera
};

struct DeviceList {
    DeviceListStatus status = DeviceListStatus::kOk;
    std::vector<std::string> names;
    std::string reason;  // why the status is not kOk, for logs
};

DeviceList ListCaptureDevices();

// The picture sizes of the first device named exactly `name` (letter case
// counts), as "W*H": the discrete frame sizes of all its pixel formats, each
// once, in the order first seen. Empty when no device has that name.
std::vector<std::string> ListCaptureSizes(std::string_view name);

enum class OpenError {
    kNone,
    kNoInputFormat,  // FFmpeg has no input for this kind of device
    kNoDevice,       // no device of that name and ordinal
    kBadSize,        // the size is not "W*H"
    kOpenFailed,     // the device refused to open
};

struct OpenedInput {
    AvInputPtr input;  // set on success
    OpenError error = OpenError::kNone;
    std::string reason;  // FFmpeg's or the layer's words, for logs
};

// Opens the device named `name` that is `ordinal`-th (0 first) among the
// devices of that name, at the picture size `size` ("W*H"); the device's own
// frame rate and pixel format apply.
OpenedInput OpenCaptureInput(std::string_view name, int ordinal, std::string_view size);

// "W*H" to width and height; false unless both are whole numbers 1 to 16384.
bool ParseSizeText(std::string_view size, int* width, int* height);

}  // namespace crest::media
