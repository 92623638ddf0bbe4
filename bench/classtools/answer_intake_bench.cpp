// A full class answering: 60 registered student clients of the classroom
// server, the answer window open in mode "1" for those 60, and in each round
// all 60 send one answer at once ("btn_again" between rounds). Beside it,
// the same clients and server feeding a stand-in window titled "AnswerWnd"
// that only counts the texts it gets, in alternating rounds.
//
// Figures (medians of the rounds): answers stored per second and the time
// from the first send until "text_count" reads "（60/60）"; the stand-in's
// time until it got 60 texts; their ratio. A round that ends with fewer than
// 60 stored answers or 60 acknowledgements fails the run.
//
// Run with CRESTHALL_PROGRAM_DIR pointing at the build's program folder (the
// skins) and CRESTHALL_REGISTRY at a store of its own (the bench shortens the
// stop's countdown there); the daily log goes to a temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "kitbag/answer_wnd.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "kitbag/web_client.h"
#include "median.h"
#include "platform/registry/registry.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"
#include "question_students.h"
#include "student_peer/student_peer.h"

namespace kitbag::bench {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using Clock = std::chrono::steady_clock;

constexpr int kStudents = 60;

std::string Address(int i) { return "127.0.1." + std::to_string(i + 1); }
std::string Id(int i) { return "S" + std::to_string(1001 + i); }

QApplication& App() {
    static int argc = 1;
    static char name[] = "kitbag_answer_intake_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

template <class Done>
bool PumpUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) return false;
        Pump();
    }
    return true;
}

struct Classroom {
    crest::comm::StandInOwner owner;
    crest::comm::CommLog log{nullptr};
    std::unique_ptr<crest::comm::CCommunicate> hub;
    std::vector<std::unique_ptr<crest::peers::StudentPeer>> peers;

    bool Start() {
        crest::comm::HubSettings settings;
        settings.server.listen_address = "127.0.0.1";
        settings.server.backlog = 128;
        owner.state.m_nTcpPort = 0;
        hub = std::make_unique<crest::comm::CCommunicate>(owner, log, settings);
        hub->SetStudentHandlers(std::make_unique<test::QuestionStudents>());
        if (!hub->CreateTcpThread()) return false;
        const int port = hub->Server().WaitUntilListening(std::chrono::seconds(5)).value_or(0);
        for (int i = 0; i < kStudents; ++i) {
            auto peer = std::make_unique<crest::peers::StudentPeer>();
            if (!peer->Connect(Address(i), "127.0.0.1", port) || !peer->Register() ||
                !peer->WaitFor("T|PT_GetStudentInfo", std::chrono::seconds(5)))
                return false;
            peers.push_back(std::move(peer));
        }
        return true;
    }
    void SendAll(const std::string& answer) {
        for (int i = 0; i < kStudents; ++i)
            peers[static_cast<std::size_t>(i)]->SendText(Address(i) + "S|PS_QuestionAnswer|1|" +
                                                         Id(i) +
                                                         "|学生|[{\"Index\":1,\"QueType\":0,"
                                                         "\"StuAnswer\":\"" +
                                                         answer + "\"}]");
    }
    // Every client's acknowledgement; false when one is missing.
    bool Acknowledged() {
        for (auto& peer : peers)
            if (!peer->WaitFor("T|PT_QuestionAnswer|Received|1", std::chrono::seconds(10)))
                return false;
        return true;
    }
};

// The stop between rounds counts down in 10 ms steps.
void ShortCountdown() {
    using namespace crest::registry;
    Key key;
    if (Ok(CreateKey(Root::kLocalMachine, kSettingsKey, Access::kWrite, &key)))
        key.SetDword("AnswerCountdownStepMs", 10);
}

void SetUpClass() {
    QuestionContext& context = TheQuestionContext();
    context.Students.Clear();
    for (int i = 0; i < kStudents; ++i) context.Students.Add(Id(i), "学生", Address(i));
    context.QuestionList = {NewQuestion(1)};
    context.AnswerMode = "1";
    context.RosterLoaded = true;
    context.HostThreadId = 0;  // the students' texts are not the figure here
}

