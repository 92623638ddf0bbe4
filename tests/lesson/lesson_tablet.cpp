/*
 * Plays a student tablet on a worker thread, from joining the classroom through pairing to a
 * screen cast that lasts until the teacher's side closes it. The thread runs the exchange in a
 * fixed order, and a stage that fails before the cast starts ends it there. Progress goes out
 * through atomic flags, while the failure text, the sender's output and the receiver signal share
 * one mutex.
 */
#include "lesson_tablet.h"

#include "base/text_helpers.h"
#include "sender_process.h"
#include "student_peer/student_peer.h"

namespace lesson {
namespace {

// Receives until a text that starts with `prefix` arrives; false on time-out
// or end of stream.
bool WaitForPrefix(crest::peers::StudentPeer& peer, const std::string& prefix,
                   std::chrono::milliseconds deadline) {
    // One end time covers the whole wait, so unrelated messages use it up: with 120 s given, a
    // message after 50 s leaves 70 s for the rest.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const auto got = peer.Receive(left);
        if (!got) return false;
        if (got->rfind(prefix, 0) == 0) return true;
    }
}

}  // namespace

LessonTablet::~LessonTablet() { Stop(); }

void LessonTablet::Start(int port, std::chrono::milliseconds deadline) {
    // Assigning to a std::thread that is still joinable terminates the process, so an earlier run
    // is joined first.
    Stop();
    thread_ = std::thread([this, port, deadline] { Run(port, deadline); });
}

void LessonTablet::Stop() {
    // Nothing interrupts Run, so this blocks until its own waits end; a second call finds nothing
    // to join.
    if (thread_.joinable()) thread_.join();
}

void LessonTablet::ReceiverReady() {
    {
        std::lock_guard lock(mutex_);
        receiver_ready_ = true;
    }
    ready_.notify_all();
}

std::string LessonTablet::Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::string LessonTablet::SenderOutput() const {
    std::lock_guard lock(mutex_);
    return sender_output_;
}

void LessonTablet::Fail(const std::string& what) {
    std::lock_guard lock(mutex_);
    // Keeps the first failure only, since later ones may just follow from it.
    if (failure_.empty()) failure_ = "the tablet: " + what;
}

void LessonTablet::Run(int port, std::chrono::milliseconds deadline) {
    const std::string mac = "AA-BB-CC-DD-EE-74";
    crest::peers::StudentPeer tablet;
    if (!tablet.Connect(address_, "127.0.0.1", port) || !tablet.Register() ||
        !tablet.WaitFor("T|PT_GetStudentInfo", deadline))
        return Fail("not in the classroom");
    // The QR code's scan: the program answers with its connect data.
    if (!tablet.SendText(address_ + "S|MP_GET_PCINFO|" + mac + "|pad")) return Fail("no scan");
    std::string answer;
    while (answer.find("MT_GeneralConnect") == std::string::npos) {
        const auto text = tablet.Receive(deadline);
        if (!text) return Fail("no connect data");
        answer = *text;
    }
    // Splitting from the command's name drops whatever precedes it, so the indexes stay fixed: 1
    // is the mac, 9 the cast port.
    const auto fields = lectern::SplitString(answer.substr(answer.find("MT_GeneralConnect")), '|');
    // MT_GeneralConnect|mac|address|port|ftp address|ftp port|user|password|link|cast port|...
    if (fields.size() < 10 || fields[1] != mac) return Fail("connect data: " + answer);
    cast_port_ = std::atoi(fields[9].c_str());
    if (!tablet.SendText(address_ + "S|PC_GeneralConnect|" + mac + "|pad") ||
        !WaitForPrefix(tablet, "T|PT_GeneralFileList|", deadline))
        return Fail("not paired");
    paired_ = true;
    // The program makes its receiver on its GUI thread after the pairing.
    {
        std::unique_lock lock(mutex_);
        // The predicate also covers a ReceiverReady that came before this wait.
        if (!ready_.wait_for(lock, deadline, [this] { return receiver_ready_; }))
            return Fail("the program's cast receiver never stood");
    }

    // The stream, held open until the cast is closed.
    crest::cast::testing::SenderProcess sender(
        cast_port_, {"--from", address_, "--width", "320", "--height", "240", "--fps", "10",
                     "--hold-input", "1", "--frames", "20"});
    if (!sender.started()) return Fail("no screen sender");
    if (!tablet.SendText(address_ + "S|MP_START_SCREEN")) return Fail("no cast start");
    casting_ = true;
    // No return here: the sender must still be closed and its output kept.
    if (!tablet.WaitFor("T|MT_PCSCREEN_EXIT", deadline)) Fail("never told the cast was closed");
    sender.CloseInput();
    const int code = sender.Wait(deadline);
    {
        std::lock_guard lock(mutex_);
        sender_output_ = sender.output();
    }
    if (code != 0 && code != 3) Fail("the screen sender ended with " + std::to_string(code));
    // Set after the output is stored, so whoever sees stopped() can read it.
    stopped_ = true;
}

}  // namespace lesson
