#include "kitbag/question_list_ui.h"

#include <strings.h>

#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/skinned_window.h"
#include "skin/QuestionListUI.h"

namespace kitbag {

namespace ui = crest::ui;
namespace card_skin = crest::skin::QuestionListUI;

namespace {

constexpr const char* kCardSkin = "QuestionListUI.xml";
constexpr const char* kHoverBorder = "#ff00c0ff";
constexpr const char* kPlainBorder = "#ffd9d9d9";
constexpr const char* kDeleteButtons[] = {card_skin::btn_delete_single.name,
                                          card_skin::btn_delete_yes_no.name,
                                          card_skin::btn_delete_short.name};
// The card controls that carry the question's number.
constexpr const char* kNumberedControls[] = {
    card_skin::radio_single.name,      card_skin::radio_yes_no.name,
    card_skin::radio_short.name,       card_skin::radio_multiple.name,
    card_skin::btn_input.name,         card_skin::btn_up.name,
    card_skin::btn_add.name,           card_skin::btn_delete_single.name,
    card_skin::btn_delete_yes_no.name, card_skin::btn_delete_short.name,
    card_skin::answer_E.name,          card_skin::answer_F.name};

ui::Control* Part(ui::Control& card, const char* name) { return card.FindControl(name); }

void Show(ui::Control& card, const char* name, bool visible) {
    if (ui::Control* c = Part(card, name)) c->SetVisible(visible);
}

void SetHeight(ui::Control& card, int height) {
    if (ui::Control* frame = Part(card, card_skin::itemwnd.name))
        frame->SetAttribute("height", std::to_string(height));
}

void Select(ui::Control& card, const char* name) {
    if (auto* option = dynamic_cast<ui::Option*>(Part(card, name))) option->Selected(true, true);
}

}  // namespace

std::unique_ptr<ui::Control> MakeQuestionControl(const std::string& class_name) {
    if (strcasecmp(class_name.c_str(), "QuestionList") == 0)
        return std::make_unique<CQuestionListUI>();
    return nullptr;
}

std::unique_ptr<ui::Control> CQuestionListUI::BuildCard() const {
    auto* window = dynamic_cast<ui::SkinnedWindow*>(GetHost());
    if (window == nullptr) return nullptr;
    ui::SkinBuilder builder(window->Resources(), &MakeQuestionControl);
    std::string error;
    ui::SkinWindowInfo info;  // the template's own defaults apply to its controls
    std::unique_ptr<ui::Control> card = builder.BuildFile(kCardSkin, &info, &error);
    if (!card) WriteOperationLog("题目卡片模板无法读取：%s", error.c_str());
    return card;
}

ui::Control* CQuestionListUI::AddEditCard(const QuestionRecord& q) {
    std::unique_ptr<ui::Control> card = BuildCard();
    if (!card) return nullptr;
    ui::Control* container = Part(*card, card_skin::edit_container.name);
    SetHeight(*card,
              container != nullptr && container->IsVisible() ? kCardHeightOpen : kCardHeight);
    if (ui::Control* text = Part(*card, card_skin::edit_text.name);
        text != nullptr && container != nullptr) {
        text->SetText(q.QueTitle);
        if (q.EditOpen) {
            Show(*card, card_skin::btn_input.name, false);
            Show(*card, card_skin::btn_up.name, true);
            container->SetVisible(true);
            SetHeight(*card, kCardHeightOpen);
        }
    }
    if (ui::Control* caption = Part(*card, card_skin::text_no.name))
        caption->SetText(QuestionOrdinalText(q.Index));
    const std::string number = std::to_string(q.Index);
    for (const char* name : kNumberedControls)
        if (ui::Control* c = Part(*card, name)) c->SetUserData(number);
    // Each card's type options form a group of their own.
    for (const char* name : {card_skin::radio_single.name, card_skin::radio_multiple.name,
                             card_skin::radio_short.name, card_skin::radio_yes_no.name})
        if (ui::Control* c = Part(*card, name))
            c->SetAttribute("group", "radio_question_" + number);
    switch (q.QueType) {
        case 0:
        case 1:
            Select(*card,
                   q.QueType == 0 ? card_skin::radio_single.name : card_skin::radio_multiple.name);
            Show(*card, card_skin::answer_single.name, true);
            if (q.HasOptionE) Show(*card, card_skin::answer_E.name, true);
            if (q.HasOptionF) {
                Show(*card, card_skin::answer_F.name, true);
                if (ui::Control* add = Part(*card, card_skin::btn_add.name)) add->SetEnabled(false);
            }
            break;
        case 2:
            Select(*card, card_skin::radio_short.name);
            Show(*card, card_skin::answer_short.name, true);
            break;
        case 3:
            Select(*card, card_skin::radio_yes_no.name);
            Show(*card, card_skin::answer_yes_no.name, true);
            break;
        default:
            break;
    }
    ui::Control* added = card.get();
    Add(std::move(card));
    return added;
}

ui::Control* CQuestionListUI::AddAnswerCard(const QuestionRecord& q) {
    std::unique_ptr<ui::Control> card = BuildCard();
    if (!card) return nullptr;
    Show(*card, card_skin::question_vertical.name, false);
    Show(*card, card_skin::answer_vertical.name, true);
    if (ui::Control* frame = Part(*card, card_skin::itemwnd.name)) {
        frame->SetAttribute("inset", "5,5,5,5");
        frame->SetAttribute("width", "1070");
    }
    int height = kAnswerCardHeight;
    if (ui::Control* caption = Part(*card, card_skin::answer_text_no.name))
        caption->SetText(QuestionOrdinalText(q.Index));
    if (ui::Control* text = Part(*card, card_skin::answer_edit_text.name))
        text->SetText(q.QueTitle);
    if (q.QueTitle.empty()) {
        Show(*card, card_skin::answer_edit_container.name, false);
        if (ui::Control* tip = Part(*card, card_skin::answer_text_tip.name)) {
            tip->SetVisible(true);
            height = kAnswerCardHeightNoText;
        }
    }
    static const char* const kTypeNames[] = {"单选题", "多选题", "简答题", "判断题"};
    if (q.QueType >= 0 && q.QueType <= 3) {
        if (ui::Control* type = Part(*card, card_skin::answer_text_type.name))
            type->SetText(kTypeNames[q.QueType]);
    }
    switch (q.QueType) {
        case 0:
        case 1:
            Show(*card, card_skin::answer_type_single.name, true);
            if (q.HasOptionE) Show(*card, card_skin::answer_single_E.name, true);
            if (q.HasOptionF) Show(*card, card_skin::answer_single_F.name, true);
            break;
        case 2:
            Show(*card, card_skin::answer_type_short.name, true);
            break;
        case 3:
            Show(*card, card_skin::answer_type_yes_no.name, true);
            break;
        default:
            break;
    }
    SetHeight(*card, height);
    ui::Control* added = card.get();
    Add(std::move(card));
    return added;
}

void CQuestionListUI::TrackHover(QPoint pt) {
    if (!IsEnabled()) return;
    for (int i = 0; i < GetCount(); ++i) {
        ui::Control* card = GetItemAt(i);
        ui::Control* frame = card->FindControl(card_skin::itemwnd.name);
        ui::Control* editing = card->FindControl(card_skin::question_vertical.name);
        if (frame == nullptr || editing == nullptr) continue;
        const QRect r = frame->GetPos();
        const bool inside =
            r.left() < pt.x() && pt.x() < r.right() && r.top() < pt.y() && pt.y() < r.bottom();
        if (editing->GetAttribute("bordercolor") == (inside ? kHoverBorder : kPlainBorder))
            continue;
        editing->SetAttribute("bordercolor", inside ? kHoverBorder : kPlainBorder);
        for (const char* name : kDeleteButtons)
            if (ui::Control* button = card->FindControl(name)) button->SetVisible(inside);
    }
}

}  // namespace kitbag
