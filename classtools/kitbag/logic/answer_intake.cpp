/*
 * Takes a student's answer message apart and stores its answers in the question context.
 * SplitAnswerText cuts off the sender and the kind; SaveStuAnwerInfo then finds the student,
 * checks that the sender's address is his, and goes through the JSON array of answers. Each stage
 * can refuse the message, which is logged and gives an empty result. The student list and its
 * records are changed in place, so the answer count is refreshed only after the array has been
 * handled.
 */
#include "kitbag/answer_intake.h"

#include <memory>

#include "json_text.h"
#include "kitbag/operation_log.h"
#include "platform/text/codepage.h"

namespace kitbag {

namespace {

constexpr const char* kFormatError = "返回数据格式错误！";
constexpr const char* kJsonError = "执行SaveStuAnwerInfo失败！返回Json有误！";

// What a single-choice answer's text stands for: its first byte (in the
// ANSI code page) less 'A', as a signed byte.
int ChoiceOf(const std::string& text) {
    // "C" is byte 67 and gives 2. Only the first byte counts, so "AB" is stored as 0.
    const std::string ansi = crest::text::Utf8ToAnsi(text);
    return static_cast<signed char>(ansi.empty() ? 0 : ansi[0]) - 'A';
}

// The decimal number the text starts with; 0 when it starts with no digit.
int JudgeOf(const std::string& text) {
    int value = 0;
    // Stopping after nine digits keeps the value at 999999999 or less, which fits an int.
    for (std::size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

void StoreValue(AnswerEntry& entry, const std::string& text) {
    switch (entry.QueType) {
        case 0:
            entry.Choice = ChoiceOf(text);
            break;
        case 3:
            entry.Judge = JudgeOf(text);
            break;
        case 1:
        case 2:
            entry.Text = text;
            break;
        default:
            break;
    }
}

// A number member: its value, 0 when missing; nullopt when present and no
// whole number.
std::optional<int> IntMember(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    // An explicit JSON null counts as missing too. The caller must check first that the value is
    // an object, since looking up a name needs one.
    if (member.isNull()) return 0;
    if (!member.isInt()) return std::nullopt;
    return member.asInt();
}

bool AddressHeldByAnother(const StudentList& list, const StudentRecord* record,
                          const std::string& address) {
    // Compares record pointers, so a new student who is not yet in the list is checked against
    // everyone in it.
    for (const auto& other : list)
        if (other.get() != record && other->StudentIP == address) return true;
    return false;
}

}  // namespace

// Expects head|kind|rest, with the sender in double quotes inside the head. For example,
// x"S"|2|7|N|[] gives sender S, kind 2 and rest 7|N|[]. Without a quoted sender the split
// succeeds, but SaveStuAnwerInfo refuses the empty sender.
std::optional<AnswerText> SplitAnswerText(std::string_view text) {
    const auto first = text.find('|');
    const auto second = first == std::string_view::npos ? first : text.find('|', first + 1);
    if (second == std::string_view::npos) {
        WriteOperationLog("%s", kFormatError);
        return std::nullopt;
    }
    AnswerText parts;
    parts.kind = std::string(text.substr(first + 1, second - first - 1));
    parts.rest = std::string(text.substr(second + 1));
    const std::string_view head = text.substr(0, first);
    if (const auto open = head.find('"'); open != std::string_view::npos) {
        const auto close = head.find('"', open + 1);
        if (close != std::string_view::npos)
            parts.sender = std::string(head.substr(open + 1, close - open - 1));
    }
    return parts;
}

std::string SaveStuAnwerInfo(QuestionContext& context, const std::string& sender,
                             std::string_view rest, int current, const IntakeServices& services) {
    const auto id_end = rest.find('|');
    const auto name_end = id_end == std::string_view::npos ? id_end : rest.find('|', id_end + 1);
    if (name_end == std::string_view::npos) {
        WriteOperationLog("%s", kFormatError);
        return std::string();
    }
    const std::string id(rest.substr(0, id_end));
    const std::string name(rest.substr(id_end + 1, name_end - id_end - 1));
    const std::string_view answers = rest.substr(name_end + 1);

    StudentRecord* student = context.Students.FindById(id);
    // Owns a new student's record until Adopt takes it; a return before that frees it and leaves
    // the list unchanged.
    std::unique_ptr<StudentRecord> added;
    if (student == nullptr) {
        // With a roster loaded, an unknown id is refused. Without one, the list grows from the
        // students who answer.
        if (context.RosterLoaded) {
            WriteOperationLog("非本班学生作答：%s", id.c_str());
            return std::string();
        }
        added = std::make_unique<StudentRecord>();
        added->Index = static_cast<int>(context.Students.size());
        added->StudentID = id;
        added->StudentName = name;
        student = added.get();
    }
    // Only the student's own client answers for him.
    const bool own =
        !sender.empty() &&
        (student->StudentIP == sender ||
         (student->StudentIP.empty() && !AddressHeldByAnother(context.Students, student, sender)));
    if (!own) {
        WriteOperationLog("拒收作答：%s 的答案来自 %s，该生地址为 %s", id.c_str(), sender.c_str(),
                          student->StudentIP.c_str());
        return std::string();
    }
    // The first accepted sender becomes the student's address, and later messages must come from
    // it. This is kept even when the answers below are refused.
    student->StudentIP = sender;

    const auto refuse_to_sender = [&](int number) {
        if (services.post)
            services.post("T|PT_QuestionAnswer|ReceivedError|" + std::to_string(number), sender);
    };
    const auto value = ReadJson(answers);
    if (!value || !value->isArray()) {
        WriteOperationLog("%s", kJsonError);
        return std::string();
    }
    // Null when current is out of range, in which case the type check against the question is
    // skipped.
    const QuestionRecord* question =
        current >= 0 && static_cast<std::size_t>(current) < context.QuestionList.size()
            ? &context.QuestionList[static_cast<std::size_t>(current)]
            : nullptr;
    const int current_number = current + 1;
    bool counted = false;
    bool taken = true;
    // Answers are stored as they are read. A refusal ends the loop, but what a listed student had
    // stored before it stays.
    for (Json::ArrayIndex n = 0; n < value->size() && taken; ++n) {
        const Json::Value& element = (*value)[n];
        const auto text = element.isObject() ? TextMember(element, "StuAnswer") : std::nullopt;
        const auto number_member = element.isObject() ? IntMember(element, "Index") : std::nullopt;
        const auto type_member = element.isObject() ? IntMember(element, "QueType") : std::nullopt;
        if (!text || !number_member || !type_member) {
            WriteOperationLog("%s", kJsonError);
            taken = false;
            break;
        }
        const int number = number_member.value_or(0);
        const int type = type_member.value_or(0);
        if (text->empty()) {
            WriteOperationLog("答案为空...");
            refuse_to_sender(current_number);
            taken = false;
            break;
        }
        // Compares only the current question's type. An answer to another number is checked just
        // against the student's own earlier entry.
        if (question != nullptr && number == current_number && question->QueType != type) {
            WriteOperationLog("%s|%s 提交答案错误 --> 题型不一致：%d --> %d", id.c_str(),
                              name.c_str(), question->QueType, type);
            refuse_to_sender(number);
            taken = false;
            break;
        }
        bool found = false;
        for (AnswerEntry& entry : student->Answers) {
            if (entry.Index != number) continue;
            if (entry.QueType != type) {
                WriteOperationLog("两次题型不一致：%d --> %d", entry.QueType, type);
                taken = false;
                break;
            }
            // A repeated answer replaces the old one and leaves counted unset, because the student
            // is already in the count.
            StoreValue(entry, *text);
            found = true;
        }
        // After a type conflict this continue also ends the outer loop, whose condition tests
        // taken.
        if (!taken || found) continue;
        AnswerEntry entry;
        entry.Position = static_cast<int>(n);
        entry.Index = number;
        entry.QueType = type;
        StoreValue(entry, *text);
        student->Answers.push_back(std::move(entry));
        if (number == current_number) counted = true;
    }
    // A new student joins the list with what he answered, taken or not, so
    // the count below sees him; a refused answer of a new student leaves the
    // list as it was.
    if (added && taken) {
        WriteOperationLog("本班学生列表为空 --> 增加学生：%s", id.c_str());
        context.Students.Adopt(std::move(added));
    }
    if (counted && services.refresh_count) services.refresh_count();
    return taken ? id + "|" + name : std::string();
}

}  // namespace kitbag
