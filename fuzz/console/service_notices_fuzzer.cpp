// Feeds the messaging service's notices to their readers: a subscription
// message {topic, body} or a live-course payload. The first byte picks the
// channel and the platform version, a NUL splits topic from body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/service_notices.h"

namespace {

constexpr int kVersions[] = {5101, 5200, 5303, 6300};

void Check(const lectern::ServiceNotice& notice) {
    using Action = lectern::ServiceNotice::Action;
    if (notice.action == Action::kRemoteCommand && notice.text.find('|') != std::string::npos) {
        std::abort();  // a command word is one field
    }
    if (notice.action == Action::kTabletKeyConnect &&
        (notice.text.find('"') != std::string::npos || notice.text.find(' ') != std::string::npos ||
         notice.text.find("|MT_MobileConnect|") == std::string::npos)) {
        std::abort();  // a pairing text is cleaned and names its word
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int version = kVersions[data[0] % 4];
    const bool live_course = (data[0] & 0x10) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (live_course) {
        Check(lectern::ReadLiveCourseMessage(rest, version, "R101"));
        Check(lectern::ReadLiveCourseMessage(rest, version, ""));
    } else {
        const auto nul = rest.find('\0');
        lectern::tagMsgFrame frame;
        frame.topic = std::string(rest.substr(0, nul));
        if (nul != std::string_view::npos) frame.body = std::string(rest.substr(nul + 1));
        Check(lectern::ReadSubscribedMessage(frame, version));
    }
    return 0;
}
