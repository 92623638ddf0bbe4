/*
 * Runs the collecting of answers to one question at a time: it shows the question, counts who has
 * answered, stops with a countdown, and then starts the upload. User actions, timer ticks and
 * student texts all change the same few flags: open_ while a question is shown and not stopped,
 * stopping_ while the countdown runs, and ended_ once answers are dropped. The results go into
 * strip_ for the window to draw, and commands go out through services_. Start with Open;
 * StopAnswering starts the timer that drives Tick, which completes the stop.
 */
#include "kitbag/answer_collection.h"

#include <algorithm>
#include <cstdio>

#include "kitbag/answer_intake.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"
#include "kitbag/web_client.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace kitbag {

namespace {

constexpr int kCountdownSeconds = 5;
constexpr int kStripWidth = 1070;
constexpr int kDetailHeight = 245;

std::string CountdownText(int seconds) {
    char text[64];
    std::snprintf(text, sizeof(text), "正在收取答案...  %ds", seconds);
    return text;
}

}  // namespace

AnswerTimings LoadAnswerTimings() {
    using namespace crest::registry;
    AnswerTimings timings;
    Key key;
    // Without the key, the defaults built into AnswerTimings apply.
    if (!Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key))) return timings;
    ReadMilliseconds(key, "AnswerCountdownStepMs", &timings.countdown_step);
    ReadMilliseconds(key, "AnswerQuickStopMs", &timings.quick_stop);
    return timings;
}

AnswerCollection::AnswerCollection(QuestionContext& context, std::string chosen_id,
                                   Services services, AnswerTimings timings)
    : context_(context),
      chosen_(std::move(chosen_id)),
      services_(std::move(services)),
      timings_(timings) {}

void AnswerCollection::Post(const std::string& command) const {
    // The empty target addresses all students.
    if (services_.post) services_.post(command, "");
}

// Looks up by Index, which counts from 1, while current_ is a position from 0. StopAnswering marks
// the record by position and FinishedNumber reads it by Index, so Index must equal position plus
// one.
QuestionRecord* AnswerCollection::ByNumber(int number) {
    for (QuestionRecord& q : context_.QuestionList)
        if (q.Index == number) return &q;
    return nullptr;
}

bool AnswerCollection::FinishedNumber(int number) {
    const QuestionRecord* q = ByNumber(number);
    return q != nullptr && q->Finished;
}

void AnswerCollection::Open() {
    ended_ = false;
    ShowQuestion();
    RefreshAnsweredCount();
    Post("T|PT_QuestionSwitch|" + std::to_string(current_ + 1) + "|0");
}

void AnswerCollection::ShowQuestion() {
    const int count = static_cast<int>(context_.QuestionList.size());
    if (current_ < 0 || count == 0) return;
    ++shown_;
    strip_.caption = QuestionOrdinalText(current_ + 1);
    strip_.previous_enabled = count > 1 && current_ > 0;
    strip_.next_enabled = count > 1 && current_ < count - 1;
    open_ = true;
    // Must be cleared before the refresh, which does nothing while it is set. As open_ is now
    // true, a countdown still running from another question is killed at its next Tick.
    stopping_ = false;
    RefreshAnsweredCount();
    strip_.stop_enabled = true;
    strip_.stop_shown = true;
    strip_.detail_shown = false;
    strip_.again_enabled = false;
    // Comes after the refresh because it replaces the count text and hides the progress that the
    // refresh has just set.
    if (FinishedNumber(current_ + 1)) {
        strip_.detail_enabled = true;
        strip_.detail_shown = true;
        strip_.again_enabled = true;
        strip_.stop_enabled = false;
        strip_.stop_shown = false;
        strip_.count = context_.AnswerMode == "2" ? "该题已抢答完毕" : "该题已作答完毕";
        strip_.progress_shown = false;
    }
}

void AnswerCollection::RefreshAnsweredCount() {
    // The countdown text shares strip_.count, so an answer that arrives during the countdown must
    // not overwrite it.
    if (stopping_) return;
    int answered = 0;
    // Counts students, not answers: each adds at most one, however many entries he has.
    for (const auto& student : context_.Students)
        if (std::any_of(student->Answers.begin(), student->Answers.end(),
                        [this](const AnswerEntry& a) { return a.Index == current_ + 1; }))
            ++answered;
    char text[64];
    std::snprintf(text, sizeof(text), "（%d/%d）", answered,
                  static_cast<int>(context_.Students.size()));
    strip_.count = text;
    strip_.progress_shown = true;
}

// Begins the stop; Tick finishes it. Answers are still taken during the countdown unless the
// caller has set ended_ first.
void AnswerCollection::StopAnswering(bool countdown) {
    if (current_ >= 0 && static_cast<std::size_t>(current_) < context_.QuestionList.size())
        context_.QuestionList[static_cast<std::size_t>(current_)].Finished = true;
    Post("T|PT_QuestionStop");
    open_ = false;
    std::chrono::milliseconds interval = timings_.quick_stop;
    // Mode "2" ignores the countdown flag. The short way uses a count of 1, so the first Tick
    // after quick_stop ends it; the long way takes five ticks of countdown_step.
    if (context_.AnswerMode != "2" && countdown) {
        countdown_ = kCountdownSeconds;
        interval = timings_.countdown_step;
    } else {
        countdown_ = 1;
    }
    strip_.count = CountdownText(countdown_);
    strip_.progress_shown = false;
    strip_.stop_enabled = false;
    if (services_.start_timer) services_.start_timer(interval);
    stopping_ = true;
}

