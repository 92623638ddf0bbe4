#pragma once
// The base of every mark on the drawing board: the fields all entities share,
// the virtual operations each class provides, and the hooks through which the
// three shared drawing modes (entity_modes.h) reach a class's geometry.

#include <cstdint>
#include <string_view>

#include "drawing/board/board.h"
#include "drawing/board/geometry.h"
#include "drawing/board/rect_tracker.h"
#include "platform/gfx/colour.h"

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

class ArchiveReader;
class ArchiveWriter;
class EntityVisitor;

using gfx::ColorRef;

// The drawMode argument of Draw.
enum DrawMode : int { dmNormal = 0, dmSelected = 2, dmRefresh = 5 };

// Type codes (not unique per class).
enum EntityType : int {
    kTypeLine = 2,
    kTypeRectangle = 3,
    kTypeCircle = 4,
    kTypeImage = 9,
    kTypeFill = 10,
    kTypeCube = 11,
    kTypePolygon = 12,
};

// Cursor resource an ellipse shows while hovered.
inline constexpr int kCircleHoverCursor = 163;

// What a completed drag of the selected entity leaves behind.
struct DragResult {
    Rect before;      // the tracker rectangle before the drag (board coordinates)
    Rect beforeTrue;  // its true rectangle
    Rect after;       // the tracker rectangle after the drag (window coordinates)
    Point origin;     // the scroll origin the entity uses
    Point delta;      // displacement in board coordinates
};

class CEntity {
  public:
    CEntity();
    virtual ~CEntity() = default;
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Store: the class fields, then the six base fields. Load mirrors it.
    virtual void Serialize(ArchiveWriter& ar) const;
    virtual void Serialize(ArchiveReader& ar);
    virtual void SetFillColor(ColorRef c) {}
    virtual void InitDefaults();
    virtual int GetType() const { return m_nType; }
    virtual void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode);
    virtual void ReDraw(IDrawBoard* board, int dx, int dy) {}
    virtual bool Pick(Point pt) { return false; }
    virtual void SetHoverCursor() {}

    // The archived class name ("CLine", ...).
    virtual std::string_view ClassName() const = 0;
    virtual void Accept(EntityVisitor& v) = 0;

    // Not erased and not hidden by a clear.
    bool IsLive() const { return m_bErased == 0 && m_nClearStep <= 0; }
    // Keeps a two-point shape at least 20 pixels inside the board, size kept.
    void KeepInside(Point& first, Point& second) const;

    // --- hooks of the drawing modes ---
    // The bounds in board coordinates: the tracker rectangle of dmRefresh and
    // the starting rectangle of a drag.
    virtual Rect BoardBounds() const = 0;
    // The tracker rectangle of dmNormal, from the bounds less the origin.
    virtual Rect NormalBounds(Point origin) const { return BoardBounds().Offset(Point{} - origin); }
    // The rectangle tracked in dmSelected (board coordinates).
    virtual Rect TrackBounds() const { return BoardBounds(); }
    // False for a mark, which keeps its position in window coordinates.
    virtual bool UsesScrollOrigin() const { return true; }
    // Multiplies the defining points by m_fScaleX / m_fScaleY (classes that rescale).
    virtual void Rescale() {}
    // After the painting of a refresh pass.
    virtual void AfterRefresh() {}
    // A drag of this class is recorded for replay, announced with MoveNotice().
    virtual bool RecordsMove() const { return true; }
    virtual std::uint32_t MoveNotice() const { return UM_OPERATION_RECORDED; }
    // Takes the new position after a completed drag.
    virtual void ApplyDrag(IDrawBoard& board, const DragResult& r) {}

    // The stored scale step: trunc(v * factor) in single precision.
    static std::int32_t ScaleCoord(std::int32_t v, float factor) {
        return static_cast<std::int32_t>(static_cast<float>(v) * factor);
    }
    // y plus the page shift, truncated after the addition.
    std::int32_t ShiftedY(std::int32_t y) const {
        return static_cast<std::int32_t>(static_cast<float>(y) + m_fShiftY);
    }
    // x plus the horizontal shift of a page view scrolled sideways, alike.
    std::int32_t ShiftedX(std::int32_t x) const {
        return static_cast<std::int32_t>(static_cast<float>(x) + m_fShiftX);
    }

    ColorRef m_crColor = 0;
    ColorRef m_crFill = 0xFFFFFF;
    std::int32_t m_nReserved = 0;
    std::int32_t m_nWidth = 1;
    std::int32_t m_bMaskPen = 0;
    Point m_ptPick;
    IDrawBoard* m_pBoard = nullptr;
    std::int32_t m_nType = 0;
    std::int32_t m_nId = 0;
    float m_fShiftY = 0.0f;
    float m_fShiftX = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    std::int32_t m_bErased = 0;
    std::int32_t m_nClearStep = 0;
    RectTracker m_tracker;

  protected:
    // The common hit test: stores pt, answers whether it lies in the tracker's
    // true rectangle.
    bool PickTracker(Point pt);
    // Two-point classes after a drag: the ends take the tracker's corners plus
    // the origin, optionally kept inside.
    static void TakeTrackerCorners(const DragResult& r, Point& first, Point& second);
};

}  // namespace crest::ink
