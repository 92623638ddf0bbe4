#pragma once
// The administration commands that the set-up tools run ("sc config ...",
// "net continue ..."). On this system one program of the layer stands in for
// those tools: it applies the command forms the tools use to the store and
// refuses every other form. Commands are argument vectors from end to end;
// no text is ever handed to a shell.

#include <string>
#include <vector>

namespace crest::iis {

// Starts the administration program (AdminProgramPath()) with `arguments`,
// hidden, without waiting for it; true when it was started.
bool StartAdminCommand(const std::vector<std::string>& arguments, std::string* error = nullptr);

struct AdminOutcome {
    int exit_code = 0;  // 0 done, 1 form refused, 2 the command failed
    std::string message;
};

// What the administration program does with one command vector. The forms:
//   sc config NAME start= auto|demand|disabled
//   net continue NAME
AdminOutcome ApplyAdminCommand(const std::vector<std::string>& arguments);

}  // namespace crest::iis
