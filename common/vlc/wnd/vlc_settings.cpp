#include <sstream>

#include "common/vlc/vlc_player.h"
#include "platform/registry/registry.h"

namespace crest::vlc {

std::vector<std::string> LoadVlcArguments() {
    using namespace crest::registry;
    std::vector<std::string> arguments;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kMediaSettingsKey, Access::kRead, &key))) return arguments;
    std::string text;
    if (!Ok(key.GetString(kVlcArgumentsValue, &text))) return arguments;
    std::istringstream words(text);
    for (std::string word; words >> word;) arguments.push_back(word);
    return arguments;
}

}  // namespace crest::vlc
