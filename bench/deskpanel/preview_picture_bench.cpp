// The preview of a 6000 x 4000 JPEG, from the window's start (InitWindow:
// the picture read at its shown size and written as the PNG copy) to the
// picture drawn, beside a plain full-size decode of the same file with
// QImage.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/materials/preview_wnd.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"

namespace {

// The application offscreen, its data folder in a folder of its own, and
// the picture.
const std::string& Picture() {
    static int argc = 1;
    static char name[] = "deskpanel_preview_picture_bench";
    static char* argv[] = {name, nullptr};
    static const std::string path = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        char folder[] = "/tmp/dppreviewbench.XXXXXX";
        static const std::string home = ::mkdtemp(folder);
        std::atexit([] { std::filesystem::remove_all(home); });
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        new QApplication(argc, argv);
        crest::win::SetScreenSize({1920, 1080});
        deskpanel::ResetModuleForTesting();
        // A photograph-like picture: gradients compress as a camera's do.
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient across(0, 0, 6000, 4000);
        across.setColorAt(0, QColor(20, 60, 160));
        across.setColorAt(0.5, QColor(230, 200, 80));
        across.setColorAt(1, QColor(40, 140, 60));
        painter.fillRect(image.rect(), across);
        for (int i = 0; i < 400; ++i)
            painter.fillRect((i * 7919) % 6000, (i * 104729) % 4000, 120, 80,
                             QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
        painter.end();
        const std::string file = home + "/photo.jpg";
        image.save(QString::fromStdString(file), "jpg", 90);
        return file;
    }();
    return path;
}

void BM_PlainDecode(benchmark::State& state) {
    const QString path = QString::fromStdString(Picture());
    for (auto _ : state) {
        QImage image(path);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainDecode)->Unit(benchmark::kMillisecond);

void BM_PreviewShown(benchmark::State& state) {
    const std::string& path = Picture();
    for (auto _ : state) {
        crest::ui::Owned<deskpanel::PreviewWnd> preview(deskpanel::Module(), "photo.jpg", path, 1);
        crest::ui::WindowOptions options;
        options.rect = {520, 259, 880, 562};
        preview.Create(0, "PreviewWnd", options);  // runs InitWindow
        const QImage shown = preview.Render();
        benchmark::DoNotOptimize(shown.constBits());
        preview.Close(1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewShown)->Unit(benchmark::kMillisecond);

}  // namespace
