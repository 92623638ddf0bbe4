#pragma once
// A board for the entity tests: its fields are plain members, its window is
// an image, what it is told to repaint and send is recorded, and a pointer
// drag is a scripted list of positions.

#include <QImage>
#include <memory>
#include <vector>

#include "drawing/board/board.h"
#include "platform/gfx/canvas.h"

namespace crest::ink::testing {

class BoardStandIn : public IDrawBoard {
  public:
    struct Sent {
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    struct Invalidated {
        bool whole;
        Rect area;
        bool erase;
    };

    BoardStandIn() : window(800, 600, QImage::Format_ARGB32_Premultiplied) {
        window.fill(Qt::white);
    }

    Point ScrollOrigin() const override { return scroll; }
    bool PageMode() const override { return pageMode; }
    bool RescalePending() const override { return rescale; }
    Size ContentSize() const override { return content; }
    Size ClientSize() const override { return {window.width(), window.height()}; }
    bool RecordOpPending() const override { return recordOp; }
    void ClearRecordOp() override { recordOp = false; }
    std::vector<OpPair>& OpPoints() override { return ops; }
    void Invalidate(const Rect* area, bool erase) override {
        invalidated.push_back({area == nullptr, area ? *area : Rect{}, erase});
    }
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        sent.push_back({msg, w, l});
        return 0;
    }
    std::unique_ptr<gfx::Canvas> WindowDC() override {
        return std::make_unique<gfx::Canvas>(&window);
    }
    bool TrackPointer(const std::function<void(Point)>& onMove) override {
        ++tracks;
        for (const Point& p : dragPath) onMove(p);
        return dragReleased;
    }
    void SetCursorResource(int id) override { cursor = id; }

    // A drag through these window positions, released or cancelled.
    void ScriptDrag(std::vector<Point> path, bool released = true) {
        dragPath = std::move(path);
        dragReleased = released;
    }

    Point scroll;
    bool pageMode = false;
    bool rescale = false;
    bool recordOp = false;
    Size content{0, 0};
    std::vector<OpPair> ops;
    std::vector<Sent> sent;
    std::vector<Invalidated> invalidated;
    std::vector<Point> dragPath;
    bool dragReleased = true;
    int tracks = 0;
    int cursor = 0;
    QImage window;
};

}  // namespace crest::ink::testing
