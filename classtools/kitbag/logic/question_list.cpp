/*
 * Edits the list of questions, tracks the extra options E and F, and builds the command that
 * starts answering. Question numbers run from 1 in list order, and deletion renumbers them to keep
 * that so. The option functions change the record and return what the caller has to show, so the
 * screen and OptionsNum stay in step.
 */
#include "kitbag/question_list.h"

#include <charconv>

#include "kitbag/question_json.h"

namespace kitbag {

std::string QuestionOrdinalText(int n) {
    static const char* const kCaptions[] = {"第一题", "第二题", "第三题", "第四题", "第五题"};
    if (n < 1 || n > 5) return std::string();
    return kCaptions[n - 1];
}

QuestionRecord NewQuestion(int index) {
    QuestionRecord q;
    q.Index = index;
    return q;
}

bool AppendQuestion(std::vector<QuestionRecord>& list) {
    if (list.size() >= kMaxQuestions) return false;
    // The new number is the old size plus one: after three questions comes 4. This relies on the
    // list being numbered without gaps.
    list.push_back(NewQuestion(static_cast<int>(list.size()) + 1));
    return true;
}

bool DeleteQuestion(std::vector<QuestionRecord>& list, int number) {
    // The last remaining question is kept. Otherwise deleting 2 from 1, 2, 3 leaves 1 and the
    // former 3, now numbered 2.
    if (list.size() <= 1) return false;
    std::erase_if(list, [number](const QuestionRecord& q) { return q.Index == number; });
    Renumber(list);
    return true;
}

void Renumber(std::vector<QuestionRecord>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) list[i].Index = static_cast<int>(i) + 1;
}

std::optional<std::size_t> QuestionPosition(std::string_view user_data, std::size_t questions,
                                            std::size_t cards) {
    int number = 0;
    const auto [end, error] =
        std::from_chars(user_data.data(), user_data.data() + user_data.size(), number);
    // The whole text must be a number from 1 up, so "", "0" and "3x" are refused.
    if (error != std::errc() || end != user_data.data() + user_data.size() || number < 1)
        return std::nullopt;
    const auto position = static_cast<std::size_t>(number - 1);
    // The position must fit both the questions and the cards; "2" gives position 1 only if there
    // are at least two of each.
    if (position >= questions || position >= cards) return std::nullopt;
    return position;
}

int OptionCount(const QuestionRecord& q) {
    return 4 + (q.HasOptionE ? 1 : 0) + (q.HasOptionF ? 1 : 0);
}

OptionAdded AddOption(QuestionRecord& q) {
    OptionAdded added;
    // E always comes before F. The first call takes four options to five; the next shows F, sets
    // six and turns adding off.
    if (!q.HasOptionE) {
        q.HasOptionE = true;
        q.OptionsNum = OptionCount(q);
        added.shown = 'E';
        return added;
    }
    if (!q.HasOptionF) {
        q.HasOptionF = true;
        added.shown = 'F';
    }
    q.OptionsNum = 6;
    added.add_enabled = false;
    return added;
}

ExtraOptionClick ClickExtraOption(QuestionRecord& q, char option, bool selected,
                                  bool in_delete_zone, bool marked) {
    ExtraOptionClick click;
    if (!selected || !marked) return click;  // marked look
    if (!in_delete_zone) {
        click.step = ExtraOptionClick::kPlain;
        return click;
    }
    // With E and F both shown, a click on E's mark hides F, keeps E and leaves five options; a
    // second such click then hides E and leaves four.
    click.step = ExtraOptionClick::kRemoved;
    // Only the last extra option goes: E's mark takes F away while F shows.
    if (option == 'E' && !q.HasOptionF) {
        q.HasOptionE = false;
        click.hidden = 'E';
    } else {
        q.HasOptionF = false;
        click.hidden = 'F';
        click.plain_e = option == 'E';
    }
    q.OptionsNum = OptionCount(q);
    return click;
}

bool InDeleteZone(int left, int top, int right, int x, int y) {
    // All edges are exclusive: left 100, top 50 and right 150 accept x from 133 to 149 and y from
    // 51 to 65.
    return left + 32 < x && x < right && top < y && y < top + 16;
}

std::string NormaliseLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        // Both a lone carriage return and a CR LF pair become one line feed, so "a\r\nb\rc" turns
        // into "a\nb\nc".
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

void ResetAnswering(QuestionContext& context) {
    for (const auto& student : context.Students) student->Answers.clear();
    for (QuestionRecord& q : context.QuestionList) q.Finished = false;
}

StartCommand BuildStartCommand(const std::string& mode,
                               const std::vector<QuestionRecord>& questions,
                               const StudentRecord* chosen) {
    StartCommand command;
    // Mode 3 addresses one student, who must be chosen and have an address. A refusal returns
    // before any command text is built.
    if (mode == "3") {
        if (chosen == nullptr) {
            command.refusal = "未指定学生作答！";
            return command;
        }
        if (chosen->StudentIP.empty()) {
            command.refusal = "该学生未进入课堂！";
            return command;
        }
    }
    command.text = "T|PT_QuestionStart|" + mode + "|" + StartQuestionsJson(questions);
    // The checks above guarantee a chosen student here. The JSON ends in a line break, so the bar
    // before the id starts a new line.
    if (mode == "3") command.text += "|" + chosen->StudentID + "|" + chosen->StudentName;
    return command;
}

}  // namespace kitbag
