#pragma once
// Runs the patchpull program as the tests need it: its own data and runtime
// folders, a fake adapter table, settings in the registry store.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/temp_dir.h"

namespace patchpull_test {

// The adapter the fake table offers: 192.168.1.20/255.255.255.0, MAC 00:1a:2b:3c:4d:5e.
inline constexpr const char* kAgentAddress = "192.168.1.20";
inline constexpr const char* kAgentMac = "001a2b3c4d5e";

// Writes the WebService values (WebServiceIP; AutoUpdateFileVersion, or
// deletes it when `version` is null).
void SetWebService(const std::string& server, const char* version);
// Replaces the agent's settings with these (DWORDs for numbers, texts else).
void SetAgentSettings(const std::map<std::string, unsigned>& numbers,
                      const std::map<std::string, std::string>& texts);

class AgentProcess {
  public:
    AgentProcess();
    ~AgentProcess();

    // `extra_env` entries replace those of Env() with the same name.
    bool Start(const std::vector<std::string>& extra_env = {});
    // Waits for the program to end; its exit code, or -1 when it still runs.
    int WaitExit(std::chrono::milliseconds timeout);
    int Stop() { return process_.Stop(std::chrono::seconds(2)); }
    bool Running() { return process_.Running(); }

    std::string DataFolder() const;  // where MyLog and tmp lie
    std::string TmpFolder() const { return DataFolder() + "/tmp"; }
    // Everything logged so far.
    std::string LogText() const;
    std::string Output() const;  // stdout and stderr
    // Waits until the log holds `fragment`.
    bool WaitForLog(const std::string& fragment,
                    std::chrono::milliseconds timeout = std::chrono::seconds(120)) const;
    const std::string& dir() const { return dir_.path(); }
    std::vector<std::string> Env() const;

  private:
    crest::harness::TempDir dir_;
    crest::harness::ChildProcess process_;
};

// Writes an executable shell script.
bool WriteScript(const std::string& path, const std::string& body);

}  // namespace patchpull_test
