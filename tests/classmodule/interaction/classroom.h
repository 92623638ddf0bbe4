#pragma once
// The classroom as the class module's windows meet it in the host program:
// the hub with its classroom server on a free loopback port, the message
// thread the windows post to, and the host main window "Aulora", which
// sends the thread's texts to the pupils and keeps the commands it is
// posted. Pupils are student peers on 127.0.0.2, 127.0.0.3, ... The FTP
// server serves the teacher's share folder, so a pupil fetches what it is
// told to. All on the GUI thread's loop: pump while waiting.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "console/net_thread.h"
#include "memory_sink.h"
#include "platform/win/message_window.h"
#include "student_peer/student_peer.h"

namespace deskpanel::testing {

class Classroom {
  public:
    Classroom();
    ~Classroom();
    Classroom(const Classroom&) = delete;
    Classroom& operator=(const Classroom&) = delete;

    // The message thread's id, as the host passes it to the exports.
    crest::win::ThreadId thread() const { return net_->ThreadId(); }
    // A pupil client from `address`, connected and registered.
    std::unique_ptr<crest::peers::StudentPeer> Pupil(const std::string& address);
    // The command texts the main window was posted, oldest first.
    const std::vector<std::string>& hostCommands() const { return commands_; }

  private:
    crest::comm::StandInOwner owner_;
    crest::comm::testing::MemoryLog log_;
    std::unique_ptr<crest::comm::CCommunicate> hub_;
    std::unique_ptr<crest::win::MessageWindow> main_;
    std::unique_ptr<crest::console::CNetThread> net_;
    std::vector<std::string> commands_;
    int port_ = 0;
};

// The next text a pupil receives while the windows' loop runs; nullopt
// after `limit`.
std::optional<std::string> Receive(crest::peers::StudentPeer& pupil,
                                   std::chrono::milliseconds limit = std::chrono::seconds(5));

// The teacher's FTP share folder "C:\CRFTP" on this machine, kept inside
// the FTP server's root, with `sub` (Windows separators) below it made;
// returns that folder as the host passes it.
std::string ShareSubfolder(const std::string& sub);

// The states of "student.xml" by user ID.
std::vector<std::pair<std::string, std::string>> ListedStates(const std::string& listFile);

// Where a test keeps the PNG of a window: its temporary folder.
std::string GrabFile(const std::string& name);

// The base of the window tests: the board fixture with a fresh platform peer.
class InteractionTest : public BoardTest {
  protected:
    void SetUp() override;
    // "http://127.0.0.1:PORT/", as the host passes the platform's base address.
    static std::string Base();
};

}  // namespace deskpanel::testing
