/*
 * Plays a class of students against a classroom server, with one Desk and one thread per student.
 * Each thread connects, registers and then loops: send the replies that are due, wait for input,
 * record what arrived and answer it by its leading words. Answers to questions come from the
 * caller's answerer and wait in a queue local to the thread. The test reads and sends through the
 * same desks while they run, so each desk's mutex guards its peer, texts and failure. Stop raises
 * a shared flag and joins the threads.
 */
#include "student_class.h"

#include <poll.h>

#include <algorithm>
#include <map>

#include "demo_class.h"
#include "student_peer/student_peer.h"

namespace lesson {

using namespace std::chrono_literals;

std::vector<Student> DemoClass(int size) {
    crest::peer::SetDemoClassSize(size);
    std::vector<Student> students;
    for (const crest::peer::DemoPupil& pupil : crest::peer::DemoPupils()) {
        const std::string address = "127.0.0." + std::to_string(10 + students.size());
        students.push_back({address, pupil.id, pupil.name, static_cast<int>(students.size())});
    }
    return students;
}

// Desks live behind unique_ptr because their threads keep a raw pointer to them and a mutex cannot
// be moved.
struct StudentClass::Desk {
    Student student;
    int index = 0;
    crest::peers::StudentPeer peer;
    std::mutex mutex;  // guards peer's sends, texts and failure
    std::vector<std::string> texts;
    std::string failure;
    std::atomic<bool> introduced{false};
    std::atomic<bool> signed_in{false};
    std::thread thread;
};

StudentClass::StudentClass(std::vector<Student> students) {
    for (std::size_t i = 0; i < students.size(); ++i) {
        auto desk = std::make_unique<Desk>();
        desk->student = std::move(students[i]);
        desk->index = static_cast<int>(i);
        desks_.push_back(std::move(desk));
    }
}

StudentClass::~StudentClass() { Stop(); }

void StudentClass::SetAnswerer(Answerer answerer) {
    std::lock_guard lock(answerer_mutex_);
    answerer_ = std::move(answerer);
}

// Call this once per object: stop_ stays true after Stop, and assigning to a thread that is still
// joinable ends the process.
void StudentClass::Start(int port, std::chrono::milliseconds deadline) {
    for (auto& desk : desks_)
        desk->thread =
            std::thread([this, d = desk.get(), port, deadline] { Run(*d, port, deadline); });
}

void StudentClass::Stop() {
    stop_ = true;
    for (auto& desk : desks_)
        if (desk->thread.joinable()) desk->thread.join();
}

void StudentClass::Run(Desk& desk, int port, std::chrono::milliseconds deadline) {
    const Student& s = desk.student;
    const auto until = std::chrono::steady_clock::now() + deadline;
    bool connected = false;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(desk.mutex);
            // A failed Register counts as a failed attempt, and the next pass connects afresh.
            // Test calls that need this desk's lock block until the attempt returns; the sleep is
            // outside the lock.
            connected = desk.peer.Connect(s.address, "127.0.0.1", port, 5s) && desk.peer.Register();
        }
        if (connected) break;
        std::this_thread::sleep_for(50ms);  // the classroom server is not listening yet
    }
    // Also reached when Stop comes before the first connection, so such a desk shows up in
    // Failures too.
    if (!connected) {
        std::lock_guard lock(desk.mutex);
        desk.failure = s.address + " could not connect to port " + std::to_string(port);
        return;
    }
    const std::string me = s.address + "S|";
    // Replies that wait for their time, soonest first.
    std::multimap<std::chrono::steady_clock::time_point, Reply> waiting;
    bool more = true;  // texts may wait already read, which the socket no longer shows
    while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        while (!waiting.empty() && waiting.begin()->first <= now) {
            // Taken off the queue first, so a false result drops the reply for good. The check
            // runs without the desk's lock and may call Received or Texts.
            Reply due = std::move(waiting.begin()->second);
            waiting.erase(waiting.begin());
            if (due.before && !due.before()) continue;
            std::lock_guard lock(desk.mutex);
            desk.peer.SendText(me + due.text);
        }
        if (!more) {
            // The 50 ms cap lets the loop notice stop_ soon: a reply due in 20 ms waits 20, one
            // due in 300 ms waits 50 and looks again.
            int wait_ms = 50;
            if (!waiting.empty()) {
                const auto until_due = std::chrono::duration_cast<std::chrono::milliseconds>(
                    waiting.begin()->first - now);
                wait_ms = static_cast<int>(std::clamp<long long>(until_due.count(), 0, 50));
            }
            // Waits on the socket without the lock, so sends from the test go through.
            pollfd p{desk.peer.fd(), POLLIN, 0};
            ::poll(&p, 1, wait_ms);
        }
        std::optional<std::string> text;
        {
            std::lock_guard lock(desk.mutex);
            if (desk.peer.closed()) break;
            text = desk.peer.Receive(5ms);
            if (text) desk.texts.push_back(*text);
        }
        more = text.has_value();
        if (!text) continue;
        std::string reply;
        if (*text == "T|PT_GetStudentInfo") {
            reply = me + "PS_StudentInfo|" + s.address + "|" + s.id + "|" + s.name;
            desk.introduced = true;
        } else if (text->rfind("T|PT_StartLogin|", 0) == 0) {
            reply = me + "PS_StudentLogin|" + s.id;
        } else if (*text == "T|PT_StudentLoginReturn|0") {
            desk.signed_in = true;
        } else if (text->rfind("T|PT_QuestionStart", 0) == 0) {
            std::vector<Reply> replies;
            {
                // Held during the call, so answerers run one at a time across desks. An answerer
                // must not call SetAnswerer, which takes the same mutex.
                std::lock_guard lock(answerer_mutex_);
                if (answerer_) replies = answerer_(s, *text);
            }
            // Sent from the top of the loop once due (an undelayed one at once).
            const auto received = std::chrono::steady_clock::now();
            // The multimap keeps equal times in insertion order, so two undelayed replies leave in
            // the order the answerer gave them.
            for (Reply& r : replies)
                if (!r.text.empty()) waiting.emplace(received + r.delay, std::move(r));
        }
        if (!reply.empty()) {
            std::lock_guard lock(desk.mutex);
            desk.peer.SendText(reply);
        }
    }
}

