// The page strip painter: the visible pages stacked in one picture, the
// entities over them, and the client-sized part at the scroll position.

#include <algorithm>
#include <cstdio>

#include "drawing/board/board_colours.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/paint_board.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// A strip picture above this many bytes counts as one that cannot be made.
constexpr qint64 kMaxStripBytes = qint64{512} << 20;
constexpr int kPageGap = 5;

QImage MakeStrip(int w, int h) {
    if (w <= 0 || h <= 0 || qint64{w} * h * 4 > kMaxStripBytes) return QImage();
    return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

bool PaintBoard::ZoomOutForPaint() { return false; }

void PaintBoard::PaintPages(gfx::Canvas& dc, const QRect& client) {
    dc.FillSolid(client, kPageBackdrop);
    if (m_pageList.empty()) return;
    if (m_currentshowarray.empty()) {
        DebugTrace("m_currentshowarray is empty.");
        return;
    }
    QImage strip;
    for (;;) {
        if (m_nShowHeight - m_nTopOffset < client.height())
            m_nShowHeight = client.height() + m_nTopOffset;
        const int w = std::max(client.width(), m_nContentWidth), h = m_nShowHeight;
        strip = MakeStrip(w, h);
        if (!strip.isNull()) break;
        char line[96];
        std::snprintf(line, sizeof line, "CreateCompatibleBitmap fail(width=%d,height=%d).", w, h);
        DebugTrace(line);
        if (m_fZoom <= 0.2f || !ZoomOutForPaint()) return;
    }
    strip.fill(Qt::white);
    gfx::Canvas mem(&strip);
    mem.SetAntialias(true);

    int y = 0;
    for (std::size_t i = 0; i < m_currentshowarray.size(); ++i) {
        PICTUREPAGE* page = m_currentshowarray[i];
        if (page == nullptr) continue;
        if (page->bTiMu) {
            const gfx::Font* font = page->drawTiMu.nIndex < 0
                                        ? (m_pTitleFont ? &*m_pTitleFont : nullptr)
                                        : (m_pTiMuFont ? &*m_pTiMuFont : nullptr);
            page->drawTiMu.Draw(&mem, QRect(client.left(), y, client.width(), page->nShowHeight),
                                font, m_pBlankFont ? &*m_pBlankFont : nullptr);
            y += page->nShowHeight;
            continue;
        }
        if (page->nShowWidth <= 0 || page->nShowHeight <= 0) continue;
        const int x = std::max(0, (client.width() - page->nShowWidth) / 2);
        const QRect at(x, y, page->nShowWidth, page->nShowHeight);
        if (!page->hBitmap.isNull() || !page->pImage) {
            if (!page->hBitmap.isNull())
                mem.StretchBlt(at, page->hBitmap, QRect(), gfx::RasterOp::kSrcCopy, true);
            y += page->nShowHeight;
            continue;
        }
        if (page->pImage->isNull()) {
            // The picture cannot be drawn: back off one zoom step and stop.
            ZoomOutForPaint();
            return;
        }
        mem.DrawImage(at, *page->pImage);
        y += page->nShowHeight;
        if (i + 1 < m_currentshowarray.size())
            mem.FillSolid(QRect(client.left(), y, client.width(), kPageGap), kPageBackdrop);
        if (!m_bPPT) y += kPageGap;
    }

    const float shift = static_cast<float>(m_nTopOffset - m_nScrollY);
    if (m_bRescale) HandScaleFactors();
    const auto& nodes = m_doc.m_entities.Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CEntity* e = it->get();
        if (e == nullptr || !e->IsLive()) continue;
        e->m_fShiftY = shift;
        e->Draw(this, &mem, dmRefresh);
    }
    m_bRescale = false;
    dc.BitBlt(QRect(0, 0, client.width(), client.height()), strip,
              QPoint(m_nScrollX, m_nTopOffset));
}

}  // namespace crest::ink
