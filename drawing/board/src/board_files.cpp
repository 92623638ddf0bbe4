// The board's files: drawing documents, pictures of what it shows, and
// pictures and texts taken into the drawing.

#include <QImage>
#include <algorithm>
#include <cctype>

#include "drawing/board/debug_trace.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/text.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {
namespace {

constexpr const char* kDocumentSuffix = ".crd";
constexpr const char* kCannotCreate = "无法创建文件！";
constexpr const char* kCannotOpen = "无法打开文件！";

// Documents are found by their case-sensitive ".crd" ending: "a.CRD" becomes
// "a.CRD.crd" on saving and on opening alike.
std::string DocumentPath(std::string path) {
    const std::string suffix = kDocumentSuffix;
    // The length test must come first: for a path shorter than the suffix the unsigned subtraction
    // would wrap and compare() would throw.
    if (path.size() < suffix.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        path += suffix;
    return path;
}

// The picture format of a path by its extension, in any case.
gfx::ImageFormat PictureFormat(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    std::string ext;
    // A dot counts only after the last slash, so "a.b/pic" has no extension and ends up as PNG.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        ext = path.substr(dot + 1);
    // The lambdas here and below take unsigned char because isspace and tolower are undefined for
    // negative values, which the bytes of a non-ASCII name can be.
    ext.erase(std::remove_if(ext.begin(), ext.end(),
                             [](unsigned char c) { return std::isspace(c) != 0; }),
              ext.end());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext == "bmp") return gfx::ImageFormat::kBmp;
    if (ext == "jpg" || ext == "jpeg") return gfx::ImageFormat::kJpeg;
    // Any other extension, or none, also means PNG. The path itself is not changed, so "x.gif" is
    // passed on under that name with the PNG format.
    return gfx::ImageFormat::kPng;
}

// The part of `from` at the top left, `size` big; what lies outside `from` is black.
QImage TopLeftPart(const QImage& from, QSize size) {
    QImage part(size, QImage::Format_RGB32);
    // An empty size gives a null image, which WritePicture then turns into a false result.
    if (part.isNull()) return part;
    part.fill(Qt::black);
    // Clipping to the source keeps the row copies inside both images. Asking for 800x600 of a
    // 640x480 image copies 640x480 and leaves the right 160 columns and the lower 120 rows black.
    const QRect taken = QRect(QPoint(0, 0), size) & from.rect();
    for (int y = taken.top(); y <= taken.bottom(); ++y) {
        // Rows are read as QRgb, so the source has to hold 32-bit pixels.
        const auto* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < taken.width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
    return part;
}

// A failed write is only traced and returned as false; unlike SaveDocument, no message is shown to
// the user.
bool WritePicture(const QImage& picture, const std::string& path, gfx::ImageFormat format) {
    if (picture.isNull()) return false;
    std::string why;
    if (!gfx::SaveImageFile(picture, path, format, -1, &why)) {
        DebugTrace("保存文件失败: " + why + "\n");
        return false;
    }
    return true;
}

// An empty path is asked for with the save dialog; false when it is cancelled.
bool AskIfEmpty(BoardHost& host, SaveDialogKind kind, std::string* path) {
    if (!path->empty()) return true;
    const auto chosen = host.ChooseSavePath(kind);
    if (!chosen) return false;
    *path = *chosen;
    return true;
}

}  // namespace

bool PaintBoard::SaveDocument(std::string path) {
    if (!AskIfEmpty(host_, SaveDialogKind::kDocument, &path)) return false;
    // The suffix is added after the dialog step. Done earlier, an empty path would become ".crd"
    // and AskIfEmpty would never ask.
    path = DocumentPath(std::move(path));
    std::string why;
    if (!m_doc.SaveFile(path, &why)) {
        DebugTrace("SaveDocument: " + why + "\n");
        host_.ShowMessage(kCannotCreate);
        return false;
    }
    return true;
}

bool PaintBoard::OpenDocument(std::string path) {
    path = DocumentPath(std::move(path));
    // The reader replaces the drawing only when the whole file was read.
    std::string why;
    if (!m_doc.LoadFile(path, &why)) {
        DebugTrace("OpenDocument: " + why + "\n");
        host_.ShowMessage(kCannotOpen);
        return false;
    }
    // The loaded entities have to point at this board before the refresh below works with them.
    for (const auto& e : m_doc.m_entities.Nodes())
        if (e) e->m_pBoard = this;
    m_doc.m_entities.SetBoard(this);
    RefreshWhiteBoard();
    return true;
}

bool PaintBoard::SaveImage(std::string path) {
    // Checked before the dialog, so the user is not asked for a path when there is nothing to
    // save.
    if (m_nCanvasWidth == 0 || m_nCanvasHeight == 0) return false;
    if (!AskIfEmpty(host_, SaveDialogKind::kPicture, &path)) return false;
    DebugTrace("保存文件... ...\n");
    // This drops the points gathered for the next step block, so StepSave returns false until new
    // ones are collected.
    m_stepPoints.clear();
    // What the board shows now: the page strip, or the canvas.
    RefreshWhiteBoard();
    OnPaint();
    const QImage picture =
        m_bPageMode
            ? TopLeftPart(pageView_.Image(), QSize(m_nCanvasWidth, m_nCanvasHeight))
            : TopLeftPart(canvas_.Image(), QSize(m_bmBackground.width, m_bmBackground.height));
    // The format is read from the path only now, because AskIfEmpty may just have filled it in.
    return WritePicture(picture, path, PictureFormat(path));
}

bool PaintBoard::SavePortionBmp(std::string path, int width, int height) {
    // Cleared ahead of the dialog, so rescaling stays off even when the user cancels.
    m_bRescale = false;
    if (!AskIfEmpty(host_, SaveDialogKind::kPicture, &path)) return false;
    if (width <= 0 || height <= 0) return false;
    DebugTrace("保存文件... ...\n");
    RefreshWhiteBoard();
    // Always taken from the canvas, even in page mode, and always written as BMP whatever
    // extension the path has.
    return WritePicture(TopLeftPart(canvas_.Image(), QSize(width, height)), path,
                        gfx::ImageFormat::kBmp);
}

void PaintBoard::PasteFromClipboard(Point at) {
    const QImage picture = host_.ClipboardImage();
    if (picture.isNull()) return;
    // The picture goes through a JPEG file at m_strPastePath: the entity loads from it and the
    // host is told the same path, so nothing is added if the write fails.
    if (!WritePicture(picture.convertToFormat(QImage::Format_RGB32), m_strPastePath,
                      gfx::ImageFormat::kJpeg))
        return;
    // The scroll offset turns the position in the view into one in the drawing: pasting at (30,
    // 40) with a vertical scroll of 200 places the corner at (30, 240).
    const Point first = at + Point{m_nScrollX, m_nScrollY};
    auto image = std::make_unique<CImageEntity>(
        first, first + Point{picture.width(), picture.height()}, this);
    image->LoadImage(m_strPastePath);
    AddNew(std::move(image), false);
    host_.SendImagePasted(m_strPastePath);
}

void PaintBoard::InsertImgToScene(const std::string& path, int x, int y, int cx, int cy) {
    // cx and cy are a size, not a corner: 10, 20, 100, 50 spans (10, 20) to (110, 70). No scroll
    // offset is added here, unlike in PasteFromClipboard.
    auto image = std::make_unique<CImageEntity>(Point{x, y}, Point{x + cx, y + cy}, this);
    if (!image->LoadImage(path)) return;
    AddNew(std::move(image), false);
}

// Adds a text entity to the drawing and returns nothing. Colour and font are taken from the editor
// as they are at this call, while m_nWidth carries the board's font size.
void PaintBoard::GetDrawText(const std::string& text, const Rect& rect) {
    auto entity = std::make_unique<CText>(rect.TopLeft(), rect.BottomRight(), text);
    const BoardEditor& editor = host_.Editor();
    entity->m_crColor = editor.TextColour();
    entity->m_nWidth = m_nFontSize;
    entity->SetLogFont(editor.Font());
    AddNew(std::move(entity), false);
}

void PaintBoard::ClearImage() { RefreshWhiteBoard(); }

}  // namespace crest::ink