int StudentClass::Count(std::atomic<bool> Desk::*flag) const {
    int n = 0;
    for (const auto& desk : desks_) n += ((*desk).*flag).load() ? 1 : 0;
    return n;
}

int StudentClass::Introduced() const { return Count(&Desk::introduced); }
int StudentClass::SignedIn() const { return Count(&Desk::signed_in); }

int StudentClass::Received(const std::string& prefix) const {
    int n = 0;
    for (const auto& desk : desks_) {
        std::lock_guard lock(desk->mutex);
        for (const std::string& text : desk->texts) {
            // Counts students, not texts: the first match ends the search of a desk.
            if (text.rfind(prefix, 0) == 0) {
                ++n;
                break;
            }
        }
    }
    return n;
}

std::string StudentClass::Failures() const {
    std::string failures;
    for (const auto& desk : desks_) {
        std::lock_guard lock(desk->mutex);
        if (!desk->failure.empty()) failures += desk->failure + "\n";
    }
    return failures;
}

std::vector<std::string> StudentClass::Texts(int i) const {
    // The copy is made before the lock is released; a bad index throws from at().
    std::lock_guard lock(desks_.at(i)->mutex);
    return desks_.at(i)->texts;
}

bool StudentClass::Send(int i, const std::string& text) {
    Desk& desk = *desks_.at(i);
    std::lock_guard lock(desk.mutex);
    return desk.peer.SendText(desk.student.address + "S|" + text);
}

}  // namespace lesson
