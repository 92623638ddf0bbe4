#pragma once
// A lesson as a teacher takes it: a list of steps, each waiting for what the
// teacher would wait for (a window, a text, what a peer received) and then
// acting. The steps run from the GUI loop, inside whatever modal loop the
// program runs at that moment; a step whose wait passes its deadline fails
// the test, names itself and ends every modal loop, so the program returns.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lesson {

class LessonScript {
  public:
    using Check = std::function<bool()>;
    using Act = std::function<void()>;

    explicit LessonScript(std::chrono::milliseconds deadline) : deadline_(deadline) {}

    // Appends a step: once `ready` holds, `act` runs (it may open a window
    // and run its loop; the next step is polled meanwhile).
    LessonScript& Then(std::string what, Check ready, Act act = {});
    // Starts polling from the GUI loop (call before the program's loop runs).
    void Start();
    // Every step ran.
    bool finished() const { return next_ == steps_.size() && !failed_; }
    bool failed() const { return failed_; }
    // The step now waiting, or the one that failed.
    std::string current() const;

    struct Wait {
        std::string step;
        std::chrono::milliseconds took{0};
    };
    // The longest wait of a step for its condition.
    Wait LongestWait() const { return longest_; }
    // The longest time between two looks at a step's condition: how long the
    // program kept the GUI thread busy at most (a step's own act counts).
    Wait LongestBusy() const { return longest_busy_; }

  private:
    struct Step {
        std::string what;
        Check ready;
        Act act;
    };
    void Poll();
    void Fail(const std::string& why);

    std::chrono::milliseconds deadline_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::chrono::steady_clock::time_point waiting_since_;
    Wait longest_;
    Wait longest_busy_;
    std::chrono::steady_clock::time_point last_poll_;
};

}  // namespace lesson
