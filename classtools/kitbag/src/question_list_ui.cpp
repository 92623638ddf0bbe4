/*
 * Builds question cards from an XML skin template and appends them to a list, in one form for
 * editing and one for answering. BuildCard parses the template afresh for each card; AddEditCard
 * or AddAnswerCard then fills the card from a QuestionRecord and gives it to the list. Parts are
 * looked up by name, and those the skin lacks are skipped. TrackHover later marks the card under
 * the pointer and shows its delete buttons.
 */
#include "kitbag/question_list_ui.h"

#include <strings.h>

#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/skin_builder.h"
#include "platform/ui/skinned_window.h"

namespace kitbag {

namespace ui = crest::ui;

namespace {

constexpr const char* kCardSkin = "QuestionListUI.xml";
// TrackHover compares these texts with the stored attribute, so another spelling of the same
// colour counts as a different colour.
constexpr const char* kHoverBorder = "#ff00c0ff";
constexpr const char* kPlainBorder = "#ffd9d9d9";
constexpr const char* kDeleteButtons[] = {"btn_delete_single", "btn_delete_yes_no",
                                          "btn_delete_short"};
// The card controls that carry the question's number.
constexpr const char* kNumberedControls[] = {
    "radio_single",      "radio_yes_no",     "radio_short", "radio_multiple",
    "btn_input",         "btn_up",           "btn_add",     "btn_delete_single",
    "btn_delete_yes_no", "btn_delete_short", "answer_E",    "answer_F"};

ui::Control* Part(ui::Control& card, const char* name) { return card.FindControl(name); }

void Show(ui::Control& card, const char* name, bool visible) {
    if (ui::Control* c = Part(card, name)) c->SetVisible(visible);
}

void SetHeight(ui::Control& card, int height) {
    if (ui::Control* frame = Part(card, "itemwnd"))
        frame->SetAttribute("height", std::to_string(height));
}

// Does nothing when the part is missing or is not an Option.
void Select(ui::Control& card, const char* name) {
    if (auto* option = dynamic_cast<ui::Option*>(Part(card, name))) option->Selected(true, true);
}

}  // namespace

// The name is matched without regard to case. BuildCard passes this function to the skin builder
// too, so a QuestionList element inside a card template is also recognised.
std::unique_ptr<ui::Control> MakeQuestionControl(const std::string& class_name) {
    if (strcasecmp(class_name.c_str(), "QuestionList") == 0)
        return std::make_unique<CQuestionListUI>();
    return nullptr;
}

// Needs a SkinnedWindow as host, because the template is built with that window's resources.
// Without one the result is null and nothing is logged; a template that cannot be read is logged.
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

// Returns the new card, which the list owns, or null when no card could be built.
ui::Control* CQuestionListUI::AddEditCard(const QuestionRecord& q) {
    std::unique_ptr<ui::Control> card = BuildCard();
    if (!card) return nullptr;
    ui::Control* container = Part(*card, "edit_container");
    // The template's own state sets the starting height. q.EditOpen can only open the container
    // further down; when it is false, the template's state stands.
    SetHeight(*card,
              container != nullptr && container->IsVisible() ? kCardHeightOpen : kCardHeight);
    if (ui::Control* text = Part(*card, "edit_text"); text != nullptr && container != nullptr) {
        text->SetText(q.QueTitle);
        if (q.EditOpen) {
            Show(*card, "btn_input", false);
            Show(*card, "btn_up", true);
            container->SetVisible(true);
            SetHeight(*card, kCardHeightOpen);
        }
    }
    if (ui::Control* caption = Part(*card, "text_no"))
        caption->SetText(QuestionOrdinalText(q.Index));
    // The number is stored on each control, so that the control alone tells which question it
    // belongs to. For Index 3 they carry "3", and the type options join the group
    // "radio_question_3".
    const std::string number = std::to_string(q.Index);
    for (const char* name : kNumberedControls)
        if (ui::Control* c = Part(*card, name)) c->SetUserData(number);
    // Each card's type options form a group of their own.
    for (const char* name : {"radio_single", "radio_multiple", "radio_short", "radio_yes_no"})
        if (ui::Control* c = Part(*card, name))
            c->SetAttribute("group", "radio_question_" + number);
    switch (q.QueType) {
        case 0:
        case 1:
            // Types 0 and 1 share the block of lettered options and differ only in the type option
            // that is selected.
            Select(*card, q.QueType == 0 ? "radio_single" : "radio_multiple");
            Show(*card, "answer_single", true);
            if (q.HasOptionE) Show(*card, "answer_E", true);
            if (q.HasOptionF) {
                Show(*card, "answer_F", true);
                // F is the last option this code can show, so adding is switched off once it is
                // there.
                if (ui::Control* add = Part(*card, "btn_add")) add->SetEnabled(false);
            }
            break;
        case 2:
            Select(*card, "radio_short");
            Show(*card, "answer_short", true);
            break;
        case 3:
            Select(*card, "radio_yes_no");
            Show(*card, "answer_yes_no", true);
            break;
        // An unknown type still adds the card, with no type selected and no answer block switched
        // on.
        default:
            break;
    }
    // The pointer is taken before the move, because card is empty once the list owns the control.
    ui::Control* added = card.get();
    Add(std::move(card));
    return added;
}

// Uses the same template as the editing form, but hides the editing half and shows the answering
// half. The return value follows the same rule as AddEditCard.
ui::Control* CQuestionListUI::AddAnswerCard(const QuestionRecord& q) {
    std::unique_ptr<ui::Control> card = BuildCard();
    if (!card) return nullptr;
    Show(*card, "question_vertical", false);
    Show(*card, "answer_vertical", true);
    if (ui::Control* frame = Part(*card, "itemwnd")) {
        frame->SetAttribute("inset", "5,5,5,5");
        frame->SetAttribute("width", "1070");
    }
    // The height is collected here and applied once at the end, since a missing title can still
    // change it.
    int height = kAnswerCardHeight;
    if (ui::Control* caption = Part(*card, "answer_text_no"))
        caption->SetText(QuestionOrdinalText(q.Index));
    if (ui::Control* text = Part(*card, "answer_edit_text")) text->SetText(q.QueTitle);
    // Without a title the text container gives way to a tip. The height for this case is used only
    // if the skin has the tip control.
    if (q.QueTitle.empty()) {
        Show(*card, "answer_edit_container", false);
        if (ui::Control* tip = Part(*card, "answer_text_tip")) {
            tip->SetVisible(true);
            height = kAnswerCardHeightNoText;
        }
    }
    // Indexed by QueType, so the order must match the cases of the switch below: type 2 picks the
    // third name and shows the block for short answers. The range check keeps other values from
    // reading past the array.
    static const char* const kTypeNames[] = {"单选题", "多选题", "简答题", "判断题"};
    if (q.QueType >= 0 && q.QueType <= 3) {
        if (ui::Control* type = Part(*card, "answer_text_type"))
            type->SetText(kTypeNames[q.QueType]);
    }
    switch (q.QueType) {
        case 0:
        case 1:
            Show(*card, "answer_type_single", true);
            if (q.HasOptionE) Show(*card, "answer_single_E", true);
            if (q.HasOptionF) Show(*card, "answer_single_F", true);
            break;
        case 2:
            Show(*card, "answer_type_short", true);
            break;
        case 3:
            Show(*card, "answer_type_yes_no", true);
            break;
        default:
            break;
    }
    SetHeight(*card, height);
    ui::Control* added = card.get();
    Add(std::move(card));
    return added;
}

// pt must be in the same coordinates as the controls' GetPos. A disabled list keeps whatever
// highlight it had.
void CQuestionListUI::TrackHover(QPoint pt) {
    if (!IsEnabled()) return;
    for (int i = 0; i < GetCount(); ++i) {
        ui::Control* card = GetItemAt(i);
        ui::Control* frame = card->FindControl("itemwnd");
        ui::Control* editing = card->FindControl("question_vertical");
        if (frame == nullptr || editing == nullptr) continue;
        const QRect r = frame->GetPos();
        // The edges themselves do not count as inside, and QRect::right() is left + width - 1. A
        // frame with left 10 and width 100 therefore accepts x from 11 to 108.
        const bool inside =
            r.left() < pt.x() && pt.x() < r.right() && r.top() < pt.y() && pt.y() < r.bottom();
        // The border colour doubles as the remembered hover state. If it is already the wanted
        // one, the card is left alone, so moving within a card changes no attributes and toggles
        // no buttons.
        if (editing->GetAttribute("bordercolor") == (inside ? kHoverBorder : kPlainBorder))
            continue;
        editing->SetAttribute("bordercolor", inside ? kHoverBorder : kPlainBorder);
        for (const char* name : kDeleteButtons)
            if (ui::Control* button = card->FindControl(name)) button->SetVisible(inside);
    }
}

}  // namespace kitbag
