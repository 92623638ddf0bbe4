#pragma once
// One GET of a base service or of the web API through CHttpService, with its
// address and return lines.

#include <string>

namespace lectern {

struct PlatformGetLog {
    std::string address;  // prefix of the line before the request; empty: none
    std::string answer;   // prefix of the line with the answer; empty: none
    // The URL as it goes to the logs (the address line and the operation-log
    // record of a failure) when it must hide more than the masking finds;
    // empty: the URL itself.
    std::string logged_url;
};

// The answer arrives percent-decoded in the ANSI code page; `body` gets it as
// UTF-8. Returns the result code of CHttpService (0: an answer was read).
int PlatformGet(const std::string& url, const PlatformGetLog& log, std::string& body);

// PlatformGetLog with "<label> address : " and "<label> return : ".
PlatformGetLog LabelledLog(const std::string& label);

}  // namespace lectern
