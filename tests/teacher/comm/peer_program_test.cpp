// Drives the student_peer program through its command language against the
// classroom server, as later tests and scripts will.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "server_fixture.h"

extern char** environ;

namespace crest::comm {
namespace {

// Runs a program with its standard input and output joined to pipes. Talk is strictly by turns:
// one command line out, one answer line back.
class PeerProcess {
  public:
    explicit PeerProcess(const std::string& program) {
        int in[2], out[2];
        // An early return leaves pid_ at -1 and both streams null, so running() reports false.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child must not keep the parent's ends: holding the write end of its own input, it
        // would not see end of file when the parent closes that pipe.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        // posix_spawn returns an error number rather than setting errno, and pid_ has no
        // dependable value after a failure, so it is set back to -1.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        // While the parent held this write end, fgets would wait forever instead of seeing end of
        // file after the child's exit.
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    // Asks the program to quit and closes its input before waiting for it, so that waitpid is not
    // called on a child still expecting commands.
    ~PeerProcess() {
        if (to_) {
            Ask("quit");
            fclose(to_);
        }
        if (from_) fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0 && to_ && from_; }
    // Sends one command line and returns the answer line.
    std::string Ask(const std::string& command) {
        std::fprintf(to_, "%s\n", command.c_str());
        // A stream on a pipe is fully buffered; without the flush the command would stay here
        // while fgets waits for its answer.
        std::fflush(to_);
        // No answer line is read for "quit".
        if (command == "quit") return {};
        char line[70000];
        // A program that has ended shows up as the answer "EOF", which fails the caller's
        // comparison with a readable text.
        if (!std::fgets(line, sizeof(line), from_)) return "EOF";
        std::string answer(line);
        if (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

class PeerProgramTest : public testing::ServerFixture {};

TEST_F(PeerProgramTest, ProgramRegistersSendsAndReceives) {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    ASSERT_NE(dir, nullptr);
    PeerProcess peer(std::string(dir) + "/student_peer");
    ASSERT_TRUE(peer.running());
    EXPECT_EQ(peer.Ask("connect 127.0.0.5 127.0.0.1 " + std::to_string(port)), "OK");
    EXPECT_EQ(peer.Ask("register"), "OK");
    // The server answers a registration with this text, so it has to be taken before the
    // heartbeat's reply can be.
    EXPECT_EQ(peer.Ask("expect 60000 T|PT_GetStudentInfo"), "OK");
    EXPECT_EQ(peer.Ask("send 127.0.0.5S|HeartBeat"), "OK");
    EXPECT_EQ(peer.Ask("recv 60000"), "RECV T|PT_HEARTBEAT|HeartBeat");
    hub->Server().Broadcast("T|PT_TeacherStop|127.0.0.1");
    EXPECT_EQ(peer.Ask("recv 60000"), "RECV T|PT_TeacherStop|127.0.0.1");
    EXPECT_EQ(peer.Ask("send 127.0.0.5S|PS_StudentExitClass"), "OK");
    EXPECT_TRUE(Called("Leave 127.0.0.5,PS_StudentExitClass PS_StudentExitClass"));
    // The same student leaves twice in the log: first through its own word, then through the lost
    // connection, with "EnetDisconnect" as the reason.
    EXPECT_EQ(peer.Ask("reset"), "OK");
    EXPECT_TRUE(Called("Leave 127.0.0.5 EnetDisconnect"));
}

}  // namespace
}  // namespace crest::comm
