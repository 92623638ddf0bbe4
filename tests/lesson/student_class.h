#pragma once
// A class of students at their desks: one classroom client each (a TCP
// connection from its own loopback address, 127.0.0.10 and up), on a thread
// of its own, that does what a student program does when the teacher asks:
// it introduces itself once the classroom server knows it, signs in when the
// roll is called and answers a question when one starts (at once or after a
// delay of its own). Every text a student receives is kept, so a test can ask
// what reached the class.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lesson {

struct Student {
    std::string address;  // 127.0.0.N
    std::string id;       // ST001, ...
    std::string name;
    int seat = 0;  // place in the class, from 0
};

// The pupils of the platform peer's demo class of `size`.
std::vector<Student> DemoClass(int size);

// One text a student sends: its text after "<address>S|", sent `delay` after
// what it answers; `before`, when set, runs first (on the student's thread)
// and a false result drops the text.
struct Reply {
    std::string text;
    std::chrono::milliseconds delay{0};
    std::function<bool()> before;
};

class StudentClass {
  public:
    // What a student sends when a question starts with `start` (the text
    // "T|PT_QuestionStart|..."): nothing, the answer, or more texts. A
    // student keeps receiving while its replies wait.
    using Answerer =
        std::function<std::vector<Reply>(const Student& student, const std::string& start)>;

    explicit StudentClass(std::vector<Student> students);
    ~StudentClass();  // Stop()

    void SetAnswerer(Answerer answerer);
    // Each student connects (again and again until the server accepts or
    // `deadline` passes), registers and waits for the classroom's welcome.
    void Start(int port, std::chrono::milliseconds deadline);
    void Stop();

    int size() const { return static_cast<int>(desks_.size()); }
    // Students the classroom welcomed and who introduced themselves.
    int Introduced() const;
    // Students whose sign-in the teacher's roll call took ("...LoginReturn|0").
    int SignedIn() const;
    // Students that received a text starting with `prefix`.
    int Received(const std::string& prefix) const;
    // Students that could not connect, and why (empty when none).
    std::string Failures() const;
    // The texts student i received, oldest first.
    std::vector<std::string> Texts(int i) const;
    // Sends a text from student i ("<address>S|" is put in front).
    bool Send(int i, const std::string& text);

  private:
    struct Desk;
    int Count(std::atomic<bool> Desk::*flag) const;
    void Run(Desk& desk, int port, std::chrono::milliseconds deadline);

    std::vector<std::unique_ptr<Desk>> desks_;
    std::atomic<bool> stop_{false};
    std::mutex answerer_mutex_;
    Answerer answerer_;
};

}  // namespace lesson
