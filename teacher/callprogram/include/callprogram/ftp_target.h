#pragma once
// The two texts the lesson-file bindings derive: the FTP server's address
// split into host, port and target folder, and the lesson's time text.

#include <optional>
#include <string>

namespace lectern {

struct FtpTarget {
    std::string host;
    std::string port;
    std::string folder;  // "/" + each folder piece + "/": /a/b/ for ftp://h:21/a/b
};

// ftp://host:port/folder/.../folder split at '/', empty pieces kept: the
// third piece must be exactly host ':' port, and the pieces from the fourth
// on are the folder. nullopt for fewer than four pieces or a third piece
// that is not two parts.
std::optional<FtpTarget> SplitFtpAddress(const std::string& address);

// "hh:mm~HH:MM" from a start time "hh:mm:ss" and the current "HH:MM"; the
// current time alone when the start time is not three parts.
std::string LessonTimeText(const std::string& start_time, const std::string& now_hhmm);
// The current local time as "HH:MM".
std::string CurrentHourMinute();

}  // namespace lectern
