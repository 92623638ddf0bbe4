#pragma once
// Short clips made by ffmpeg from its lavfi test sources, and the libvlc
// instance arguments the tests give the player through its setting.

#include <string>

namespace vlctest {

// Writes an MP4 of `seconds` of testsrc2 (320 x 240, 25 frames a second)
// with a sine tone into `folder`; the path, or empty when ffmpeg failed
// (the reason in *error).
std::string MakeClip(const std::string& folder, const std::string& name, int seconds,
                     std::string* error);

// Writes the "VlcArguments" setting; false when the store refused.
bool SetVlcArguments(const std::string& arguments);

}  // namespace vlctest
