#include "shell/processes.h"

#include <glog/logging.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/proc/process_list.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace lectern {
namespace {

namespace win = crest::win;

void HideAndClose(win::Hwnd hwnd, std::string_view title) {
    win::ShowWindow(hwnd, false);
    win::PostMessage(hwnd, win::kWmClose, 0, 0);
    LOG(INFO) << "Close " << title << " Success!";
}

std::string ExecutableOf(pid_t pid) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    return ec ? std::string() : target.string();
}

}  // namespace

void CloseWindowByName(std::string_view title, std::chrono::milliseconds settle) {
    const win::Hwnd first = win::FindWindowByTitle(title);
    if (first != 0) {
        HideAndClose(first, title);
    } else {
        LOG(INFO) << title << "：已关闭（不存在）！";
    }
    std::this_thread::sleep_for(settle);

    win::Hwnd again = 0;
    for (win::Hwnd hwnd : win::FindWindowsByTitle(title)) {
        if (hwnd != first) {
            again = hwnd;
            break;
        }
        again = hwnd;
    }
    if (again != 0) HideAndClose(again, title);
}

int TerminateProcessByName(std::string_view image) {
    return crest::proc::TerminateProcessByName(image) ? 1 : 0;
}

int GetProcessCountByNameA(std::string_view image) {
    return crest::proc::CountProcessesByName(image);
}

std::vector<pid_t> EndOwnProcessesOf(const std::string& executable) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::weakly_canonical(executable, ec);
    if (ec || executable.empty()) return {};
    const std::string ours = path.string();
    const std::string image = path.filename().string();

    const std::vector<crest::proc::ProcessEntry> processes = crest::proc::ListProcesses();
    std::vector<pid_t> matching;
    std::set<pid_t> doomed;
    for (const crest::proc::ProcessEntry& entry : processes) {
        if (entry.pid == ::getpid() || !crest::proc::MatchesImageName(entry, image)) continue;
        if (ExecutableOf(entry.pid) != ours) continue;
        matching.push_back(entry.pid);
        doomed.insert(entry.pid);
    }
    // Their children too: walk the parent links until nothing new joins.
    for (bool grew = !doomed.empty(); grew;) {
        grew = false;
        for (const crest::proc::ProcessEntry& entry : processes) {
            if (doomed.count(entry.parent) != 0 && doomed.insert(entry.pid).second) grew = true;
        }
    }
    for (pid_t pid : doomed) {
        if (pid != ::getpid()) ::kill(pid, SIGKILL);
    }
    return matching;
}

int SweepLeftoverPublishers(const std::string& program_folder, const std::string& image) {
    if (program_folder.empty()) return 0;
    const int publishers = static_cast<int>(
        EndOwnProcessesOf((std::filesystem::path(program_folder) / image).string()).size());
    if (publishers > 0)
        LOG(INFO) << "Ended " << publishers << " leftover " << image << " process(es)";
    return publishers;
}

bool AddProgramToFirewall() {
    LOG(INFO) << "Firewall: no exception is needed for lectern on Linux (it listens on its own "
                 "ports; a host firewall, if any, is configured by the administrator)";
    return false;
}

void EndProgram(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

}  // namespace lectern
