/*
 * Runs a configured command to restart the computer and judges it by its exit code. True means the
 * restart was asked for, not that it has happened: a command still running after 30 seconds counts
 * too.
 */
#include "patchpull/system_restarter.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "platform/proc/process.h"

namespace patchpull {
namespace {

class CommandRestarter final : public SystemRestarter {
  public:
    explicit CommandRestarter(std::string command) : command_(std::move(command)) {}

    bool Restart(std::string* error) override {
        std::istringstream in(command_);
        std::vector<std::string> argv;
        // Splits at white space only and knows no quotes: shutdown -r now gives the program
        // shutdown with arguments -r and now.
        for (std::string word; in >> word;) argv.push_back(word);
        // A blank command also ends up here; front() below needs at least one word.
        if (argv.empty()) {
            if (error != nullptr) *error = "no restart command";
            return false;
        }
        const std::string program = argv.front();
        argv.erase(argv.begin());
        crest::proc::StartOptions options;
        options.discard_output = true;
        auto child = crest::proc::StartHidden(program, argv, options, error);
        if (!child) return false;
        if (!child->Wait(std::chrono::seconds(30))) return true;  // still going: asked
        if (child->exit_code() != 0) {
            if (error != nullptr)
                *error = program + " answered " + std::to_string(child->exit_code());
            return false;
        }
        return true;
    }

  private:
    std::string command_;
};

}  // namespace

std::unique_ptr<SystemRestarter> MakeSystemRestarter(const std::string& command) {
    return std::make_unique<CommandRestarter>(command);
}

}  // namespace patchpull
