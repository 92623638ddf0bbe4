#pragma once
// An FTP server inside the test process that misbehaves on request, as real
// servers do: a file's SIZE answer, its transfer reply, a transfer that ends
// short, stalls or trickles, a login refusal that quotes the account. Files
// and folders live in memory under raw byte names, so names that are not
// valid in any encoding can be listed, fetched and deleted. Passive mode only
// (EPSV and PASV), one session at a time.
//
//   ftppeer::ScriptedFtpServer ftp;
//   ASSERT_TRUE(ftp.Start(FreeLoopbackPort(), FreeLoopbackPort()));
//   ftp.PutFile("/a.bin", {.content = "0123456789", .size_reply = "213 -1"});

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ftppeer {

inline constexpr std::size_t kAll = static_cast<std::size_t>(-1);

struct FileScript {
    std::string content{};
    std::optional<std::string> size_reply{};  // answer to SIZE instead of "213 <size>"
    std::optional<std::string> retr_reply{};  // first answer to RETR instead of "150 ..."
    std::size_t send_limit = kAll;            // bytes sent before the data connection closes
    std::size_t stall_after = kAll;           // bytes sent before the server goes silent
    bool stall_before_done = false;           // all bytes sent, then no "226" reply
    std::size_t chunk = 0;                    // when set: bytes per piece, `pause` between pieces
    std::chrono::milliseconds pause{0};
};

struct PeerOptions {
    std::string user = "teacher";
    std::string password = "secret";
    // The reply to a wrong password.
    std::string login_refusal = "530 Login incorrect.";
    // STOR: the server stops reading the data connection.
    bool stall_uploads = false;
};

class ScriptedFtpServer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ScriptedFtpServer(PeerOptions options = {});
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    // Listens on 127.0.0.1:control_port, passive data on data_port.
    bool Start(int control_port, int data_port);
    void Stop();
    int port() const { return control_port_; }
    const PeerOptions& options() const { return options_; }

    // Paths are absolute wire bytes ("/lesson/a.ppt"); folders above a file
    // are made with it.
    void PutFile(const std::string& path, FileScript script);
    void PutFolder(const std::string& path);
    bool HasFile(const std::string& path) const;
    std::optional<std::string> FileContent(const std::string& path) const;
    std::vector<std::string> FilesUnder(const std::string& folder) const;

    // Every command line received, the PASS argument left out.
    std::vector<std::string> Commands() const;
    // When the server last began sending bytes on any connection: no byte
    // reaches the client before it.
    Clock::time_point LastByteSent() const;

  private:
    struct Session;
    void AcceptLoop();
    void Serve(int control);
    bool Reply(Session& s, const std::string& line);
    void Handle(Session& s, const std::string& verb, const std::string& argument);
    void SendFile(Session& s, const std::string& path);
    void ReceiveFile(Session& s, const std::string& path);
    void List(Session& s, const std::string& argument, bool names_only);
    // The client's data connection, or -1 after a 425 reply.
    int OpenData(Session& s);
    void CloseData(int fd);
    // Waits until the peer closes `fd` or the server stops.
    void Silent(int fd);
    bool SendAll(int fd, const char* data, std::size_t size);
    std::string Absolute(const Session& s, const std::string& argument) const;
    void NoteSent(Clock::time_point when);
    bool stopping() const;

    PeerOptions options_;
    int control_port_ = 0;
    int data_port_ = 0;
    int listener_ = -1;
    int data_listener_ = -1;
    std::thread acceptor_;

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable stop_changed_;
    bool stopping_ = false;
    std::vector<std::thread> sessions_;
    std::set<int> open_fds_;
    std::map<std::string, FileScript> files_;
    std::set<std::string> folders_{"/"};
    std::vector<std::string> commands_;
    Clock::time_point last_sent_{};
};

}  // namespace ftppeer
