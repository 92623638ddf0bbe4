#pragma once
// What the demo's students do when the teacher starts a question
// ("T|PT_QuestionStart|<mode>|<questions JSON>[|<id>|<name>]"): each student
// the question is for answers every question of it after a short random
// delay (one of the question's options, a few of them, right or wrong, or a
// short text), and a few of them then ask the teacher a question with a
// picture: the picture is put into the classroom's download folder, where a
// student's upload lands, and the question names it.

#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "student_class.h"

namespace lesson {

struct DemoAnswerOptions {
    // The range of a student's delay before answering.
    std::chrono::milliseconds least_delay{1000};
    std::chrono::milliseconds most_delay{6000};
    // Every `asking`-th student (the 2nd, the 5th, ... of the class) follows
    // the answer with a question with a picture; 0: none does.
    int asking = 3;
    // The classroom's download folder for the picture; empty: no such folder
    // yet, and the question is not sent.
    std::function<std::string()> download_folder;
};

class DemoAnswers {
  public:
    explicit DemoAnswers(DemoAnswerOptions options, unsigned seed = std::random_device{}());

    // The replies of `student` to the start text; none when the text is not
    // a question start or the question is for another student.
    std::vector<Reply> RepliesTo(const Student& student, const std::string& start);

    // The answers JSON for the questions of a start text ("[]" for none).
    std::string AnswersTo(const std::string& questions_json);

  private:
    std::string PickAnswer(int type, int options);

    DemoAnswerOptions options_;
    std::mutex mutex_;  // guards random_ and pictures_ (students answer on threads of their own)
    std::mt19937 random_;
    int pictures_ = 0;
};

// The start text taken apart: the answer mode ("1" all, "2" race, "3" one
// student), the questions JSON and, in mode "3", the chosen student's id.
struct QuestionStart {
    std::string mode;
    std::string questions;
    std::string chosen_id;
};
bool ParseQuestionStart(const std::string& text, QuestionStart* start);

// Writes a small PNG picture to `path`.
bool WriteQuestionPicture(const std::string& path, int shade);

}  // namespace lesson
