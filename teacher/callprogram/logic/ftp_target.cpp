#include "callprogram/ftp_target.h"

#include <cstdio>
#include <vector>

#include "base/local_time.h"
#include "base/text_helpers.h"

namespace lectern {

std::optional<FtpTarget> SplitFtpAddress(const std::string& address) {
    const std::vector<std::string> pieces = SplitString(address, '/');
    if (pieces.size() < 4) return std::nullopt;
    const std::vector<std::string> host_port = SplitString(pieces[2], ':');
    if (host_port.size() != 2) return std::nullopt;
    FtpTarget target{host_port[0], host_port[1], "/"};
    for (std::size_t i = 3; i < pieces.size(); ++i) target.folder += pieces[i] + "/";
    return target;
}

std::string LessonTimeText(const std::string& start_time, const std::string& now_hhmm) {
    const std::vector<std::string> parts = SplitString(start_time, ':');
    if (parts.size() != 3) return now_hhmm;
    return parts[0] + ":" + parts[1] + "~" + now_hhmm;
}

std::string CurrentHourMinute() {
    const LocalTime now = CurrentLocalTime();
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", now.hour, now.minute);
    return text;
}

}  // namespace lectern