void AnswerCollection::Tick() {
    if (open_) {
        // The question was shown again meanwhile.
        if (services_.kill_timer) services_.kill_timer();
        stopping_ = false;
        return;
    }
    strip_.progress_shown = false;
    // From 5 the ticks show 4, 3, 2 and 1; the fifth reaches 0 and goes on to the closing steps
    // below.
    --countdown_;
    strip_.count = CountdownText(countdown_);
    if (countdown_ > 0) return;
    if (services_.kill_timer) services_.kill_timer();
    // From here on OnText drops answers, so the upload started below works on a settled set.
    ended_ = true;
    stopping_ = false;
    strip_.count = "答案收取完毕";
    strip_.detail_enabled = true;
    strip_.detail_shown = true;
    strip_.again_enabled = true;
    strip_.stop_shown = false;
    Post("T|PT_QuestionSwitch|" + std::to_string(current_ + 1) + "|1");
    if (services_.start_upload) services_.start_upload(current_, false);
}

void AnswerCollection::Again() {
    ended_ = false;
    const int number = current_ + 1;
    if (QuestionRecord* q = ByNumber(number)) q->Finished = false;
    for (const auto& student : context_.Students) {
        auto& answers = student->Answers;
        const auto first =
            std::find_if(answers.begin(), answers.end(),
                         [number](const AnswerEntry& a) { return a.Index == number; });
        // One erase is enough, because the intake overwrites an existing entry for a number
        // instead of adding a second.
        if (first != answers.end()) answers.erase(first);
    }
    Post("T|PT_QuestionAgain|" + std::to_string(number));
    Post("T|PT_QuestionSwitch|" + std::to_string(number) + "|0");
    strip_.detail_enabled = false;
    strip_.detail_shown = false;
    strip_.again_enabled = false;
    strip_.stop_shown = true;
    strip_.stop_enabled = true;
    strip_.progress_shown = true;
    // Follows the erasing, so the count no longer includes the discarded answers.
    RefreshAnsweredCount();
}

void AnswerCollection::Leave(int step) {
    QuestionRecord* q = ByNumber(current_ + 1);
    if (q == nullptr || !q->Finished) {
        // A question left while the students answer it ends here; its upload
        // waits for the answers under way.
        if (q != nullptr) q->Finished = true;
        Post("T|PT_QuestionStop");
        if (services_.start_upload) services_.start_upload(current_, true);
    } else if (stopping_) {
        // StopAnswering has already marked this question finished, but its countdown is still
        // running. ShowQuestion will set open_, which makes Tick give up before its own upload, so
        // the upload has to start here.
        if (services_.start_upload) services_.start_upload(current_, true);
    }
    RefreshAnsweredCount();
    current_ += step;
    ended_ = false;
    ShowQuestion();
    Post("T|PT_QuestionSwitch|" + std::to_string(current_ + 1) + "|" +
         (FinishedNumber(current_ + 1) ? "1" : "0"));
}

void AnswerCollection::Previous() {
    if (current_ > 0) Leave(-1);
}

void AnswerCollection::Next() {
    if (current_ < static_cast<int>(context_.QuestionList.size()) - 1) Leave(1);
}

void AnswerCollection::OnText(const std::string& text) {
    if (text.find("PS_QuestionAnswer") != std::string::npos) {
        if (ended_) {
            WriteOperationLog("作答已结束...");
            return;
        }
        const auto parts = SplitAnswerText(text);
        if (!parts) return;
        IntakeServices intake;
        intake.refresh_count = [this] { RefreshAnsweredCount(); };
        intake.post = services_.post;
        // Gives "id|name" when the answer was taken and an empty text when it was refused, so a
        // refused answer can't end the question.
        const std::string result =
            SaveStuAnwerInfo(context_, parts->sender, parts->rest, current_, intake);
        if (result.empty()) return;
        // The client's kind ends answering only in the mode it belongs to.
        if (parts->kind == "2" && context_.AnswerMode == "2") {
            Post("T|PT_QuestionResult|" + result);
            // Set before the stop, so that later answers are dropped at once instead of being
            // taken until the timer fires. The first accepted answer therefore decides the
            // question.
            ended_ = true;
            StopAnswering(true);
        } else if (parts->kind == "3" && context_.AnswerMode == "3" &&
                   result.substr(0, result.find('|')) == chosen_) {
            // In mode "3" only the chosen student's answer ends the question, and without the
            // five-step countdown.
            StopAnswering(false);
        }
        return;
    }
    if (text.find("LastQuestion") != std::string::npos) {
        Previous();
    } else if (text.find("NextQuestion") != std::string::npos) {
        Next();
    }
}

// Moves the top edge by the detail height so that the bottom edge stays put: at y 600 and height
// 100, expanding gives y 355 and height 345, both ending at 700. Above y 245 the top stops at 0.
crest::win::Rect DetailPlacement(bool expanded, const crest::win::Rect& now) {
    if (expanded) return {now.x, now.y + kDetailHeight, kStripWidth, 100};
    return {now.x, std::max(now.y - kDetailHeight, 0), kStripWidth, 345};
}

}  // namespace kitbag
