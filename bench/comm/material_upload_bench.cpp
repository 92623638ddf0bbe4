// One 100 MB lesson material to a loopback FTP server (names in GBK): by the
// live course's material upload thread (copy into the run's Temp folder,
// upload, registration at the platform peer, notice), and by `curl -T` of
// the same file to the same server, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "comm/communicate.h"
#include "comm/material_upload.h"
#include "comm/stand_in_owner.h"
#include "harness/ftp_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace crest;

constexpr std::size_t kFileBytes = 100u << 20;

// Servers, file and upload hub used by both benchmarks. The hub is built from owner and log, so it
// is declared after them and destroyed before them.
struct Setup {
    harness::FtpFixture ftp{[] {
        harness::FtpFixture::Options options;
        options.encoding = "gbk";
        return options;
    }()};
    harness::PlatformPeerFixture platform;
    harness::TempDir files{"upload-bench"};
    std::string material;
    std::string netrc;
    comm::StandInOwner owner;
    comm::CommLog log{nullptr};
    std::unique_ptr<comm::CCommunicate> hub;
    bool ok = false;

    // Any early return leaves ok false, which the benchmarks turn into a skip with an error.
    Setup() {
        if (!ftp.Start() || !platform.Start()) return;
        material = files.File("lecture.bin");
        {
            // The inner scope closes the stream, so the file is fully written before anything
            // uploads it.
            std::ofstream out(material, std::ios::binary);
            std::string block(1 << 20, '\0');
            for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
            // The size must stay a multiple of the 1 MiB block, or the file would overshoot
            // kFileBytes and the size check would fail; here 100 blocks make 104,857,600 bytes.
            for (std::size_t done = 0; done < kFileBytes; done += block.size()) out << block;
        }
        fs::create_directories(files.File("Temp"));
        netrc = files.File("netrc");
        // The temporary stream closes at the end of this statement, so the login is on disk before
        // the permissions are narrowed. Through this file curl gets the login without it showing
        // in its arguments.
        std::ofstream(netrc) << "machine 127.0.0.1 login " << ftp.user() << " password "
                             << ftp.password() << "\n";
        fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
        comm::MaterialUploadContext& context = owner.upload_context;
        context.live_course = true;
        context.course_key = "LIVE1";
        context.room_id = "R101";
        context.web_base = platform.BaseUrl() + "/";
        // The URL's path and the room folder reappear in the path that BM_MaterialUploadThread
        // checks on the server's disk, so change them together.
        context.ftp = {"ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/Orbhall/RecordRes",
                       ftp.user(), ftp.password(), "/CRFTP/R101"};
        context.temp_folder = files.File("Temp");
        owner.state.m_vecMaterials.push_back({"1", "0", "lecture.bin", material, material});
        hub = std::make_unique<comm::CCommunicate>(owner, log, comm::HubSettings{});
        ok = true;
    }
};

// Built on first use and kept until exit, so both benchmarks send the same file to the same
// server.
Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_MaterialUploadThread(benchmark::State& state) {
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the FTP server or the platform peer did not start");
        return;
    }
    const std::string uploaded =
        s.ftp.root() + "/Orbhall/RecordRes/CRFTP/R101/课堂资料/LIVE1/lecture.bin";
    for (auto _ : state) {
        {
            // Each pass starts with an empty list of uploaded files, cleared under the mutex that
            // guards it.
            std::lock_guard lock(s.owner.state.materials_mutex);
            s.owner.state.m_vecUploadedFiles.clear();
        }
        // Without this, the file from the pass before could satisfy the size check below.
        fs::remove(uploaded);
        comm::MaterialUploadThread(*s.hub);
        std::error_code error;
        // On an error file_size returns the largest value instead of throwing, so a missing file
        // fails the comparison too.
        if (fs::file_size(uploaded, error) != kFileBytes) {
            state.SkipWithError("the material did not arrive whole");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
// Wall time, because much of the work is waiting on the server, which this thread's CPU time would
// leave out.
BENCHMARK(BM_MaterialUploadThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlUpload(benchmark::State& state) {
    Setup& s = Shared();
    if (!s.ok) {
        state.SkipWithError("the FTP server or the platform peer did not start");
        return;
    }
    // The closing slash makes curl add the local file name, giving /curl/lecture.bin.
    const std::string target = "ftp://127.0.0.1:" + std::to_string(s.ftp.port()) + "/curl/";
    for (auto _ : state) {
        // Starting the curl process is part of the measured time.
        const auto run = harness::RunCommand({"curl", "-s", "-S", "--ftp-create-dirs",
                                              "--netrc-file", s.netrc, "-T", s.material, target},
                                             std::chrono::minutes(5));
        if (run.exit_code != 0) {
            state.SkipWithError(("curl failed: " + run.output).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_CurlUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
