/*
 * Plays the students of a lesson: it takes the text that starts a question round and makes up the
 * replies each student would send. RepliesTo parses the text, has AnswersTo pick a random answer
 * for each question and adds a random delay; some seats also send a question with a picture. The
 * random generator and the picture counter are shared by all students, so both are used under
 * mutex_. The replies are only returned, with their delays, and sending them is left to the
 * caller.
 */
#include "demo_answers.h"

#include <json/json.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <memory>
#include <sstream>

namespace lesson {
namespace {

constexpr std::string_view kStart = "T|PT_QuestionStart|";

constexpr std::array<const char*, 3> kShortAnswers = {"我同意课文的说法", "答案在第二段",
                                                      "因为两边相等"};
constexpr std::array<const char*, 3> kQuestions = {
    "老师，这道题为什么是这个答案？", "第二问我没听懂，能再讲一遍吗？", "我画的图对吗？"};

// One line without indentation, so the JSON fits into a message field; Chinese text stays UTF-8
// and is not escaped.
std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

}  // namespace

// Splits "T|PT_QuestionStart|<mode>|<questions>". In mode 3 an id and a name follow:
// "[...]|s7|Ann" gives chosen_id "s7" and questions "[...]". On false, `start` may already be
// partly filled.
bool ParseQuestionStart(const std::string& text, QuestionStart* start) {
    if (text.rfind(kStart, 0) != 0) return false;
    const std::size_t bar = text.find('|', kStart.size());
    if (bar == std::string::npos) return false;
    start->mode = text.substr(kStart.size(), bar - kStart.size());
    std::string rest = text.substr(bar + 1);
    start->chosen_id.clear();
    if (start->mode == "3") {
        // "...|<id>|<name>" after the questions: the last two fields.
        const std::size_t name_bar = rest.rfind('|');
        // Searching from the end leaves bars inside the questions alone. A name_bar of 0 is ruled
        // out first, because 0 - 1 would wrap round and search the whole string.
        const std::size_t id_bar = name_bar == std::string::npos || name_bar == 0
                                       ? std::string::npos
                                       : rest.rfind('|', name_bar - 1);
        if (id_bar == std::string::npos) return false;
        start->chosen_id = rest.substr(id_bar + 1, name_bar - id_bar - 1);
        rest.resize(id_bar);
    }
    start->questions = rest;
    return true;
}

DemoAnswers::DemoAnswers(DemoAnswerOptions options, unsigned seed)
    : options_(std::move(options)), random_(seed) {}

// Uses random_ without locking, so the caller must hold mutex_. The clamp keeps the letters
// between A and F, with at least A and B to choose from.
std::string DemoAnswers::PickAnswer(int type, int options) {
    options = std::clamp(options, 2, 6);
    std::uniform_int_distribution<int> option(0, options - 1);
    switch (type) {
        case 0:  // one of the options
            return std::string(1, static_cast<char>('A' + option(random_)));
        case 1: {  // a few of them, in order
            std::string chosen;
            for (int i = 0; i < options; ++i)
                if (std::bernoulli_distribution(0.5)(random_)) chosen += static_cast<char>('A' + i);
            // With 4 options, 1 draw in 16 on average picks none; one option is then chosen so
            // that the answer is not empty.
            return chosen.empty() ? std::string(1, static_cast<char>('A' + option(random_)))
                                  : chosen;
        }
        case 2: {  // a short text
            std::uniform_int_distribution<std::size_t> pick(0, kShortAnswers.size() - 1);
            return kShortAnswers[pick(random_)];
        }
        case 3:  // right (1) or wrong (0)
            return std::bernoulli_distribution(0.5)(random_) ? "1" : "0";
        default:
            return "A";
    }
}

// Input that is not a JSON array gives "[]", which RepliesTo takes as nothing to answer.
std::string DemoAnswers::AnswersTo(const std::string& questions_json) {
    Json::Value questions;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(questions_json);
    Json::Value answers(Json::arrayValue);
    if (!Json::parseFromStream(builder, in, &questions, &errors) || !questions.isArray())
        return Compact(answers);
    std::lock_guard lock(mutex_);
    for (const Json::Value& q : questions) {
        // An answer is matched by its Index, so an entry without a whole number there is left out.
        if (!q.isObject() || !q["Index"].isIntegral()) continue;
        // A missing type counts as a single choice and a missing option count as 4.
        const int type = q["QueType"].isIntegral() ? q["QueType"].asInt() : 0;
        const int options = q["OptionsNum"].isIntegral() ? q["OptionsNum"].asInt() : 4;
        Json::Value answer;
        answer["Index"] = q["Index"].asInt();
        answer["QueType"] = type;
        answer["StuAnswer"] = PickAnswer(type, options);
        answers.append(answer);
    }
    return Compact(answers);
}

std::vector<Reply> DemoAnswers::RepliesTo(const Student& student, const std::string& text) {
    QuestionStart start;
    if (!ParseQuestionStart(text, &start)) return {};
    // In mode 3 only the student named in the message replies.
    if (start.mode == "3" && start.chosen_id != student.id) return {};
    const std::string answers = AnswersTo(start.questions);
    if (answers == "[]") return {};
    // With `asking` at 4, the students in seats 1, 5, 9 and so on ask. Without a download folder
    // there is nowhere to put the picture, so nobody does.
    const bool asks =
        options_.asking > 0 && student.seat % options_.asking == 1 && options_.download_folder;
    std::vector<Reply> replies;
    std::chrono::milliseconds delay;
    std::size_t question = 0;
    int picture_number = 0;
    {
        // AnswersTo has released its own lock by now, and this one ends before the replies are put
        // together.
        std::lock_guard lock(mutex_);
        // The distribution needs its lower bound not to exceed the upper one. With least 500 and
        // most 200 the delay is always 500.
        std::uniform_int_distribution<long long> wait(
            options_.least_delay.count(),
            std::max(options_.least_delay.count(), options_.most_delay.count()));
        delay = std::chrono::milliseconds(wait(random_));
        // Drawn even for a student who does not ask, so the random sequence does not depend on who
        // asks.
        question = std::uniform_int_distribution<std::size_t>(0, kQuestions.size() - 1)(random_);
        if (asks) picture_number = ++pictures_;
    }
    replies.push_back(
        {"PS_QuestionAnswer|" + start.mode + "|" + student.id + "|" + student.name + "|" + answers,
         delay,
         {}});
    if (asks) {
        // The picture goes up just before the question that names it.
        const std::string picture = student.id + "_q" + std::to_string(picture_number) + ".png";
        // The callback holds copies and not `this`, so it can run later without the lock or this
        // object.
        auto folder = options_.download_folder;
        const int shade = student.seat;
        replies.push_back(
            {"PS_StudentQuestion|" + std::string(kQuestions[question]) + "|" + picture + "|(null)",
             delay + options_.least_delay, [folder, picture, shade] {
                 const std::string into = folder();
                 // False when no folder is given or the picture cannot be saved.
                 return !into.empty() && WriteQuestionPicture(into + "/" + picture, shade);
             }});
    }
    return replies;
}

bool WriteQuestionPicture(const std::string& path, int shade) {
    // A page of squared paper with a coloured triangle, drawn pixel by pixel
    // (no font or window system is needed).
    QImage picture(320, 240, QImage::Format_RGB32);
    // The colour depends only on `shade`: 1 gives red 40 + 53 = 93 and blue 200 - 37 = 163.
    const QRgb ink = qRgb(40 + (shade * 53) % 200, 90, 200 - (shade * 37) % 150);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            QRgb pixel = (x % 20 == 0 || y % 20 == 0) ? qRgb(200, 215, 235) : qRgb(255, 255, 250);
            // The left edge is upright at x = 61 and the width grows by 3 pixels for every 2 rows:
            // row 100 is filled from 61 to 149. The widest row, 199, ends at 297, inside the 320.
            if (y > 40 && y < 200 && x > 60 && x - 60 < (y - 40) * 3 / 2) pixel = ink;
            picture.setPixel(x, y, pixel);
        }
    }
    return picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace lesson
