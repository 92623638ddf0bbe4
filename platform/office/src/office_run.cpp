#include "platform/office/office_run.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "office_launch.h"
#include "office_pipe.h"
#include "platform/office/package_repair.h"
#include "platform/proc/process.h"
#include "platform/registry/registry.h"
#include "warm_lease.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;

// LibreOffice asks to be started again after it made a new profile.
constexpr int kRestartExitCode = 81;
constexpr std::chrono::milliseconds kCancelPoll{100};

// The runs going now; EndRunningConversions raises the epoch, and each run
// that began under an older one ends itself.
struct Runs {
    std::mutex mutex;  // guards count
    std::condition_variable changed;
    int count = 0;
    std::atomic<unsigned> epoch{0};
};

Runs& TheRuns() {
    static Runs runs;
    return runs;
}

class RunCount {
  public:
    RunCount() {
        std::lock_guard lock(TheRuns().mutex);
        ++TheRuns().count;
    }
    ~RunCount() {
        {
            std::lock_guard lock(TheRuns().mutex);
            --TheRuns().count;
        }
        TheRuns().changed.notify_all();
    }
    RunCount(const RunCount&) = delete;
    RunCount& operator=(const RunCount&) = delete;
};

bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The staged name of a source: "d" and 16 hexadecimal digits of a hash of
// its absolute path, and its extension when that is short and plain (it
// helps LibreOffice pick the filter). Files written beside the result (the
// pictures of a page) are named after it, so two sources converted into one
// folder do not share picture names.
std::string StagedName(const std::string& absolute) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : absolute) hash = (hash ^ c) * 1099511628211ull;
    static const char* const kHex = "0123456789abcdef";
    std::string name = "d";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 15];
    std::string extension = fs::path(absolute).extension().string();
    bool plain = extension.size() >= 2 && extension.size() <= 6;
    for (std::size_t i = 1; plain && i < extension.size(); ++i) {
        plain = std::isalnum(static_cast<unsigned char>(extension[i])) != 0;
    }
    if (plain) {
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        name += extension;
    }
    return name;
}

// The source under its staged name: a hard link where the file system
// allows one, else a copy.
bool StageSource(const std::string& absolute, const fs::path& staged) {
    std::error_code ec;
    fs::create_hard_link(absolute, staged, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(absolute, staged, ec);
    return !ec;
}

enum class WaitEnd { kExited, kTimedOut, kCancelled };

// Waits for the child in short slices, so a cancel or an end of all runs is
// seen at once; a child that is cut off is ended (EndCutOff).
WaitEnd WaitForChild(crest::proc::Child& child, std::chrono::steady_clock::time_point deadline,
                     const std::atomic<bool>* cancel, unsigned epoch) {
    for (;;) {
        if ((cancel != nullptr && cancel->load()) || TheRuns().epoch.load() != epoch) {
            EndOfficeProgram(child);
            return WaitEnd::kCancelled;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) {
            EndOfficeProgram(child);
            return WaitEnd::kTimedOut;
        }
        if (child.Wait(std::min(left, kCancelPoll))) return WaitEnd::kExited;
    }
}

}  // namespace

