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

// What the caller does with the answer.
enum class AnswerUse {
    kParsed,       // read as data: an error page is no answer
    kNotExamined,  // only sent: whatever came back will do
};

// The answer arrives percent-decoded in the ANSI code page; `body` gets it as
// UTF-8. Returns the result code of CHttpService (0: an answer was read),
// except that for a parsed answer an HTTP status other than 2xx is a failure
// (1) with an empty body, however well-formed that body is. Never throws.
int PlatformGet(const std::string& url, const PlatformGetLog& log, std::string& body,
                AnswerUse use = AnswerUse::kParsed);

// PlatformGetLog with "<label> address : " and "<label> return : ".
PlatformGetLog LabelledLog(const std::string& label);

}  // namespace lectern
