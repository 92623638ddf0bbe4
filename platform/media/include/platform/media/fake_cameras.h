#pragma once
// Fake cameras for tests: while a table is in force, its cameras are the
// capture devices of capture_devices.h and open as FFmpeg lavfi sources
// (testsrc2 at the chosen size and the camera's rate). A test installs a
// table in its own process, or hands a started program a table file through
// the variable CRESTHALL_FAKE_CAMERAS.
//
// Table file, one camera a line ('#' starts a comment line):
//
//   name | sizes of one pixel format ; sizes of the next ... | options
//   Doc Camera | 640*480 1280*720 ; 640*480 1920*1080 | rate=30 realtime
//   Doc Camera | 640*480 | refuse
//   Short      | 640*480 | rate=25 duration=2 format=yuyv422
//
// Options: rate=N (frames a second, default 30), realtime (paced to the rate
// as a camera is; else as fast as it is read), duration=S (the stream ends
// after S seconds), format=F (the pixel format it delivers; default
// testsrc2's own, yuv420p), refuse (opening fails, as for a camera that
// another program holds).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crest::media {

inline constexpr char kFakeCameraVariable[] = "CRESTHALL_FAKE_CAMERAS";

struct FakeCamera {
    FakeCamera() = default;
    FakeCamera(std::string name_, std::vector<std::vector<std::string>> formats_, int rate_ = 30)
        : name(std::move(name_)), formats(std::move(formats_)), rate(rate_) {}

    std::string name;
    std::vector<std::vector<std::string>> formats;  // sizes ("W*H") per pixel format
    int rate = 30;
    bool realtime = false;
    double duration = 0;  // seconds; 0 never ends
    std::string pixel_format;
    bool refuse = false;
};

// Puts `cameras` in force for this process, over the machine's devices and
// any table the variable names, until RemoveFakeCameras.
void InstallFakeCameras(std::vector<FakeCamera> cameras);
void RemoveFakeCameras();

std::string FormatFakeCameraTable(const std::vector<FakeCamera>& cameras);
// nullopt, with the line and reason in `error`, for a table that breaks the rules.
std::optional<std::vector<FakeCamera>> ParseFakeCameraTable(std::string_view text,
                                                            std::string* error = nullptr);

// The lavfi graph a fake camera is opened as at width x height.
std::string FakeCameraGraph(const FakeCamera& camera, int width, int height);

}  // namespace crest::media
