#pragma once
// What the answer window does while the students answer, apart from its
// controls: the question shown, collecting, stopping with its countdown,
// asking again, moving between questions, the students' answers and the
// remote control's previous and next, and every "T|PT_Question..." text the
// students get. The window shows `strip()` after each event.

#include <chrono>
#include <functional>
#include <string>

#include "kitbag/question_context.h"
#include "platform/win/types.h"

namespace kitbag {

// The strip's controls as they should show.
struct AnswerStrip {
    std::string caption;  // "question_text_no"
    bool previous_enabled = false;
    bool next_enabled = false;
    std::string count;  // "text_count"
    bool progress_shown = true;
    bool stop_shown = true;
    bool stop_enabled = true;
    bool detail_shown = false;
    bool detail_enabled = true;
    bool again_enabled = false;
};

// The stop countdown: five steps of `countdown_step`, or, in race mode and
// when the chosen student answered, one step of `quick_stop`. Settings
// "AnswerCountdownStepMs" and "AnswerQuickStopMs" under Kitbag's key.
struct AnswerTimings {
    std::chrono::milliseconds countdown_step{1000};
    std::chrono::milliseconds quick_stop{10};
};
AnswerTimings LoadAnswerTimings();

class AnswerCollection {
  public:
    struct Services {
        // A command to the students (empty target: all of them).
        std::function<void(std::string command, std::string target)> post;
        // The upload of the question at `position` (0-based), after a wait when asked.
        std::function<void(int position, bool wait)> start_upload;
        std::function<void(std::chrono::milliseconds interval)> start_timer;
        std::function<void()> kill_timer;
    };

    // `chosen_id`: the student chosen to answer in mode "3" ("" for none).
    AnswerCollection(QuestionContext& context, std::string chosen_id, Services services,
                     AnswerTimings timings = {});

    // The window opens on the first question.
    void Open();
    void ShowQuestion();
    void RefreshAnsweredCount();
    void StopAnswering(bool countdown);
    // One step of the stop countdown.
    void Tick();
    void Again();
    void Previous();
    void Next();
    // A text of the teacher program: a student's answer, or the remote
    // control's "LastQuestion" / "NextQuestion".
    void OnText(const std::string& text);

    int current() const { return current_; }
    bool answering_open() const { return open_; }
    bool answering_ended() const { return ended_; }
    bool stopping() const { return stopping_; }
    int countdown() const { return countdown_; }
    const AnswerStrip& strip() const { return strip_; }
    // Changes each time the current question is shown anew (its card is built again).
    int shown() const { return shown_; }

  private:
    QuestionRecord* ByNumber(int number);
    bool FinishedNumber(int number);
    void Leave(int step);
    void Post(const std::string& command) const;

    QuestionContext& context_;
    std::string chosen_;
    Services services_;
    AnswerTimings timings_;
    AnswerStrip strip_;
    int current_ = 0;
    int countdown_ = 5;
    bool open_ = false;
    bool ended_ = false;
    bool stopping_ = false;
    int shown_ = 0;
};

// Where the strip goes when its detail area opens or closes: 245 higher and
// 345 high (the top at 0 at least), or back down and 100 high.
crest::win::Rect DetailPlacement(bool expanded, const crest::win::Rect& now);

}  // namespace kitbag
