/*
 * Sets up and drives one patchpull process for the tests. The constructor lays out a temporary
 * folder with data and runtime folders and an adapter table; Env points the program at them, and
 * Start launches it with its output sent to files there. Tests then watch from outside, through
 * the exit code, the log files and the captured output. Registry values come from the free
 * functions and must be written before Start if the program is to find them as it starts.
 */
#include "agent_process.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness/files.h"
#include "harness/wait_until.h"
#include "patchpull/agent_settings.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"

namespace patchpull_test {
namespace fs = std::filesystem;
namespace reg = crest::registry;

void SetWebService(const std::string& server, const char* version) {
    reg::Key key;
    reg::CreateKey(reg::Root::kLocalMachine, patchpull::kWebServiceKey, reg::Access::kAll, &key);
    key.SetString("WebServiceIP", server);
    if (version != nullptr) {
        key.SetString("AutoUpdateFileVersion", version);
    } else {
        key.DeleteValue("AutoUpdateFileVersion");
    }
}

void SetAgentSettings(const std::map<std::string, unsigned>& numbers,
                      const std::map<std::string, std::string>& texts) {
    // Clears the settings of an earlier call, so names not passed here fall back to their
    // defaults.
    reg::DeleteTree(reg::Root::kLocalMachine, patchpull::kSettingsKey);
    reg::Key key;
    reg::CreateKey(reg::Root::kLocalMachine, patchpull::kSettingsKey, reg::Access::kAll, &key);
    for (const auto& [name, value] : numbers) key.SetDword(name, value);
    for (const auto& [name, value] : texts) key.SetString(name, value);
}

AgentProcess::AgentProcess() : dir_("patchpull") {
    fs::create_directories(dir_.File("data"));
    fs::create_directories(dir_.File("run"));
    // Replaces whatever the umask gave: XDG_RUNTIME_DIR has to be accessible to its owner alone.
    fs::permissions(dir_.File("run"), fs::perms::owner_all, fs::perm_options::replace);
    crest::net::Adapter loopish;
    loopish.name = "eth9";
    loopish.mac = {0x02, 0, 0, 0, 0, 1};
    loopish.addresses = {{"169.254.3.4", "255.255.0.0"}};
    crest::net::Adapter lan;
    lan.name = "eth0";
    lan.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    lan.addresses = {{kAgentAddress, "255.255.255.0"}};
    // The link-local adapter comes first, so the agent has to pass over it to reach kAgentAddress.
    crest::net::WriteAdapterTable(dir_.File("adapters.txt"), {loopish, lan});
}

// The body runs before the members are destroyed, so the program is stopped while dir_ still
// exists.
AgentProcess::~AgentProcess() { process_.Stop(std::chrono::seconds(2)); }

std::vector<std::string> AgentProcess::Env() const {
    return {"XDG_DATA_HOME=" + dir_.File("data"), "XDG_RUNTIME_DIR=" + dir_.File("run"),
            "CRESTHALL_ADAPTERS=" + dir_.File("adapters.txt")};
}

bool AgentProcess::Start(const std::vector<std::string>& extra_env) {
    const char* program_dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    const std::string program = std::string(program_dir ? program_dir : ".") + "/patchpull";
    std::vector<std::string> env = Env();
    for (const std::string& extra : extra_env) {
        // The '=' is part of the prefix, so a longer variable name does not match. Entries must
        // have the form NAME=value: without '=', npos + 1 wraps to 0 and the empty prefix matches
        // every entry.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        env.push_back(extra);
    }
    return process_.Start({program}, dir_.File("stdout.txt"), dir_.File("stderr.txt"), env);
}

int AgentProcess::WaitExit(std::chrono::milliseconds timeout) {
    if (!crest::harness::WaitUntil([&] { return !process_.Running(); }, timeout)) return -1;
    return process_.exit_code();
}

std::string AgentProcess::DataFolder() const { return dir_.File("data") + "/cresthall"; }

std::string AgentProcess::LogText() const {
    std::string text;
    std::error_code ec;
    // Given an error code, a MyLog folder not yet created yields no entries instead of an
    // exception, so the text is empty.
    for (const auto& entry : fs::directory_iterator(DataFolder() + "/MyLog", ec))
        text += crest::harness::ReadFile(entry.path().string());
    return text;
}

std::string AgentProcess::Output() const {
    return crest::harness::ReadFile(dir_.File("stdout.txt")) +
           crest::harness::ReadFile(dir_.File("stderr.txt"));
}

bool AgentProcess::WaitForLog(const std::string& fragment,
                              std::chrono::milliseconds timeout) const {
    // The whole log is read again every 20 ms, so a fragment written before the call counts as
    // well.
    return crest::harness::WaitUntil([&] { return LogText().find(fragment) != std::string::npos; },
                                     timeout, std::chrono::milliseconds(20));
}

bool WriteScript(const std::string& path, const std::string& body) {
    if (!crest::harness::WriteFile(path, "#!/bin/sh\n" + body)) return false;
    return ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace patchpull_test
