#pragma once
// What the composing window does to the question list, apart from the cards
// that show it: adding and deleting questions, the extra options E and F, and
// the start command that sends the questions to the students.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

// The window's own buttons never make a sixth question.
inline constexpr std::size_t kMaxQuestions = 5;

// The caption of question `n`: "第一题" to "第五题"; "" for any other number.
std::string QuestionOrdinalText(int n);

// A new question numbered `index` (single choice, options A to D).
QuestionRecord NewQuestion(int index);

// Appends a question numbered count + 1; false with kMaxQuestions or more.
bool AppendQuestion(std::vector<QuestionRecord>& list);

// Removes every question numbered `number` and numbers the rest 1, 2, ...;
// false (nothing changed) when the list holds one question or none.
bool DeleteQuestion(std::vector<QuestionRecord>& list, int number);

// Index = position + 1 for every question.
void Renumber(std::vector<QuestionRecord>& list);

// The position a card control's user data (the decimal question number)
// stands for: that number - 1, when it names both a question and a card.
// A loaded file keeps its own numbers, so a number may point past the list.
std::optional<std::size_t> QuestionPosition(std::string_view user_data, std::size_t questions,
                                            std::size_t cards);

// 4, plus one for E and one for F.
int OptionCount(const QuestionRecord& q);

// "btn_add": shows E, or F once E is shown.
struct OptionAdded {
    char shown = 0;  // 'E' or 'F'; 0 when both were shown already
    bool add_enabled = true;
};
OptionAdded AddOption(QuestionRecord& q);

// A click on the extra option `option` ('E' or 'F'), with the option's state
// before the click: selected, the pointer in its delete zone, and showing the
// marked picture.
struct ExtraOptionClick {
    enum Step { kRemoved, kPlain, kMarked } step = kMarked;
    char hidden = 0;       // kRemoved: the option to hide ('E' or 'F')
    bool plain_e = false;  // kRemoved: E takes the plain look (F went instead of it)
};
ExtraOptionClick ClickExtraOption(QuestionRecord& q, char option, bool selected,
                                  bool in_delete_zone, bool marked);

// The delete mark of an option: left + 32 < x < right and top < y < top + 16.
bool InDeleteZone(int left, int top, int right, int x, int y);

// The text of a question box as the students get it: every "\r\n" and "\r"
// becomes "\n".
std::string NormaliseLineBreaks(std::string_view text);

// Empties every student's answers and marks no question finished, as a new
// round of answering begins.
void ResetAnswering(QuestionContext& context);

// "T|PT_QuestionStart|" + mode + "|" + the questions' JSON; in mode "3"
// followed by "|" + id + "|" + name of the chosen student. A refusal holds
// the prompt for the teacher instead.
struct StartCommand {
    std::string text;
    std::string refusal;
};
StartCommand BuildStartCommand(const std::string& mode,
                               const std::vector<QuestionRecord>& questions,
                               const StudentRecord* chosen);

}  // namespace kitbag
