#pragma once
// The question cards ("QuestionList" in the questioning skins): a tile
// layout of cards built from "QuestionListUI.xml". The composing window shows
// one editing card per question, the answer window one read-only card, the
// question being collected. A card under the pointer is framed and shows its
// delete buttons.

#include <QPoint>
#include <memory>
#include <string>

#include "kitbag/question_context.h"
#include "platform/ui/container.h"
#include "platform/ui/control_name.h"

namespace kitbag {

// Card heights: collapsed and expanded editing cards, read-only cards with
// and without a question text.
inline constexpr int kCardHeight = 125;
inline constexpr int kCardHeightOpen = 245;
inline constexpr int kAnswerCardHeight = 210;
inline constexpr int kAnswerCardHeightNoText = 140;

class CQuestionListUI : public crest::ui::TileLayout {
  public:
    std::string GetClass() const override { return "QuestionList"; }

    // Builds the editing card of `q` and appends it; nullptr when the
    // template cannot be read.
    crest::ui::Control* AddEditCard(const QuestionRecord& q);
    // Builds the read-only card of `q` and appends it.
    crest::ui::Control* AddAnswerCard(const QuestionRecord& q);

    // The pointer at `pt` (window coordinates): the card under it is framed
    // and shows its delete buttons, every other card loses them.
    void TrackHover(QPoint pt);

    // A part of the card at `position`, nullptr when either is missing.
    template <class T = crest::ui::Control>
    T* CardPart(int position, const std::string& name) const {
        crest::ui::Control* card = GetItemAt(position);
        return card == nullptr ? nullptr : dynamic_cast<T*>(card->FindControl(name));
    }
    // The same by a name of the card template's skin, as its class.
    template <class C>
    C* CardPart(int position, crest::ui::ControlName<C> part) const {
        return CardPart<C>(position, part.name);
    }

  private:
    std::unique_ptr<crest::ui::Control> BuildCard() const;
};

// The controls the questioning skins hold beyond the standard ones: the
// card list for the tag "QuestionList" (any letter case).
std::unique_ptr<crest::ui::Control> MakeQuestionControl(const std::string& class_name);

}  // namespace kitbag
