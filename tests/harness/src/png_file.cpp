#include <QImage>
#include <QString>

#include "harness/x_window.h"

namespace crest::harness {

// Copies pixel by pixel with the top byte forced to 0xff, so 0x00123456 is stored as 0xff123456;
// returns false when saving fails.
bool SavePng(const Grab& grab, const std::string& path) {
    QImage image(grab.width, grab.height, QImage::Format_RGB32);
    for (int y = 0; y < grab.height; ++y) {
        for (int x = 0; x < grab.width; ++x) image.setPixel(x, y, grab.at(x, y) | 0xff000000u);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace crest::harness
