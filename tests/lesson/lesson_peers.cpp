// lesson_peers: the peers of a lesson for the demo run, on loopback: the
// platform peer (its demo class), the FTP server as the classroom's share
// (GBK names, as the school's server), the broker as the platform's
// messaging service, and the class's students at their desks, who come in
// once the teacher program's classroom server listens, sign in when the roll
// is called and answer the teacher's questions after a short while (a few
// then ask a question with a picture). The demo teacher has logged in at the
// platform from this machine (as the school's portal would), so the teacher
// program's login component finds that login and the program starts logged
// in.
//
//   lesson_peers --adapters FILE --share FOLDER [--students N]
//
// Writes the machine's network adapters to FILE (for $CRESTHALL_ADAPTERS)
// and the program's platform address, classroom port and teacher's FTP
// folder (FOLDER: the lesson folders and the students' uploads) to the
// registry store of this user ($CRESTHALL_REGISTRY), prints "platform URL"
// and "ready", and runs until it is stopped (SIGTERM or SIGINT).
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/lectern_app.h"
#include "comm/screen_cast_binding.h"
#include "demo_answers.h"
#include "demo_class.h"
#include "harness/harness.h"
#include "lesson_services.h"
#include "platform/net/adapters.h"
#include "platform/proc/signals.h"
#include "platform/registry/registry.h"
#include "shell/registry_config.h"
#include "student_class.h"

namespace {

using namespace std::chrono_literals;

// The password digest the login component sends for "123456" (its MD5 text reversed).
constexpr const char* kDemoDigest = "e388f02f750e65ebba95ab9493cda01e";

int Usage() {
    std::fprintf(stderr, "usage: lesson_peers --adapters FILE --share FOLDER [--students N]\n");
    return 2;
}

// The download folder of the teacher's newest lesson under the FTP folder
// ("<share>/Teacher/<stamp>/DownLoad", the stamp a time), where a student's
// upload lands; empty before the program made one.
std::string NewestDownloadFolder(const std::string& share) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> stamps;
    for (fs::directory_iterator it(fs::path(share) / "Teacher", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (fs::is_directory(it->path() / "DownLoad", ec)) stamps.push_back(it->path().string());
    }
    if (stamps.empty()) return {};
    return *std::max_element(stamps.begin(), stamps.end()) + "/DownLoad";
}

int Fail(const std::string& what, const crest::harness::ServerFixture& server) {
    std::fprintf(stderr, "lesson_peers: %s did not start: %s\n", what.c_str(),
                 server.error().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    std::string adapters_file;
    std::string share_folder;
    int students = 6;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--adapters") {
            adapters_file = argv[i + 1];
        } else if (arg == "--share") {
            share_folder = argv[i + 1];
        } else if (arg == "--students") {
            students = std::atoi(argv[i + 1]);
        } else {
            return Usage();
        }
    }
    if (adapters_file.empty() || share_folder.empty() || students < 0 || students > 200)
        return Usage();
    std::error_code made;
    std::filesystem::create_directories(share_folder, made);
    if (made) {
        std::fprintf(stderr, "lesson_peers: cannot make %s: %s\n", share_folder.c_str(),
                     made.message().c_str());
        return 1;
    }

    crest::net::Adapter wired;
    wired.name = "eth0";
    wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    wired.addresses = {{"127.0.0.1", "255.0.0.0"}, {"10.0.0.7", "255.255.255.0"}};
    if (!crest::net::WriteAdapterTable(adapters_file, {wired})) {
        std::fprintf(stderr, "lesson_peers: cannot write %s\n", adapters_file.c_str());
        return 1;
    }

    crest::harness::PlatformPeerFixture::Options options;
    options.class_size = students;
    crest::harness::PlatformPeerFixture platform(options);
    crest::harness::FtpFixture ftp(lesson::ClassroomShareOptions());
    crest::harness::MosquittoFixture broker;
    // The end is awaited with sigwait: no thread may take these signals.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    if (!platform.Start()) return Fail("the platform peer", platform);
    if (!ftp.Start()) return Fail("the FTP server", ftp);
    if (!broker.Start()) return Fail("the broker", broker);

