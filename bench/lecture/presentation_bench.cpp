// The presentation viewer on a 30-slide deck: from OpenPresentation to the
// first slide shown, with the deck's PDF not yet converted (each run
// touches the deck, so the cache holds no PDF for it), without and with the
// warm office that the lecture screen starts as it opens (ready before the
// deck is opened), and converted, beside
// a plain "soffice --headless --convert-to pdf" of the same deck; and
// NextSlide to the next slide shown, beside Poppler drawing one page at
// 1920 x 1080.
#include <benchmark/benchmark.h>
#include <poppler-qt6.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "lecture/class_wnd_logic.h"
#include "lecture/ppt_wnd.h"
#include "lecture_testing.h"
#include "platform/office/office_run.h"
#include "platform/office/presentation_engine.h"
#include "platform/office/warm_office.h"
#include "platform/ui/window_owner.h"
#include "platform/win/message_loop.h"
#include "shell/startup_globals.h"
#include "test_decks.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace fs = std::filesystem;

// The application is made on the first call and then shared. Both variables are set before it is
// constructed, because Qt picks its platform plugin there, and the last argument 0 keeps a value
// already set in the environment. `argc` and `argv` are static because QApplication keeps
// references to them for its whole life.
QApplication& App() {
    static int argc = 1;
    static char name[] = "lecture_presentation_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The name is fixed, so what is written here outlasts the process and is found by the next run.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / "lecture-presentation-bench";
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// One colour per slide, in slide order: slide n has the colour at index n - 1.
const std::vector<QColor>& Colours() {
    static const std::vector<QColor> colours = officetest::SlideColours(30);
    return colours;
}

// Made once per process. A failure is kept as an empty string and printed once, so callers test
// `empty()` before they use the path.
const std::string& Deck() {
    static const std::string deck = [] {
        std::string error;
        std::string d =
            officetest::MakeDeck(Folder().string(), "thirty", Colours(), "pptx", &error);
        if (d.empty()) std::fprintf(stderr, "no deck: %s\n", error.c_str());
        return d;
    }();
    return deck;
}

// Runs the event loop until `done` holds or 120 seconds have passed. It does not tell which of the
// two ended it, so a caller that must know tests its condition again. The 5 ms bounds one batch of
// events, after which `done` is asked again.
void Pump(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A lecture screen with its presentation viewer.
struct Screen {
    Screen() {
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console.Console().platform.m_folders.PC = Folder().string();
        ui::WindowOptions options;
        options.rect = {0, 0, 1920, 1080};
        options.visible = true;
        parent.Create(0, "课堂讲解", options);
        logic = std::make_unique<ClassWndLogic>(console, rec.services, view);
        logic->InitWindow();
        lecture = std::make_unique<testing::ParentedLecture>(*logic, parent.GetHWND());
    }
    std::unique_ptr<ui::Owned<CPPTWnd>> Viewer() {
        auto ppt = std::make_unique<ui::Owned<CPPTWnd>>(*lecture, MakeEngineSlideShow());
        ppt->CreateIn(parent.GetHWND());
        return ppt;
    }
    // `slide` counts from 1 to 30. The slide number alone is not enough: the picture on show must
    // have that slide's colour too, so a wait on this ends with the drawing and not with the
    // change of number.
    bool Shows(CPPTWnd& ppt, int slide) {
        return ppt.Logic().CurrentSlide() == slide &&
               officetest::ShowsColour(ppt.Show().ShownPicture(), Colours()[slide - 1]);
    }

    // The order of the members matters: `log` comes first because the four after it or their
    // makers take it, and `logic` and `lecture` come last so that they are destroyed before the
    // console, services, view and parent they were built on.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    testing::LectureConsole console{log};
    testing::RecordingServices rec{log};
    testing::FakeClassWndView view{log};
    testing::LectureParent parent;
    std::unique_ptr<ClassWndLogic> logic;
    std::unique_ptr<testing::ParentedLecture> lecture;
};

enum class Opening { kFirstOpen, kFirstOpenWarm, kConverted };

// The warm office waiting for a conversion, as the lecture screen starts it.
bool WarmOfficeReady() {
    crest::office::StartWarmOffice();
    QElapsedTimer clock;
    clock.start();
    while (!crest::office::WarmOfficeNow().ready && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked afresh, so a wait that ran out of time gives false.
    return crest::office::WarmOfficeNow().ready;
}

// One screen serves the whole run, but each turn gets a new viewer. Only opening the deck and
// waiting for slide 1 are timed; preparing and closing the viewer happen with the clock stopped.
void OpenToFirstSlide(benchmark::State& state, Opening kind) {
    const bool converted = kind == Opening::kConverted;
    App();
    if (Deck().empty()) {
        state.SkipWithError("LibreOffice made no deck");
        return;
    }
    Screen screen;
    for (auto _ : state) {
        state.PauseTiming();
        if (!converted) fs::last_write_time(Deck(), fs::file_time_type::clock::now());
        if (kind == Opening::kFirstOpenWarm && !WarmOfficeReady()) {
            state.SkipWithError("the warm office did not get ready");
            // A range-for over `state` does not end by itself after SkipWithError.
            break;
        }
        auto ppt = screen.Viewer();
        if (converted) {
            ppt->Logic().OpenPresentation(Deck());  // the PDF is made once
            ppt->Logic().ClosePresentation();
        }
        state.ResumeTiming();
        ppt->Logic().OpenPresentation(Deck());
        Pump([&] { return ppt->IsEmbedded() && screen.Shows(*ppt, 1); });
        state.PauseTiming();
        // Tested again because Pump also returns when its time is up.
        if (!screen.Shows(*ppt, 1)) state.SkipWithError("the first slide was not shown");
        ppt->Close();
        // The clock must run again here, since the next turn begins by pausing it and the library
        // stops it after the last one.
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(OpenToFirstSlide, first_open, Opening::kFirstOpen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(OpenToFirstSlide, first_open_warm, Opening::kFirstOpenWarm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(OpenToFirstSlide, converted, Opening::kConverted)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Times whole processes, shell and office start included. The PDF it leaves in `out` is the one
// BM_PopplerDrawPage reads.
void BM_PlainSofficeToPdf(benchmark::State& state) {
    App();
    const std::string soffice = crest::office::FindSoffice();
    if (Deck().empty() || soffice.empty()) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    const fs::path profile = Folder() / "profile";
    const fs::path out = Folder() / "out";
    // A profile of its own keeps this soffice from handing the job to an office already running on
    // another profile.
    const std::string command = "'" + soffice + "' -env:UserInstallation=file://" +
                                profile.string() + " --headless --convert-to pdf --outdir '" +
                                out.string() + "' '" + Deck() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {  // the profile is made once, outside the timing
        state.SkipWithError("soffice failed");
        return;
    }
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("soffice failed");
}
BENCHMARK(BM_PlainSofficeToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NextSlide(benchmark::State& state) {
    App();
    if (Deck().empty()) {
        state.SkipWithError("LibreOffice made no deck");
        return;
    }
    Screen screen;
    auto ppt = screen.Viewer();
    ppt->Logic().OpenPresentation(Deck());
    Pump([&] { return ppt->IsEmbedded() && screen.Shows(*ppt, 1); });
    int slide = 1;
    for (auto _ : state) {
        if (slide == 30) {
            state.PauseTiming();
            ppt->Logic().GotoSlide(1);
            Pump([&] { return screen.Shows(*ppt, 1); });
            // The slides after the first are drawn ahead again.
            QElapsedTimer settle;
            settle.start();
            // The condition is only a clock, so this is a pause of 300 ms in which events are
            // still handled.
            Pump([&] { return settle.elapsed() > 300; });
            slide = 1;
            state.ResumeTiming();
        }
        if (slide > 1) {
            // As in a lesson: the teacher looks at a slide before the next.
            state.PauseTiming();
            QElapsedTimer look;
            look.start();
            Pump([&] { return look.elapsed() > 50; });
            state.ResumeTiming();
        }
        ppt->NextSlide();
        // Raised before the wait, because the lambda reads `slide` by reference and must look for
        // the new slide.
        ++slide;
        Pump([&] { return screen.Shows(*ppt, slide); });
    }
    ppt->Close();
}
// Each turn moves on by one, so 28 turns go from slide 1 to slide 29, inside the deck of 30.
BENCHMARK(BM_NextSlide)->Unit(benchmark::kMicrosecond)->Iterations(28);

void BM_PopplerDrawPage(benchmark::State& state) {
    App();
    // Named after the deck, "thirty". A PDF left by an earlier run serves as well.
    const fs::path pdf = Folder() / "out" / "thirty.pdf";
    if (!fs::exists(pdf)) {
        state.SkipWithError("run BM_PlainSofficeToPdf first");
        return;
    }
    std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromStdString(pdf.string()));
    if (!document) {
        state.SkipWithError("Poppler could not read the PDF");
        return;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    int page = 0;
    for (auto _ : state) {
        // Goes round the document: with 30 pages the indexes run 0 to 29, then 0 again. Loading
        // the page is part of the timing.
        std::unique_ptr<Poppler::Page> p = document->page(page++ % document->numPages());
        const QSizeF points = p->pageSizeF();
        // A point is 1/72 inch, so this resolution makes the page exactly 1920 pixels wide. A page
        // of 720 x 405 points gives 72 * 1920 / 720 = 192 dpi and a height of 405 / 72 * 192 =
        // 1080 pixels.
        const double dpi = 72.0 * 1920 / points.width();
        QImage image = p->renderToImage(dpi, dpi, 0, 0, 1920, 1080);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PopplerDrawPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lectern
