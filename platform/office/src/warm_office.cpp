#include "platform/office/warm_office.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "office_launch.h"
#include "office_pipe.h"
#include "platform/office/office_run.h"
#include "warm_lease.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// LibreOffice asks to be started again after it made a new profile.
constexpr int kRestartExitCode = 81;
// An office that ends this many times in a row before it listens is not
// started again.
constexpr int kFailuresBeforeGivingUp = 3;
// How long an office may take to listen on its pipe.
constexpr auto kStartLimit = 60s;
constexpr auto kPoll = 100ms;
// An office that listens is ready once it has used no processor time for
// this many polls in a row: until then it is still making its empty
// presentation, and a conversion handed to it would wait for that.
constexpr int kIdlePollsToBeReady = 3;
// ... or at the latest after this long.
constexpr auto kSettleLimit = 20s;
// How long an office that served a conversion may take to end itself before
// it is ended.
constexpr auto kEndAfterUse = 10s;

// The processor time `pid` has used so far, in clock ticks; -1 when it is gone.
long long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) return -1;
    // "pid (name) state ..." and the name may hold blanks: count from the ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

class WarmOffice {
  public:
    static WarmOffice& Get() {
        // Ends with the program (std::exit and the return from main run it).
        static WarmOffice office;
        return office;
    }
    ~WarmOffice() { End(); }

    void Start(const std::string& soffice) {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) return;
        stopping_ = false;
        thread_ = std::thread([this, soffice] { Run(soffice); });
    }

    void End() {
        std::thread ending;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
            ending = std::move(thread_);
        }
        changed_.notify_all();
        ending.join();
    }

    WarmLease Claim(const std::string& soffice) {
        std::lock_guard lock(mutex_);
        if (!ready_ || busy_ || program_ != OfficeProgram(soffice)) return {};
        busy_ = true;
        return WarmLease(profile_url_);
    }

    void Release(bool cut_off) {
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            ready_ = false;  // it ends itself once the conversion is done
            released_ = std::chrono::steady_clock::now();
            if (cut_off) end_office_ = true;
        }
        changed_.notify_all();
    }

    WarmOfficeState Now() {
        std::lock_guard lock(mutex_);
        return {thread_.joinable(), ready_, pid_, folder_};
    }

  private:
    // The thread: an office at a time, started again after each one ends,
    // until End.
    void Run(std::string soffice) {
        if (soffice.empty()) soffice = FindSoffice();
        if (soffice.empty() || !HasPresentationModule(soffice)) {
            spdlog::info("office: no LibreOffice with its presentation module, so no warm office");
            return;
        }
        const RunFolder folder;
        const fs::path profile = fs::path(folder.path()) / "profile";
        const fs::path tmp = fs::path(folder.path()) / "tmp";
        std::error_code ec;
        fs::create_directories(tmp, ec);
        if (folder.path().empty() || !WriteProfileSettings(profile) || ec) {
            spdlog::error("office: no run folder for the warm office");
            return;
        }
        {
            std::lock_guard lock(mutex_);
            program_ = OfficeProgram(soffice);
            profile_url_ = FileUrl(profile.string());
            folder_ = folder.path();
        }
        crest::proc::StartOptions options;
        options.discard_output = true;
        options.working_folder = folder.path();
        options.environment = ChildEnvironment(tmp.string());
        // An empty presentation keeps it running and its presentation module loaded.
        const std::vector<std::string> arguments = {"-env:UserInstallation=" + profile_url_,
                                                    "--headless",
                                                    "--invisible",
                                                    "--nologo",
                                                    "--norestore",
                                                    "--nolockcheck",
                                                    "--impress"};
        int failures = 0;
        while (!Stopping() && failures < kFailuresBeforeGivingUp) {
            std::string error;
            auto office = crest::proc::StartHidden(program_, arguments, options, &error);
            if (!office) {
                spdlog::error("office: the warm office could not be started: {}", error);
                break;
            }
            const bool listened = Serve(*office);
            if (office->Running()) EndOfficeProgram(*office);
            {
                // A conversion handed to it may still be waiting for its result.
                std::unique_lock lock(mutex_);
                ready_ = false;
                pid_ = 0;
                changed_.wait(lock, [&] { return !busy_ || stopping_; });
                end_office_ = false;
                released_.reset();
            }
            if (office->exit_code() == kRestartExitCode) continue;
            failures = listened ? 0 : failures + 1;
        }
        if (failures >= kFailuresBeforeGivingUp)
            spdlog::error(
                "office: the warm office ended {} times before it was ready; it is not "
                "started again",
                failures);
        std::lock_guard lock(mutex_);
        folder_.clear();
    }

    // Waits while the office runs: it is ready once it listens on its pipe,
    // and serves until it ends itself (after a conversion), is cut off or
    // End is called. Whether it listened.
    bool Serve(crest::proc::Child& office) {
        const auto started = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point listened_at;
        bool listening = false;
        bool settled = false;
        long long ticks = -1;
        int idle_polls = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (stopping_ || end_office_) return listening;
                if (released_ && std::chrono::steady_clock::now() - *released_ > kEndAfterUse)
                    return listening;
            }
            if (office.Wait(kPoll)) return listening;
            if (!listening && !OfficePipesOf(office.pid()).empty()) {
                listening = true;
                listened_at = std::chrono::steady_clock::now();
            }
            if (listening && !settled) {
                const long long now_ticks = CpuTicks(office.pid());
                idle_polls = now_ticks == ticks ? idle_polls + 1 : 0;
                ticks = now_ticks;
                settled = idle_polls >= kIdlePollsToBeReady ||
                          std::chrono::steady_clock::now() - listened_at > kSettleLimit;
                if (settled) {
                    std::lock_guard lock(mutex_);
                    ready_ = !busy_;
                    pid_ = office.pid();
                    spdlog::info("office: the warm office (pid {}) is ready", office.pid());
                }
            }
            if (!listening && std::chrono::steady_clock::now() - started > kStartLimit) {
                spdlog::error(
                    "office: the warm office did not listen within {} s",
                    std::chrono::duration_cast<std::chrono::seconds>(kStartLimit).count());
                return false;
            }
        }
    }

    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    std::mutex mutex_;  // guards the fields below
    std::condition_variable changed_;
    std::thread thread_;
    bool stopping_ = false;
    bool ready_ = false;       // an office listens and no conversion holds it
    bool busy_ = false;        // a conversion holds it
    bool end_office_ = false;  // the conversion was cut off: end the office
    // When the conversion that held the office let it go.
    std::optional<std::chrono::steady_clock::time_point> released_;
    pid_t pid_ = 0;
    std::string program_;
    std::string profile_url_;
    std::string folder_;
};

}  // namespace

void StartWarmOffice(const std::string& soffice) { WarmOffice::Get().Start(soffice); }

void EndWarmOffice() { WarmOffice::Get().End(); }

WarmOfficeState WarmOfficeNow() { return WarmOffice::Get().Now(); }

WarmLease ClaimWarmOffice(const std::string& soffice) { return WarmOffice::Get().Claim(soffice); }

void WarmLease::CutOff() {
    if (profile_url_.empty()) return;
    profile_url_.clear();
    WarmOffice::Get().Release(true);
}

void WarmLease::Release() {
    if (profile_url_.empty()) return;
    profile_url_.clear();
    WarmOffice::Get().Release(false);
}

}  // namespace crest::office
