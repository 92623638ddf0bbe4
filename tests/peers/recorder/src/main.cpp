// recorder: appends one line to $CRESTHALL_RECORDER_FILE (default
// "recorded.txt" in the working folder): the base name of argv[0] and every
// argument after it, separated by tabs, with '\\', tab and line breaks
// escaped. Then sleeps $CRESTHALL_RECORDER_SLEEP_MS milliseconds and exits
// with $CRESTHALL_RECORDER_EXIT (default 0).

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/proc/signals.h"
#include "recorder/record_line.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    const char* file = std::getenv("CRESTHALL_RECORDER_FILE");
    std::string program = argc > 0 ? argv[0] : "";
    program = program.substr(program.find_last_of('/') + 1);
    std::vector<std::string> fields = {program};
    for (int i = 1; i < argc; ++i) fields.emplace_back(argv[i]);
    crest::recorder::AppendRecord(file != nullptr && *file != '\0' ? file : "recorded.txt", fields);
    const int sleep_ms = EnvNumber("CRESTHALL_RECORDER_SLEEP_MS", 0);
    if (sleep_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
    return EnvNumber("CRESTHALL_RECORDER_EXIT", 0);
}
