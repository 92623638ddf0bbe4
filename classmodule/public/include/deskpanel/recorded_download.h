#pragma once
// The recorded centre's material paths: "ftp://" + host + ":" + port +
// remote path + "$" + user + "$" + password.

#include <string>

#include "common/log/mask.h"

namespace deskpanel {

struct RecordedCenterLocation {
    std::string host;
    std::string port;
    std::string remote_path;  // begins with "/"
    std::string user;
    std::string password;
    bool operator==(const RecordedCenterLocation&) const = default;
};

// Split at the first "//", the first ':' after it, the first '/' after that
// and the first two '$'. No second '$' gives an empty user; no '$' at all
// also an empty remote path.
RecordedCenterLocation SplitRecordedCenterPath(const std::string& path);

// The path as logs show it: what follows the second '$' (the password) masked.
using crest::log::MaskRecordedCenterPath;

}  // namespace deskpanel
