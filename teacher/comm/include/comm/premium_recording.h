#pragma once
// The classroom's premium recorder, a separate machine that films the
// lesson, is told to start or stop by one byte over TCP: 0x01 starts it,
// 0x00 stops it. Its address is the fourth entry of the classroom record's
// recording-server list, "address:port", or the address alone with the
// default port.
//
// Each command goes out on a thread of its own that connects and sends,
// trying again until it succeeds. The latest command wins: a thread whose
// command was followed by another gives up before it sends (a start still
// trying to connect never turns the recorder on after the teacher stopped
// it), and every thread ends when the recorder object goes.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace crest::comm {

struct PremiumOptions {
    int default_port = 6000;  // for an entry without a port
    // The pause after a failed connect, and the longest a connect may take.
    std::chrono::milliseconds connect_retry{1000};
    std::chrono::milliseconds connect_timeout{10000};
    // The pause after a failed send, before connecting and sending again.
    std::chrono::milliseconds send_retry{20000};
};

// HKLM "...\App Paths\Lectern\PremiumRecording": DWORDs "DefaultPort",
// "ConnectRetryMs", "ConnectTimeoutMs", "SendRetryMs"; missing or zero values
// keep the options' own.
inline constexpr const char* kPremiumSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern\\PremiumRecording";
PremiumOptions WithStoredPremiumOptions(PremiumOptions options);

struct PremiumServer {
    std::string address;
    int port = 0;
};

// "10.0.0.8:7000" gives 10.0.0.8 and 7000; an entry without exactly one ':'
// is the address, with `default_port`. Nullopt for an empty address or a
// port that is not a number from 1 to 65535.
std::optional<PremiumServer> ReadPremiumServer(const std::string& entry, int default_port);

class PremiumRecorder {
  public:
    explicit PremiumRecorder(PremiumOptions options = {});
    // Ends every thread's waits and waits for the threads.
    ~PremiumRecorder();
    PremiumRecorder(const PremiumRecorder&) = delete;
    PremiumRecorder& operator=(const PremiumRecorder&) = delete;

    // Starts the thread of one command to the fourth entry of `servers`
    // (with fewer entries it logs "未设置录播服务器IP！" and ends).
    void Send(bool start, std::vector<std::string> servers);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> done;  // guarded by mutex_
    };
    void Run(bool start, const std::vector<std::string>& servers, std::uint64_t command);
    // A connected socket to `server`, or -1 once this command is superseded
    // or the recorder goes.
    int Connect(const PremiumServer& server, std::uint64_t command);
    // Waits `pause`; false when the command was superseded or the recorder goes.
    bool Pause(std::chrono::milliseconds pause, std::uint64_t command);
    bool Current(std::uint64_t command) const;  // with mutex_ held

    const PremiumOptions options_;
    mutable std::mutex mutex_;  // guards the fields below
    std::condition_variable changed_;
    std::uint64_t latest_ = 0;  // the number of the latest command
    bool ending_ = false;
    std::vector<Worker> workers_;
    // Held from the check that a command is still the latest to its send, so
    // a later command's byte always follows an earlier one's.
    std::mutex send_mutex_;
};

}  // namespace crest::comm