    const crest::harness::PeerAnswer share = lesson::PlatformAnswer(
        "/Orbhall/WebApi/Server.ashx", "method=GetFtpServerInfo",
        R"({"error":"0","data":[{"Url":")" + ftp.Url() + R"(","UserName":")" + ftp.user() +
            R"(","UserPwd":")" + ftp.password() + R"("}]})");
    // The demo teacher's login at the platform from this machine's address.
    const std::string mac = crest::net::MacText(wired.mac, '-', true);
    if (!platform.SetAnswer(share)) {
        std::fprintf(stderr, "lesson_peers: the platform peer took no answer: %s\n",
                     platform.error().c_str());
        return 1;
    }
    // The program's notices go to the broker, its live-course channel.
    std::string error;
    if (!lesson::UseBrokerAsMessagingService(platform, broker, error)) {
        std::fprintf(stderr, "lesson_peers: %s\n", error.c_str());
        return 1;
    }
    const auto login = crest::harness::RunCommand(
        {"curl", "-sf", "--globoff", "--noproxy", "*",
         platform.Url("/UserMgr/Login/Api/Login.ashx?method=Login&params=teacher01|" +
                      std::string(kDemoDigest) + "|D00|%201|127.0.0.1|" + mac + "|Linux")},
        10s);
    if (login.exit_code != 0 || login.output.find("\"status\":0") == std::string::npos) {
        std::fprintf(stderr, "lesson_peers: the demo login at the platform failed: %s\n",
                     login.output.c_str());
        return 1;
    }

    const int port = crest::harness::FreeLoopbackPort();
    lectern::WriteRegString(lectern::kWebServiceKey, "WebServiceIP", "127.0.0.1");
    lectern::WriteRegString(lectern::kWebServiceKey, "WebServicePort",
                            std::to_string(platform.port()));
    lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomPortValue,
                            std::to_string(port));
    lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomListenValue, "127.0.0.1");
    lectern::WriteRegString(lectern::kLecternKey, "FtpPath", share_folder);
    // The screen-cast receiver on a port of this demo's own (another demo,
    // or a test, may hold the fixed one).
    namespace reg = crest::registry;
    reg::Key cast_key;
    if (!reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, crest::comm::kScreenCastSettingsKey,
                                reg::Access::kAll, &cast_key, nullptr)) ||
        !reg::Ok(cast_key.SetDword(
            "ScreenCastPort", static_cast<std::uint32_t>(crest::harness::FreeLoopbackPort())))) {
        std::fprintf(stderr, "lesson_peers: cannot write the screen-cast port\n");
        return 1;
    }

    std::printf("platform %s\nftp %s\nbroker %s\nready\n", platform.BaseUrl().c_str(),
                ftp.Url().c_str(), broker.Uri().c_str());
    std::fflush(stdout);

    lesson::StudentClass desks(lesson::DemoClass(students));
    lesson::DemoAnswerOptions answering;
    answering.download_folder = [share_folder] { return NewestDownloadFolder(share_folder); };
    lesson::DemoAnswers answers(answering);
    desks.SetAnswerer([&answers](const lesson::Student& student, const std::string& start) {
        return answers.RepliesTo(student, start);
    });
    // The students come in once the classroom server listens.
    std::atomic<bool> ending_now{false};
    std::thread arrival([&] {
        if (crest::harness::WaitUntil(
                [&] { return ending_now || crest::harness::PortAccepts(port); }, 24h, 100ms) &&
            !ending_now)
            desks.Start(port, 60s);
    });
    int signal = 0;
    sigwait(&ending, &signal);
    ending_now = true;
    arrival.join();
    desks.Stop();
    return 0;
}