int StoredAnswers() {
    int stored = 0;
    for (const auto& student : TheQuestionContext().Students)
        if (!student->Answers.empty()) ++stored;
    return stored;
}

using crest::bench::Median;

void BM_AnswerWindowBesideCountingWindow(benchmark::State& state) {
    App();
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "kitbag_bench_log";
    SetLogFolder(logs.string());
    Classroom room;
    if (!room.Start()) {
        state.SkipWithError("the clients could not register");
        return;
    }
    SetUpClass();
    ShortCountdown();
    ui::Owned<CAnswerWnd> window;
    ui::WindowOptions options;
    options.rect = {0, 0, 1070, 112};
    options.visible = true;
    if (window.Create(0, "AnswerWnd", options) == 0) {
        state.SkipWithError("no answer window (is CRESTHALL_PROGRAM_DIR set?)");
        return;
    }
    int counted = 0;
    win::MessageWindow stand_in(win::WindowSpec::Of("StandIn", "AnswerWnd-idle"),
                                [&counted](win::Message& m) {
                                    if (m.id == crest::WM_TOOL_WND_MSG) ++counted;
                                    return win::DefWindowProc(m);
                                });
    const int rounds = static_cast<int>(state.range(0));
    const std::string full = "（60/60）";
    for (auto _ : state) {
        std::vector<double> ours_ms, stand_in_ms;
        for (int round = 0; round < rounds; ++round) {
            // The answer window's round, from a question asked again.
            if (!ui::testing::Click(window, "btn_stop")) {
                state.SkipWithError("no stop button to click");
                return;
            }
            if (!PumpUntil([&] {
                    return window.FindControl("text_count")->GetText() == "答案收取完毕";
                })) {
                state.SkipWithError("the stop did not end");
                return;
            }
            if (!ui::testing::Click(window, "btn_again")) {
                state.SkipWithError("no again button to click");
                return;
            }
            if (window.FindControl("text_count")->GetText() != "（0/60）") {
                state.SkipWithError("again did not clear the answers");
                return;
            }
            const auto start = Clock::now();
            room.SendAll(std::string(1, static_cast<char>('A' + round % 4)));
            const bool full_count =
                PumpUntil([&] { return window.FindControl("text_count")->GetText() == full; });
            const auto done = Clock::now();
            if (!full_count || StoredAnswers() != kStudents || !room.Acknowledged()) {
                state.SkipWithError("a round lost answers or acknowledgements");
                return;
            }
            ours_ms.push_back(std::chrono::duration<double, std::milli>(done - start).count());

            // The stand-in's round: it carries the title meanwhile.
            win::SetWindowText(window.GetHWND(), "AnswerWnd-busy");
            win::SetWindowText(stand_in.hwnd(), "AnswerWnd");
            counted = 0;
            const auto bare_start = Clock::now();
            room.SendAll("A");
            const bool all = PumpUntil([&] { return counted == kStudents; });
            const auto bare_done = Clock::now();
            win::SetWindowText(stand_in.hwnd(), "AnswerWnd-idle");
            win::SetWindowText(window.GetHWND(), "AnswerWnd");
            if (!all || !room.Acknowledged()) {
                state.SkipWithError("the stand-in lost texts or acknowledgements");
                return;
            }
            stand_in_ms.push_back(
                std::chrono::duration<double, std::milli>(bare_done - bare_start).count());
        }
        const double ours = Median(ours_ms);
        const double bare = Median(stand_in_ms);
        state.SetIterationTime(ours / 1000.0);
        state.counters["answers_per_s"] = kStudents / (ours / 1000.0);
        state.counters["to_full_count_ms"] = ours;
        state.counters["stand_in_ms"] = bare;
        state.counters["stand_in_texts_per_s"] = kStudents / (bare / 1000.0);
        state.counters["time_ratio"] = ours / bare;
    }
    std::filesystem::remove_all(logs);
}

BENCHMARK(BM_AnswerWindowBesideCountingWindow)
    ->Arg(21)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kitbag::bench