std::string FindSoffice() {
    namespace reg = crest::registry;
    reg::Key key;
    std::string configured;
    if (reg::Ok(
            reg::OpenKey(reg::Root::kLocalMachine, kOfficeSettingsKey, reg::Access::kRead, &key))) {
        key.GetString(kSofficePathValue, &configured);
    }
    if (!configured.empty()) return IsExecutableFile(configured) ? configured : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/soffice";
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool HasPresentationModule(const std::string& soffice) {
    if (soffice.empty()) return false;
    const fs::path folder = ProgramFolderOf(soffice);
    std::error_code ec;
    return !folder.empty() && fs::exists(folder / "libsdlo.so", ec);
}

bool MoveFileAcross(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

bool RunConversion(const OfficeRun& job, const TakeOutput& take, std::string* why) {
    // The epoch is read before the run is counted, so an end of all runs
    // in between still reaches this one.
    const unsigned epoch = TheRuns().epoch.load();
    const RunCount counted;
    std::string reason;
    const auto fail = [&](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return false;
    };
    if (job.soffice.empty()) return fail("未找到LibreOffice");
    const RunFolder run;
    if (run.path().empty()) return fail("无法创建临时目录");
    const fs::path profile = fs::path(run.path()) / "profile";
    const fs::path out = fs::path(run.path()) / "out";
    const fs::path tmp = fs::path(run.path()) / "tmp";
    const fs::path stage = fs::path(run.path()) / "in";
    std::error_code ec;
    fs::create_directories(profile / "user", ec);
    fs::create_directories(out, ec);
    fs::create_directories(tmp, ec);
    fs::create_directories(stage, ec);
    if (!WriteProfileSettings(profile)) return fail("无法写入LibreOffice配置");
    const std::string absolute = fs::absolute(job.source, ec).string();
    if (!fs::is_regular_file(absolute, ec)) return fail("无法读取源文件");
    const std::string staged_name = StagedName(absolute);
    const fs::path staged_source = stage / staged_name;
    if (job.repairPackage) {
        std::string repair_error;
        if (!RepairPackage(absolute, staged_source, nullptr, &repair_error))
            return fail("无法修复源文件：" + repair_error);
    } else if (!StageSource(absolute, staged_source)) {
        return fail("无法读取源文件");
    }
    // The warm office converts it when it waits for a conversion: the run
    // hands it over through the office's pipe and waits for the result, and
    // LibreOffice's start and the profile's are saved.
    WarmLease warm = ClaimWarmOffice(job.soffice);
    const std::vector<std::string> arguments = {
        "-env:UserInstallation=" + (warm ? warm.profile_url() : FileUrl(profile.string())),
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nolockcheck",
        "--nodefault",
        "--convert-to",
        job.convertTo,
        "--outdir",
        out.string(),
        FileUrl(staged_source.string()),
    };
    crest::proc::StartOptions options;
    options.discard_output = true;
    options.working_folder = run.path();
    options.environment = ChildEnvironment(tmp.string());
    const std::string program = OfficeProgram(job.soffice);
    const auto deadline = std::chrono::steady_clock::now() + job.timeLimit;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        auto child = crest::proc::StartHidden(program, arguments, options, &error);
        if (!child) return fail("无法启动LibreOffice：" + error);
        switch (WaitForChild(*child, deadline, job.cancel, epoch)) {
            case WaitEnd::kTimedOut:
                warm.CutOff();
                return fail("转换超时");
            case WaitEnd::kCancelled:
                warm.CutOff();
                return fail("转换已取消");
            case WaitEnd::kExited:
                break;
        }
        if (child->exit_code() == kRestartExitCode) continue;
        if (child->exit_code() != 0)
            return fail("LibreOffice退出码" + std::to_string(child->exit_code()));
        break;
    }
    if (job.servedWarm != nullptr) *job.servedWarm = static_cast<bool>(warm);
    warm.Release();
    const fs::path written = out / (fs::path(staged_name).stem().string() + job.outputExtension);
    if (!fs::is_regular_file(written, ec)) return fail("LibreOffice未生成文件");
    if (!take) return true;
    return take(written, out, &reason) || fail(reason);
}

int EndRunningConversions() {
    Runs& runs = TheRuns();
    std::unique_lock lock(runs.mutex);
    const int running = runs.count;
    if (running == 0) return 0;
    ++runs.epoch;
    runs.changed.wait_for(lock, std::chrono::seconds(1), [&] { return runs.count == 0; });
    return running;
}

int RunningConversions() {
    std::lock_guard lock(TheRuns().mutex);
    return TheRuns().count;
}

}  // namespace crest::office
