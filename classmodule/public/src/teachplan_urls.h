#pragma once

#include <string>

namespace deskpanel {

// The download address of a teaching-plan entry: the reply's DownloadUrl cut
// before its last '|', the part after its first "params=", the root in front.
// An address without "params=" gives the root alone.
std::string TeachPlanDownloadUrl(const std::string& root, const std::string& download_url);

}  // namespace deskpanel
