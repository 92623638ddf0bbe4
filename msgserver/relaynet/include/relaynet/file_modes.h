#pragma once
// Save mode and the network test: the save-queue thread that writes or
// counts the clients' file frames, the poll thread that asks the registered
// clients for more in batches, and the test's report thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "relaynet/client_table.h"
#include "relaynet/event_queue.h"
#include "relaynet/settings.h"
#include "relaynet/stop_signal.h"

namespace relaynet {

inline constexpr std::string_view kSavePoll = "\x14\x14\x14\x14";
inline constexpr std::string_view kTestPoll = "TESTNET";
inline constexpr std::string_view kTestBegin = "TESTNETBEGIN";
inline constexpr std::string_view kTestEnd = "TESTNETEND";

class FileModes {
  public:
    enum class Mode { kIdle, kSave, kTest };

    // `save_folder` is read each time a file begins, so a later change of the
    // folder applies to the files opened afterwards.
    FileModes(ClientTable& table, EventQueue& events, SaveQueue& save_queue,
              const Settings& settings, std::function<std::string()> save_folder);
    ~FileModes();
    FileModes(const FileModes&) = delete;
    FileModes& operator=(const FileModes&) = delete;

    // False when a poll thread runs already.
    bool BeginSave();
    // Ends the poll and save-queue threads and closes the files still open.
    void EndSave();
    // False in save mode or while a poll thread runs.
    bool BeginTest(int period_seconds);
    // Sends "TESTNETEND", ends all three threads and empties the save queue.
    void EndTest();
    // The server stops: ends whatever runs.
    void StopAll();

    Mode mode() const;
    int batch_size() const { return batch_.load(); }

  private:
    void RunPoll(bool test);
    void RunSaveQueue(bool count);
    void RunReport(int period_seconds);
    void Save(NetEvent& entry);
    void Count(NetEvent& entry);
    void CloseUploads();
    void SendToAllConnected(std::string_view text);
    void EndPollAndSaveQueue();
    void EndReport();
    void AddRound(std::int64_t bytes, std::int64_t flow);

    ClientTable& table_;
    EventQueue& events_;
    SaveQueue& save_queue_;
    const Settings& settings_;
    std::function<std::string()> save_folder_;

    mutable std::mutex control_mutex_;  // guards mode_ and the thread objects
    Mode mode_ = Mode::kIdle;
    std::thread poll_thread_;
    std::thread save_thread_;
    std::thread report_thread_;
    StopSignal poll_stop_;
    StopSignal report_stop_;

    std::mutex sums_mutex_;  // guards the round sums; never held with another lock
    std::int64_t round_bytes_ = 0;
    std::int64_t round_flow_ = 0;
    std::atomic<int> batch_{10};
};

}  // namespace relaynet
