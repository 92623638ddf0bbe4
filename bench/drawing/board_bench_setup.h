#pragma once
// What the board benchmarks share: a data folder holding a full-HD
// background, and the offscreen application the board window needs.

#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "drawing/board/paint_board.h"
#include "platform/gfx/bmp_codec.h"

namespace crest::ink::bench {

// A new folder under /tmp with "WallPaper2.bmp" of 1920 x 1080 from `pixel`.
inline std::string BackgroundFolder(const std::function<QRgb(int x, int y)>& pixel) {
    char name[] = "/tmp/boardbenchXXXXXX";
    const std::string dir = mkdtemp(name) ? name : "/tmp";
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, pixel(x, y));
    std::vector<std::uint8_t> bytes;
    gfx::EncodeBmp(img, 24, &bytes);
    if (FILE* f = std::fopen((dir + "/" + kBackgroundFileName).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return dir;
}

// The application, made once (offscreen unless a platform was chosen).
inline QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "inkboard_bench";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace crest::ink::bench
