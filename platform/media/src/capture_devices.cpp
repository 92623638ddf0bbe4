/*
 * Lists, measures and opens cameras by name, whether they are V4L2 nodes or entries of a fake
 * table. Each public call that needs devices takes a new snapshot through Look and searches it
 * with Find; nothing is cached, so a camera can vanish between listing and opening. Both kinds end
 * in the same FFmpeg open and differ only in input format, URL and options. Failures come back as
 * a status or error with a reason in words.
 */
#include "platform/media/capture_devices.h"

#include <algorithm>
#include <charconv>
#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include "fake_table.h"
#include "v4l2_devices.h"

namespace crest::media {
namespace {

constexpr char kDeviceFolder[] = "/dev";
// Upper bound for either side of a size, inclusive.
constexpr int kMaxSide = 16384;

// A device as this layer sees it: its name, and how it is listed and opened.
struct Device {
    std::string name;
    std::string node;                  // a V4L2 node; empty for a fake camera
    const FakeCamera* fake = nullptr;  // into the table copy it came with
};

struct Devices {
    DeviceListStatus status = DeviceListStatus::kOk;
    std::string reason;
    // Returning or moving a Devices keeps the pointers good, since a moved vector hands over its
    // elements in place. A copy's devices would still point into the source's table.
    detail::FakeTable table;  // keeps the fake cameras the devices point into
    std::vector<Device> devices;
};

Devices Look() {
    Devices out;
    out.table = detail::ActiveFakeTable();
    // A broken table is reported instead of falling back to the machine's cameras, so a test with
    // a bad file does not open real hardware.
    if (out.table.kind == detail::FakeTable::kBroken) {
        out.status = DeviceListStatus::kNoEnumerator;
        out.reason = out.table.reason;
        return out;
    }
    if (out.table.kind == detail::FakeTable::kTable) {
        // A table without cameras still hides the real ones and ends as kNoDevices below.
        for (const FakeCamera& c : out.table.cameras) out.devices.push_back({c.name, {}, &c});
    } else {
        std::vector<detail::V4l2Node> nodes;
        if (!detail::ListV4l2CaptureNodes(kDeviceFolder, &nodes, &out.reason)) {
            out.status = DeviceListStatus::kNoEnumerator;
            return out;
        }
        for (auto& n : nodes)
            out.devices.push_back({std::move(n.card), std::move(n.path), nullptr});
    }
    if (out.devices.empty()) {
        out.status = DeviceListStatus::kNoDevices;
        out.reason = "no video capture device";
    }
    return out;
}

// The `ordinal`-th device named exactly `name`, or nullptr.
const Device* Find(const Devices& all, std::string_view name, int ordinal) {
    // The ordinal is counted down only at devices whose name matches. For A, B, A and ordinal 1,
    // the first A lowers it to 0, B leaves it alone, and the second A is returned.
    for (const Device& d : all.devices)
        if (d.name == name && ordinal-- == 0) return &d;
    return nullptr;
}

std::string FfmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void RegisterDevices() {
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

OpenedInput Failure(OpenError error, std::string reason) {
    OpenedInput r;
    r.error = error;
    r.reason = std::move(reason);
    return r;
}

OpenedInput Open(const char* format_name, const std::string& url, AVDictionary** options) {
    const AVInputFormat* format = av_find_input_format(format_name);
    if (format == nullptr)
        return Failure(OpenError::kNoInputFormat,
                       std::string("FFmpeg has no input ") + format_name);
    AVFormatContext* input = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to release. On success the
    // result takes ownership of it.
    const int r = avformat_open_input(&input, url.c_str(), format, options);
    if (r < 0) return Failure(OpenError::kOpenFailed, url + ": " + FfmpegError(r));
    OpenedInput opened;
    opened.input.reset(input);
    return opened;
}

}  // namespace

bool ParseSizeText(std::string_view size, int* width, int* height) {
    const auto star = size.find('*');
    if (star == std::string_view::npos) return false;
    auto side = [](std::string_view text, int* out) {
        // The whole text must be consumed, so "480x" or an empty side fails; "640*480" gives 640
        // and 480. `out` may have been written even when the check fails, so callers use the
        // values only after true.
        const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() && *out >= 1 &&
               *out <= kMaxSide;
    };
    return side(size.substr(0, star), width) && side(size.substr(star + 1), height);
}

DeviceList ListCaptureDevices() {
    Devices all = Look();
    DeviceList list;
    list.status = all.status;
    list.reason = std::move(all.reason);
    for (Device& d : all.devices) list.names.push_back(std::move(d.name));
    return list;
}

std::vector<std::string> ListCaptureSizes(std::string_view name) {
    const Devices all = Look();
    // Of several cameras with one name, only the first is asked for its sizes.
    const Device* device = Find(all, name, 0);
    if (device == nullptr) return {};
    const auto formats =
        device->fake ? device->fake->formats : detail::V4l2FrameSizes(device->node);
    std::vector<std::string> sizes;
    // Merges the formats' lists, keeping the first appearance of each size: 640*480 1280*720 and
    // 640*480 1920*1080 give 640*480, 1280*720, 1920*1080.
    for (const auto& format : formats)
        for (const std::string& size : format)
            if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    return sizes;
}

OpenedInput OpenCaptureInput(std::string_view name, int ordinal, std::string_view size) {
    int width = 0, height = 0;
    if (!ParseSizeText(size, &width, &height))
        return Failure(OpenError::kBadSize, "\"" + std::string(size) + "\" is no size W*H");
    const Devices all = Look();
    // Find expects an ordinal from 0 up, so a negative one is turned away here and reported as no
    // such camera.
    const Device* device = ordinal >= 0 ? Find(all, name, ordinal) : nullptr;
    if (device == nullptr) {
        return Failure(OpenError::kNoDevice, "no camera \"" + std::string(name) + "\" number " +
                                                 std::to_string(ordinal) +
                                                 (all.reason.empty() ? "" : ": " + all.reason));
    }
    RegisterDevices();
    if (device->fake) {
        if (device->fake->refuse) {
            // A missing lavfi is reported ahead of the refusal, so a refusing camera gives the
            // same error as other fake ones when FFmpeg lacks that input.
            if (av_find_input_format("lavfi") == nullptr)
                return Failure(OpenError::kNoInputFormat, "FFmpeg has no input lavfi");
            return Failure(OpenError::kOpenFailed,
                           device->name + ": " + FfmpegError(AVERROR(EBUSY)));
        }
        return Open("lavfi", FakeCameraGraph(*device->fake, width, height), nullptr);
    }
    AVDictionary* options = nullptr;
    // FFmpeg writes sizes with an "x", so the parsed numbers are put together anew: "640*480"
    // becomes "640x480".
    av_dict_set(&options, "video_size",
                (std::to_string(width) + "x" + std::to_string(height)).c_str(), 0);
    OpenedInput opened = Open("v4l2", device->node, &options);
    // Opening takes out the options it used and leaves the rest in the dictionary, which stays
    // ours to free on success and failure alike.
    av_dict_free(&options);
    return opened;
}

}  // namespace crest::media
