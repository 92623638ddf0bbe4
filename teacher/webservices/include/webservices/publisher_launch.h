#pragma once
// The live-course publisher launch: every notice is published by the console
// program `pub` (pub URI TOPIC PAYLOAD, exit code 1 when published), started
// hidden from an argument vector on a short-lived thread of its own, so the
// caller never waits for the broker. A `pub` that does not end within the
// wait limit is ended.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace lectern {

// The MQTT topic of the live classroom.
inline constexpr const char* kLiveCourseTopic = "Tidecast";

// Registry value (DWORD, milliseconds) under the product key's "Mqtt" subkey:
// how long a publication waits for `pub` before ending it.
inline constexpr const char* kPubWaitLimitValue = "PubWaitLimitMs";
inline constexpr std::chrono::milliseconds kDefaultPubWaitLimit{60000};

// The wait limit from the registry store, or the default.
std::chrono::milliseconds LoadPubWaitLimit();

// The heap record a publishing thread owns.
struct PubMsgTask {
    std::string broker;          // first argument of `pub`
    std::string message;         // the notice's JSON text (UTF-8), third argument
    std::string program_folder;  // folder of `pub`; empty: the program's own folder
};

// Starts the publication on a new thread and returns at once; always true.
bool StartPublishThread(std::string broker, std::string message, std::string program_folder);

// The publishing thread's body: runs `pub` and logs the outcome. Returns 0.
int PublishLiveCourseMessage(PubMsgTask task);

// Runs `program` with `arguments` hidden and waits up to `limit` for it. The
// program's exit code; 0 when it did not start; -1 when it had to be ended
// because it outlived the limit. `*pid` gets its process id when it started.
int RunProcessAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit, pid_t* pid = nullptr);

// The command line as the log shows it: "pub BROKER Tidecast "MESSAGE"" with
// the message's own double quotes doubled.
std::string PubCommandLineForLog(const std::string& broker, const std::string& message);

}  // namespace lectern
