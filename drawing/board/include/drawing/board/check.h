#pragma once
// A right, wrong or half-right mark stamped from a small bitmap. Its position
// is a window position in every mode: no scroll origin, no page shift.

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CCheck : public CEntity {
  public:
    enum Mark : std::int32_t { kRight = 0, kWrong = 1, kHalfRight = 2 };

    CCheck();
    CCheck(Point topLeft, int mark, IDrawBoard* board);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void InitDefaults() override;
    int GetType() const override { return kTypeLine; }
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CCheck"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override {
        return {m_ptPos.x, m_ptPos.y, m_ptPos.x + m_nSize, m_ptPos.y + m_nSize};
    }
    Rect NormalBounds(Point) const override { return BoardBounds(); }
    bool UsesScrollOrigin() const override { return false; }
    bool RecordsMove() const override { return false; }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    Point m_ptPos;
    std::int32_t m_nSize = 20;
    std::int32_t m_nMark = kRight;
};

}  // namespace crest::ink
