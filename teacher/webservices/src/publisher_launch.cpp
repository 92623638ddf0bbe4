/*
 * Publishes a live course message by running an external program on a background thread.
 * StartPublishThread hands the broker, message and folder to PublishLiveCourseMessage, which finds
 * the program, runs it within a time limit from the registry and logs the outcome. Callers learn
 * the outcome only from the log, since nobody joins the thread.
 */
#include "webservices/publisher_launch.h"

#include <cstdint>
#include <memory>
#include <thread>

#include "base/file_paths.h"
#include "big_data_log.h"
#include "platform/proc/process.h"
#include "platform/registry/registry.h"
#include "platform/thread/named_thread.h"

namespace lectern {
namespace {

// The product key's "Mqtt" subkey, where the publisher's settings live.
constexpr const char* kMqttSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Mqtt";

constexpr const char* kPubProgram = "pub";

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

}  // namespace

// Read anew for each message, so a changed setting applies from the next publish on. A missing
// key, an unreadable value or 0 gives the default; other values are milliseconds.
std::chrono::milliseconds LoadPubWaitLimit() {
    using namespace crest::registry;
    Key key;
    if (!Ok(OpenKey(Root::kLocalMachine, kMqttSettingsKey, Access::kRead, &key))) {
        return kDefaultPubWaitLimit;
    }
    std::uint32_t value = 0;
    if (!Ok(key.GetDword(kPubWaitLimitValue, &value)) || value == 0) return kDefaultPubWaitLimit;
    return std::chrono::milliseconds(value);
}

// Serves the log only: the program gets its arguments as a separate list, without this quoting.
// Inner quotes are doubled, so {"a":1} appears as "{""a"":1}".
std::string PubCommandLineForLog(const std::string& broker, const std::string& message) {
    std::string quoted = "\"";
    for (char c : message) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    quoted += '"';
    return std::string(kPubProgram) + " " + broker + " " + kLiveCourseTopic + " " + quoted;
}

// Returns 0 when the program could not be started, -1 when it overran the limit and was ended, and
// otherwise its exit code. A 0 can thus also be the program's own code. `pid` is optional and
// stays untouched if the start fails.
int RunProcessAndWait(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds limit, pid_t* pid) {
    crest::proc::StartOptions options;
    options.discard_output = true;
    std::string error;
    std::unique_ptr<crest::proc::Child> child =
        crest::proc::StartHidden(program, arguments, options, &error);
    if (!child) {
        BIGDATA_LOG(ERROR, "cannot start " + program + ": " + error);
        return 0;
    }
    if (pid != nullptr) *pid = child->pid();
    if (!child->Wait(limit)) {
        BIGDATA_LOG(ERROR, program + " did not end within " + std::to_string(limit.count()) +
                               " ms and is ended");
        child->Terminate();
        return -1;
    }
    return child->exit_code();
}

int PublishLiveCourseMessage(PubMsgTask task) {
    const std::string folder = task.program_folder.empty() ? GetExeDir() : task.program_folder;
    const std::string program = JoinFolder(folder, kPubProgram);
    const std::string command_line = PubCommandLineForLog(task.broker, task.message);
    BIGDATA_LOG(INFO, "PUB MSG START! " + command_line);
    const int code = RunProcessAndWait(program, {task.broker, kLiveCourseTopic, task.message},
                                       LoadPubWaitLimit());
    // The program reports success with exit code 1, not the usual 0. This keeps a failed start (0)
    // and a timeout (-1) on the failure side.
    if (code == 1) {
        BIGDATA_LOG(INFO, "PUB MSG SUCCESS!  " + command_line);
    } else {
        BIGDATA_LOG(INFO, "PUB MSG FAILED!  " + command_line);
    }
    return 0;
}

bool StartPublishThread(std::string broker, std::string message, std::string program_folder) {
    PubMsgTask task{std::move(broker), std::move(message), std::move(program_folder)};
    try {
        // The thread is detached and may outlive the caller, so it owns its strings through the
        // moved task instead of referring to the caller's.
        crest::thread::StartNamed("course-publish", PublishLiveCourseMessage, std::move(task))
            .detach();
    } catch (const std::exception& e) {
        BIGDATA_LOG(ERROR, std::string("PUB MSG: cannot start the publishing thread: ") + e.what());
    }
    return true;
}

}  // namespace lectern
