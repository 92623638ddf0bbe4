#include "clip.h"

#include "common/vlc/vlc_player.h"
#include "harness/run_command.h"
#include "platform/registry/registry.h"

namespace vlctest {

std::string MakeClip(const std::string& folder, const std::string& name, int seconds,
                     std::string* error) {
    const std::string path = folder + "/" + name;
    const std::string duration = std::to_string(seconds);
    const auto result =
        crest::harness::RunCommand({"ffmpeg",
                                    "-nostdin",
                                    "-y",
                                    "-loglevel",
                                    "error",
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "testsrc2=size=320x240:rate=25:duration=" + duration,
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "sine=frequency=440:duration=" + duration,
                                    "-c:v",
                                    "mpeg4",
                                    "-q:v",
                                    "5",
                                    "-c:a",
                                    "aac",
                                    "-shortest",
                                    path},
                                   std::chrono::seconds(60));
    if (result.exit_code != 0) {
        if (error != nullptr) *error = result.output;
        return {};
    }
    return path;
}

bool SetVlcArguments(const std::string& arguments) {
    using namespace crest::registry;
    Key key;
    return Ok(CreateKey(Root::kLocalMachine, crest::vlc::kMediaSettingsKey, Access::kWrite,
                        &key)) &&
           Ok(key.SetString(crest::vlc::kVlcArgumentsValue, arguments));
}

}  // namespace vlctest
