#pragma once
// Drives the update-server peer program from a test: starts it with pipes,
// writes its commands and reads its output lines (see src/main.cpp).
//
//   UpdateServerPeer server;
//   ASSERT_TRUE(server.Start());
//   ... agent connects to server.port() ...
//   auto hello = server.Expect("recv ");
//   server.Command("send S|PS_Restart");

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace updateserver {

class UpdateServerPeer {
  public:
    UpdateServerPeer() = default;
    ~UpdateServerPeer();
    UpdateServerPeer(const UpdateServerPeer&) = delete;
    UpdateServerPeer& operator=(const UpdateServerPeer&) = delete;

    // Starts the program (default: updateserver_peer in $CRESTHALL_PROGRAM_DIR's
    // sibling "tests/peers" output, else on PATH) and waits for its port.
    bool Start(const std::string& program = {});
    void Stop();
    int port() const { return port_; }

    // Writes one command line; waits for its "sent" (or "closed") answer when
    // the command sends, and returns false when the answer is an error.
    bool Command(const std::string& line,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The next output line, after the ones already taken, that begins with
    // `prefix`; lines before it are passed over. nullopt on time-out.
    std::optional<std::string> Expect(std::string_view prefix,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Every "recv " text so far, without the prefix.
    std::vector<std::string> Received() const;
    std::vector<std::string> Lines() const;

  private:
    void ReadOutput();

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    int port_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;  // guards lines_ and taken_
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool ended_ = false;
};

// Where the build puts the peer program.
std::string PeerProgramPath();

}  // namespace updateserver
