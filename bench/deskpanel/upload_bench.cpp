// Sixty lesson files of 1 MiB each to a loopback FTP server: through the
// upload slots (fifty threads; the files that find no free slot are handed
// in again as slots free up) and, for comparison, one `curl -T` after the
// other over the same files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "deskpanel/ftp_settings.h"
#include "deskpanel/module_logger.h"
#include "deskpanel/public.h"
#include "deskpanel/upload_slots.h"
#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using deskpanel::FileItem;

// More files than the fifty upload threads, so that a first hand-in can leave ten without a slot.
// Past 100 files, more than fifty could be left over, and the wait for that many free slots would
// not end.
constexpr int kFiles = 60;
constexpr std::size_t kFileBytes = 1 << 20;

// Built once for both benchmarks. ok turns true only at the end of the constructor, so a server
// that fails to start leaves it false with no materials, and each benchmark checks it before its
// loop.
struct Setup {
    crest::harness::FtpFixture ftp{[] {
        crest::harness::FtpFixture::Options options;
        options.passive_ports = 80;
        return options;
    }()};
    crest::harness::TempDir files{"dpbench"};
    std::vector<FileItem> materials;
    std::string netrc;
    bool ok = false;

    Setup() {
        if (!ftp.Start()) return;
        // The target dir is there, as the installer leaves it on the school's server.
        fs::create_directories(ftp.root() + "/bench");
        std::string block(kFileBytes, '\0');
        // 31 is odd, so the bytes run through all 256 values before repeating: 0, 31, 62 and so
        // on, with 248 at i = 8 and 23 at i = 9.
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "material" + std::to_string(i) + ".bin";
            const std::string path = files.File(name);
            std::ofstream(path, std::ios::binary) << block;
            // The index in the name keeps each path unique, which the upload benchmark relies on
            // when it matches report records to items by path.
            materials.push_back({std::to_string(i), "0", name, path, path});
        }
        netrc = files.File("netrc");
        std::ofstream(netrc) << "machine 127.0.0.1 login " << ftp.user() << " password "
                             << ftp.password() << "\n";
        // Replaces the mode with owner read and write only, as the file holds the server's
        // password.
        fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
        // Changes the encoding on a copy of the current settings, so the other settings keep their
        // values.
        crest::net::FtpSettings settings = deskpanel::ModuleFtpSettings();
        settings.path_encoding = "UTF-8";
        deskpanel::SetModuleFtpSettings(settings);
        if (const char* log = std::getenv("DESKPANEL_BENCH_LOG")) {
            deskpanel::SetLogFolder(log);
            deskpanel::InitLogger();
        }
        ok = true;
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// Reads the thread count of the whole process, not just the upload threads. "Threads:" is 8
// characters long, and stoi skips the tab after it, so "Threads:", a tab and "57" give 57. Without
// such a line the result is 0, which leaves a running maximum unchanged.
int ProcessThreads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return 0;
}

void BM_UploadSlots(benchmark::State& state) {
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("FTP server did not start");
        return;
    }
    // Nobody answers the teacher-status removal of the batch reset.
    const std::string web =
        "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()) + "/";
    const std::string port = std::to_string(s.ftp.port());
    int peak_process_threads = 0;
    int peak_upload_threads = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Report and peak start afresh in each run, so the count of sent files below covers this
        // run alone.
        deskpanel::ClearUploadReport();
        deskpanel::ResetPeakUploadThreads();
        deskpanel::g_bResetLessonFolder.store(1);
        std::vector<FileItem> pending = s.materials;
        while (!pending.empty()) {
            deskpanel::Public::UpLoadFile(web, s.ftp.host(), s.ftp.user(), s.ftp.password(), port,
                                          "T001", "一班", pending, "/bench/");
            ++rounds;
            std::vector<FileItem> skipped;
            // Only files refused for want of a slot are handed in again. Any other failure is not
            // retried and shows up as a short count after the loop.
            for (const deskpanel::UploadRecord& r : deskpanel::UploadReport()) {
                if (r.outcome != deskpanel::UploadOutcome::kNoFreeSlot) continue;
                for (const FileItem& item : pending) {
                    if (item.Path == r.local_path) skipped.push_back(item);
                }
            }
            pending = skipped;
            // Hand the rest in once enough slots are free again.
            while (!pending.empty() &&
                   deskpanel::FreeUploadSlots() < static_cast<int>(pending.size())) {
                peak_process_threads = std::max(peak_process_threads, ProcessThreads());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // Uploads still run after the last hand-in, so the outcomes are counted only once every
        // slot is idle.
        while (!deskpanel::UploadSlotsIdle()) {
            peak_process_threads = std::max(peak_process_threads, ProcessThreads());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        peak_upload_threads = std::max(peak_upload_threads, deskpanel::PeakUploadThreads());
        int sent = 0;
        for (const auto& r : deskpanel::UploadReport()) {
            if (r.outcome == deskpanel::UploadOutcome::kUploaded) ++sent;
        }
        // A run with missing files would report too high a throughput, so it ends the benchmark.
        // The break is needed because SkipWithError does not leave a range-for loop.
        if (sent != kFiles) {
            const std::string why = std::to_string(sent) + " of " + std::to_string(kFiles) +
                                    " files were uploaded (set DESKPANEL_BENCH_LOG to a folder "
                                    "for the module's log)";
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["peak_upload_threads"] = peak_upload_threads;
    state.counters["peak_process_threads"] = peak_process_threads;
    // An average over the runs: 10 hand-ins in 5 runs give 2.
    state.counters["hand_ins_per_run"] =
        static_cast<double>(rounds) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
// Real time, because the work happens on other threads and the CPU time of this one would miss it.
BENCHMARK(BM_UploadSlots)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlSequential(benchmark::State& state) {
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("FTP server did not start");
        return;
    }
    const std::string base = "ftp://127.0.0.1:" + std::to_string(s.ftp.port()) + "/curl/";
    for (auto _ : state) {
        for (const FileItem& item : s.materials) {
            // The URL ends in a slash, so curl adds the local file name to it. Its host must match
            // the machine entry in the netrc file for the login to be found.
            const auto run =
                crest::harness::RunCommand({"curl", "-s", "-S", "--ftp-create-dirs", "--netrc-file",
                                            s.netrc, "-T", item.Path, base});
            if (run.exit_code != 0) {
                state.SkipWithError(("curl failed: " + run.output).c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
BENCHMARK(BM_CurlSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
