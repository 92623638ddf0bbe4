#pragma once
// The teacher program's command line. Only the first argument after the
// program name counts:
// - "TEXT$URL$MODE", a web start: TEXT's third '/'-piece is the login token,
//   URL ("http://host:port/path") gives the platform address, and a MODE of
//   two '/'-pieces starting with "2" selects group teaching, sub-mode 2;
// - "groupteach:mode1" or "groupteach:mode2" (exactly so): group teaching;
// - anything else: a local start that stores nothing.

#include <string>
#include <string_view>
#include <vector>

namespace lectern {

struct StartArguments {
    enum class Form {
        kNone,        // no argument
        kWebStart,    // three '$'-parts
        kGroupTeach,  // one of the two keywords
        kLocal,       // one part without '$'
        kOther,       // an empty argument, two or four and more '$'-parts
    };
    Form form = Form::kNone;
    std::string token;        // empty unless the web start carried one
    std::string platform_ip;  // both set, or both empty
    std::string platform_port;
    bool group_teach = false;  // the argument selects group teaching
    int group_teach_mode = 0;
};

// Reads `args` (the program name first) without touching anything.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// The first argument as it may be logged: in a web start's first part every
// '/'-piece from the third on (the token) becomes "***".
std::string MaskStartArgument(std::string_view argument);

// ParseCommandLine of start-up: empties g_strWebToken, parses, stores the
// token and the teaching mode in the process globals and the platform address
// as WebServiceIP and WebServicePort, and logs what it found (the token
// masked).
StartArguments ParseCommandLine(const std::vector<std::string>& args);

// Host and port of a platform URL "http://host:port[/...]" (or https); false
// for any other shape or a port that is not 1 to 65535.
bool PlatformAddressFromUrl(std::string_view url, std::string& ip, std::string& port);

// The run command's platform address: when $CRESTHALL_PLATFORM_URL is set
// and well formed, stores its host and port as the command line would and
// returns true. A malformed value is logged and stores nothing.
bool ApplyPlatformUrlFromEnvironment();

}  // namespace lectern
