#include "shell/crash_dumps.h"

#include <glog/logging.h>

#include <mutex>

#include "platform/proc/crash_handler.h"

namespace lectern {
namespace {

std::mutex g_dump_mutex;  // guards g_dump_folder
std::string g_dump_folder;

crest::proc::CrashDumpOptions OptionsFor(const std::string& log_dir) {
    crest::proc::CrashDumpOptions options;
    options.folder = log_dir;
    options.prefix = "CreateMiniDump";
    options.extension = ".dmp";
    return options;
}

}  // namespace

bool InstallCrashDumps(const std::string& log_dir) {
    std::lock_guard lock(g_dump_mutex);
    if (!crest::proc::InstallCrashHandler(OptionsFor(log_dir))) {
        LOG(ERROR) << "Crash dumps could not be set up in: " << log_dir;
        return false;
    }
    g_dump_folder = log_dir;
    LOG(INFO) << "Crash dumps go to: " << log_dir;
    return true;
}

bool RenewCrashDumpsAfterLibraries() {
    std::lock_guard lock(g_dump_mutex);
    if (g_dump_folder.empty()) {
        LOG(ERROR) << "Crash handler not renewed: it was never installed";
        return false;
    }
    if (!crest::proc::InstallCrashHandler(OptionsFor(g_dump_folder))) {
        LOG(ERROR) << "Crash handler could not be renewed after the libraries loaded";
        return false;
    }
    LOG(INFO) << "Crash handler installed again after the libraries loaded, in front of any "
                 "handler they set (Linux has no exception-filter function to patch)";
    return true;
}

std::string CrashDumpFile(const std::string& log_dir, const std::tm& local_time) {
    return crest::proc::CrashDumpPath(OptionsFor(log_dir), local_time);
}

}  // namespace lectern
