#pragma once
// A recording's FTP address as the platform delivers it:
// "ftp://" host ":" port remote-path "$" user "$" password, the remote path
// beginning with '/' and ending in the file name.

#include <optional>
#include <string>
#include <string_view>

namespace deskpanel {

struct RecordedAddress {
    std::string host, port, remote, user, password;
    bool operator==(const RecordedAddress&) const = default;
};

// Cut in the platform's order: after "//", the host up to the first ':', the
// port up to the first '/', the remote path up to its first '$', the user up
// to the next '$', the password after it. Nullopt when "//", the ':', the
// '/' or either '$' is missing, or a field is empty.
std::optional<RecordedAddress> ParseRecordedAddress(std::string_view address);

// The local name of the recording: its remote path after the last '/';
// empty when that is empty, "." or "..".
std::string RecordingFileName(std::string_view remote);

}  // namespace deskpanel
