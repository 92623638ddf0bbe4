// The page strip painters: the reference one, which stacks the visible pages
// in one picture, paints the entities over it and shows the client-sized
// part at the scroll position, and the page view's, which draws any rows of
// the view the same way from the strip's geometry.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "drawing/board/board_colours.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/paint_board.h"
#include "paint_pass.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// A strip picture above this many bytes counts as one that cannot be made.
constexpr qint64 kMaxStripBytes = qint64{512} << 20;

QImage MakeStrip(int w, int h) {
    if (w <= 0 || h <= 0 || qint64{w} * h * 4 > kMaxStripBytes) return QImage();
    return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

bool PaintBoard::ZoomOutForPaint() {
    if (m_fZoom <= 0.2f) return false;
    Zoom(false);
    return true;
}

void PaintBoard::DrawPageAt(gfx::Canvas& mem, std::size_t index, int y, const QRect& client) {
    PICTUREPAGE* page = m_pageList[index].get();
    if (page == nullptr) return;
    if (page->bTiMu) {
        const gfx::Font* font = page->drawTiMu.nIndex < 0
                                    ? (m_pTitleFont ? &*m_pTitleFont : nullptr)
                                    : (m_pTiMuFont ? &*m_pTiMuFont : nullptr);
        page->drawTiMu.Draw(&mem, QRect(client.left(), y, client.width(), page->nShowHeight), font,
                            m_pBlankFont ? &*m_pBlankFont : nullptr);
        return;
    }
    if (page->nShowWidth <= 0 || page->nShowHeight <= 0) return;
    const int x = std::max(0, (client.width() - page->nShowWidth) / 2);
    const QRect at(x, y, page->nShowWidth, page->nShowHeight);
    // From its picture at the shown size, drawn at its place, so the rows of
    // a band show exactly what the same rows of the whole strip show; the
    // target clips the rest.
    thumbnails_.Draw(*page, mem.Target(), at, mem.Target().rect());
    // The backdrop's band in the gap under a picture, but for the strip's last.
    const int gap = PageExtent(index) - std::max(0, page->nShowHeight);
    if (gap > 0 && index + 1 < m_pageList.size())
        mem.FillSolid(QRect(client.left(), y + page->nShowHeight, client.width(), gap),
                      kPageBackdrop);
}

void PaintBoard::DrawEntitiesOnStrip(gfx::Canvas& mem, float shiftY) {
    if (m_bRescale) HandScaleFactors();
    std::vector<PassEntity> pass;
    const auto& nodes = m_doc.m_entities.Nodes();
    pass.reserve(nodes.size());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CEntity* e = it->get();
        if (e == nullptr || !e->IsLive()) continue;
        e->m_fShiftX = 0.0f;
        e->m_fShiftY = shiftY;
        pass.push_back({e, QRect()});
    }
    RunPaintPass(mem.Target(), pass, this);
    m_bRescale = false;
}

void PaintBoard::PaintPages(gfx::Canvas& dc, const QRect& client) {
    dc.FillSolid(client, kPageBackdrop);
    if (m_pageList.empty()) return;
    if (m_currentshowarray.empty()) {
        DebugTrace("m_currentshowarray is empty.");
        return;
    }
    // The strip's picture is kept for the next paint of the same size.
    QImage& strip = strip_;
    for (;;) {
        if (m_nShowHeight - m_nTopOffset < client.height())
            m_nShowHeight = client.height() + m_nTopOffset;
        const int w = std::max(client.width(), m_nContentWidth), h = m_nShowHeight;
        if (strip.size() != QSize(w, h)) strip = MakeStrip(w, h);
        if (!strip.isNull()) break;
        char line[96];
        std::snprintf(line, sizeof line, "CreateCompatibleBitmap fail(width=%d,height=%d).", w, h);
        DebugTrace(line);
        if (!ZoomOutForPaint()) return;
    }
    strip.fill(Qt::white);
    gfx::Canvas mem(&strip);
    mem.SetAntialias(true);

    std::size_t first = 0;
    while (first < m_pageList.size() && m_pageList[first].get() != m_currentshowarray.front())
        ++first;
    int y = 0;
    for (std::size_t i = first; i < first + m_currentshowarray.size() && i < m_pageList.size();
         ++i) {
        DrawPageAt(mem, i, y, client);
        y += PageExtent(i);
    }
    DrawEntitiesOnStrip(mem, static_cast<float>(m_nTopOffset - m_nScrollY));
    dc.BitBlt(QRect(0, 0, client.width(), client.height()), strip,
              QPoint(m_nScrollX, m_nTopOffset));
}

void PaintBoard::RenderPageRows(QImage& out, int top) {
    const QRect client = ClientRect();
    const int rows = out.height();
    if (rows <= 0 || top < 0) return;
    if (m_currentshowarray.empty()) {
        gfx::Canvas(&out).FillSolid(QRect(0, 0, client.width(), rows), kPageBackdrop);
        return;
    }
    // The rows as the strip holds them, as wide as the strip.
    QImage band = MakeStrip(std::max(client.width(), m_nContentWidth), rows);
    if (band.isNull()) {
        if (ZoomOutForPaint()) PagesChanged();
        return;
    }
    band.fill(Qt::white);
    gfx::Canvas mem(&band);
    mem.SetAntialias(true);
    const int boardTop = m_nScrollY + top;
    int pageTop = 0;
    for (std::size_t i = 0; i < m_pageList.size(); ++i) {
        const int extent = PageExtent(i);
        if (pageTop >= boardTop + rows) break;
        if (pageTop + extent > boardTop) DrawPageAt(mem, i, pageTop - boardTop, client);
        pageTop += extent;
    }
    const int from = ViewLeft();
    const std::size_t bytes =
        static_cast<std::size_t>(std::min({client.width(), band.width() - from, out.width()})) * 4;
    for (int r = 0; r < rows; ++r)
        std::memcpy(out.scanLine(r), band.constScanLine(r) + static_cast<std::ptrdiff_t>(from) * 4,
                    bytes);
}

int PaintBoard::ViewLeft() const {
    const int stripWidth = std::max(ClientRect().width(), m_nContentWidth);
    return std::clamp(m_nScrollX, 0, std::max(0, stripWidth - ClientRect().width()));
}

}  // namespace crest::ink
