#pragma once
// The package's FTP address as the server's orders give it:
// scheme "//" host ":" port "/" path. The port must be there.

#include <optional>
#include <string>
#include <string_view>

namespace patchpull {

struct FtpLocation {
    std::string host;
    int port = 0;
    std::string path;  // after the '/' that ends the port, from the login folder
};

// Drops everything up to and including the first "//"; the host is the text
// before the next ':', the port the decimal number before the next '/', the
// path the rest. nullopt when any piece is missing or the port is no number
// in 1..65535.
std::optional<FtpLocation> SplitFtpUrl(std::string_view url);

}  // namespace patchpull
