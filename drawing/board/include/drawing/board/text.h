#pragma once
// A text box typed with the board's text editor.

#include <string>

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"
#include "drawing/board/log_font.h"

namespace crest::ink {

class CText : public CEntity {
  public:
    // DrawText flags of a text box: word break, no clipping, edit-control lines.
    static constexpr std::uint32_t kTextFlags = 0x2110;

    CText();
    CText(Point first, Point second, std::string text);

    // The face name is not stored; a text read back has an empty one.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void InitDefaults() override;
    int GetType() const override { return kTypeRectangle; }
    bool Pick(Point pt) override { return PickTracker(pt); }
    std::string_view ClassName() const override { return "CText"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    // Copies the whole description (the face name cut to 31 units).
    void SetLogFont(const LogFont& lf);

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    bool RecordsMove() const override { return false; }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    Point m_pt1;
    Point m_pt2;
    std::string m_strText;  // UTF-8; stored as UTF-16
    Size m_szBox;
    LogFont m_lf;
};

}  // namespace crest::ink
