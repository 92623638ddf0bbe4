/*
 * Saves a list of questions as JSON and loads it again. Saving turns the records into JSON,
 * converts the text from UTF-8 to the ANSI code page with CRLF line ends, and replaces the file
 * through a temporary one. Loading reverses the encoding and checks the shape of every element
 * before it builds records.
 */
#include "kitbag/last_question_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "json_text.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_json.h"
#include "kitbag/question_list.h"
#include "platform/text/codepage.h"

namespace kitbag {

namespace {

// A file of questions is small; anything larger is not one.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

// A member that must be a whole number when present: 0 when missing.
std::optional<int> NumberMember(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    if (member.isNull()) return 0;
    // isInt also checks the range, so asInt cannot throw on a number too large for an int.
    if (!member.isInt()) return std::nullopt;
    return member.asInt();
}

// Puts a carriage return before every newline without looking at what precedes it, so the input
// must have bare newlines.
std::string ToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    // Asks for one byte more than the limit: a file of 1048576 bytes passes, while a longer one
    // fills the extra byte and is refused. A shorter file ends the read early, and gcount then
    // gives its true size.
    in.read(bytes.data(), kMaxFileBytes + 1);
    if (in.gcount() > kMaxFileBytes) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::string LastQuestionsJson(const std::vector<QuestionRecord>& questions) {
    Json::Value list(Json::arrayValue);
    for (const QuestionRecord& q : questions) {
        Json::Value item(Json::objectValue);
        item["Num"] = q.Index;
        item["QueType"] = q.QueType;
        item["QueTitle"] = q.QueTitle;
        item["OptionsNum"] = q.OptionsNum;
        list.append(item);
    }
    return StyledJson(list);
}

// All or nothing: one element of the wrong shape rejects the whole list. An empty array is valid
// and gives an empty list.
std::optional<std::vector<QuestionRecord>> ParseLastQuestions(std::string_view json) {
    const auto root = ReadJson(json);
    if (!root || !root->isArray()) return std::nullopt;
    std::vector<QuestionRecord> questions;
    for (const Json::Value& element : *root) {
        if (!element.isObject()) return std::nullopt;
        const auto number = NumberMember(element, "Num");
        const auto type = NumberMember(element, "QueType");
        const auto options = NumberMember(element, "OptionsNum");
        auto title = TextMember(element, "QueTitle");
        if (!number || !type || !options || !title) return std::nullopt;
        QuestionRecord q = NewQuestion(*number);
        q.QueType = *type;
        q.QueTitle = std::move(*title);
        q.OptionsNum = *options;
        // The two flags are not in the file but follow from the option count: 5 sets only E, 6
        // sets both, and 4 sets neither.
        q.HasOptionE = *options == 5 || *options == 6;
        q.HasOptionF = *options == 6;
        questions.push_back(std::move(q));
    }
    return questions;
}

std::optional<std::vector<QuestionRecord>> ParseLastQuestionFile(std::string_view bytes) {
    return ParseLastQuestions(crest::text::AnsiToUtf8(bytes));
}

SaveOutcome SaveLastQuestions(const std::string& path,
                              const std::vector<QuestionRecord>& questions) {
    if (path.empty()) return SaveOutcome::kNoFile;
    // A single question without a title is not worth keeping, so nothing is written and an earlier
    // file stays as it is.
    if (questions.size() == 1 && questions.front().QueTitle.empty()) {
        WriteOperationLog("当前题目为一道题且内容为空，为默认状态！");
        return SaveOutcome::kDefaultState;
    }
    const std::string bytes = ToCrLf(crest::text::Utf8ToAnsi(LastQuestionsJson(questions)));
    // Written beside the file and then put in its place, so a failed write
    // never leaves half a file.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after closing, because buffered bytes may fail to reach the disk only then. A
        // file that could not be opened is caught here as well.
        if (!out) {
            std::remove(part.c_str());
            return SaveOutcome::kFailed;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return SaveOutcome::kFailed;
    }
    return SaveOutcome::kWritten;
}

// A missing, oversized or malformed file gives nullopt with the same log entry.
std::optional<std::vector<QuestionRecord>> LoadLastQuestions(const std::string& path) {
    std::optional<std::vector<QuestionRecord>> questions;
    if (const auto bytes = ReadSmallFile(path)) questions = ParseLastQuestionFile(*bytes);
    if (!questions) WriteOperationLog("题目信息 --> Json文件解析失败！");
    return questions;
}

}  // namespace kitbag
