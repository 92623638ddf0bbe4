#pragma once
// The picture holder of an image entity: the decoded picture, its sizes, and
// the file bytes it came from (what a saved drawing stores).

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/board/geometry.h"

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

class CWBViewer {
  public:
    // Screen resolution used for the himetric size (dots per inch).
    static constexpr int kScreenDpi = 96;

    // Releases the current picture; reads and decodes the file (PNG, JPEG,
    // BMP, GIF). False for an empty path or an unreadable file.
    bool Load(const std::string& path);
    // Adopts a picture; `fileBytes` are the bytes it was decoded from, or
    // empty when it has none (it is then stored as a BMP). A null image does
    // nothing.
    void SetPicture(QImage picture, std::vector<std::uint8_t> fileBytes = {});
    // Draws the whole picture stretched into (x, y, cx, cy); -1 stands for the
    // pixel width or height. False without a picture.
    bool Render(gfx::Canvas* dc, int x, int y, int cx, int cy) const;
    Size GetImageSize() const { return HasPicture() ? m_szPixels : Size{}; }
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    // The picture as a file image: the bytes it was loaded from; empty without a picture.
    std::vector<std::uint8_t> FileImage() const;

    Size m_szHimetric;
    Size m_szPixels;
    std::string m_strPath;

  private:
    void TakeSizes();

    QImage picture_;
    std::vector<std::uint8_t> source_;
};

}  // namespace crest::ink
