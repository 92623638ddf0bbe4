// The image viewer: from OpenPicture of a 6000 x 4000 JPEG to the picture
// drawn on a 1920 x 1080 screen, beside a plain QImage decode of the same
// file scaled to the size the viewer shows it at. Two files take turns so
// that no picture read before is drawn again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "lecture/class_wnd_logic.h"
#include "lecture/image_wnd.h"
#include "lecture_testing.h"
#include "platform/ui/window_owner.h"
#include "shell/startup_globals.h"
#include "viewer_testing.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "lecture_image_open_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / "lecture-image-bench";
        fs::create_directories(f);
        for (int i = 0; i < 2; ++i) {
            const fs::path file = f / ("big" + std::to_string(i) + ".jpg");
            if (fs::exists(file)) continue;
            QImage image(6000, 4000, QImage::Format_RGB32);
            QPainter p(&image);
            p.fillRect(image.rect(), QLinearGradient(0, 0, 6000, 4000));
            for (int x = 0; x < 6000; x += 250)
                p.fillRect(x, (x * 7) % 4000, 200, 300, QColor::fromHsv((x / 25) % 360, 200, 220));
            p.end();
            image.save(QString::fromStdString(file.string()), "JPEG", 90);
        }
        return f;
    }();
    return folder;
}

std::string Big(int i) { return (Folder() / ("big" + std::to_string(i) + ".jpg")).string(); }

void BM_PlainDecodeAndScale(benchmark::State& state) {
    App();
    int i = 0;
    for (auto _ : state) {
        QImage image(QString::fromStdString(Big(i++ % 2)));
        QImage shown = image.scaled(1620, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_PlainDecodeAndScale)->Unit(benchmark::kMillisecond);

void BM_OpenPicture(benchmark::State& state) {
    App();
    g_nScreenWidth = 1920;
    g_nScreenHeight = 1080;
    auto log = std::make_shared<CallLog>();
    testing::LectureConsole console(log);
    console.Console().platform.m_folders.PC = Folder().string();
    testing::RecordingServices rec(log);
    testing::FakeClassWndView view(log);
    testing::LectureParent parent;
    ui::WindowOptions options;
    options.rect = {0, 0, 1920, 1080};
    options.visible = true;
    parent.Create(0, "课堂讲解", options);
    ClassWndLogic logic(console, rec.services, view);
    logic.InitWindow();
    ui::Owned<CImageWnd> viewer(logic, Big(0));
    viewer.CreateIn(parent.GetHWND());
    // The picture covers the middle of the screen once it is drawn.
    viewer.Logic().OpenPicture(Big(1));
    if (viewer.Render().pixelColor(960, 540) == QColor(Qt::white)) {
        state.SkipWithError("the picture was not drawn");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        viewer.Logic().OpenPicture(Big(i++ % 2));
        // Laid out and drawn: the frame the teacher sees.
        QImage frame = viewer.Render();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_OpenPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lectern
