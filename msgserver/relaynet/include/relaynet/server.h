#pragma once
// The TCP side of the message server and the threads around it: the
// listener, the io_context with its workers (which also cut the received
// bytes into frames), the client table, the delivery thread, save mode, the
// network test and the multicast part.

#include <utility>  // before Boost.Asio 1.74, whose awaitable.hpp misses it

#include <atomic>
#include <boost/asio.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "relaynet/buffer_pool.h"
#include "relaynet/client_table.h"
#include "relaynet/connection.h"
#include "relaynet/event_delivery.h"
#include "relaynet/event_queue.h"
#include "relaynet/file_modes.h"
#include "relaynet/host_sink.h"
#include "relaynet/multicast_part.h"
#include "relaynet/reassembly.h"
#include "relaynet/receive_entry.h"
#include "relaynet/send_budget.h"
#include "relaynet/settings.h"

namespace relaynet {

class Server final : public ConnectionOwner {
  public:
    Server(Settings settings, std::unique_ptr<HostSink> sink,
           std::function<std::string()> save_folder);
    ~Server() override;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Starts the threads and listens on the first port of the range that
    // binds; nullopt (and nothing left running) when none binds.
    std::optional<int> Start();
    void Stop();
    bool running() const { return running_.load(); }

    // The multicast part lives on the server's io_context.
    void StartMulticast(const std::string& group, int port);
    bool SendMulticast(std::string_view text);
    void StopMulticast();
    int multicast_port() const;

    // One text frame ("payload" and a NUL) to the connection; false when it
    // is not connected or the frame is not accepted.
    bool SendText(std::uint64_t id, std::string_view payload);
    // To every connected client (`all`) or to those of `group`; false when
    // one of them refused it (too far behind: its send caps), the others
    // still get it.
    bool SendTextToMany(std::string_view payload, bool all, std::int32_t group);
    // The bytes queued for sending to all clients, against the overall cap.
    const SendBudget& send_budget() const { return send_budget_; }

    ClientTable& table() { return table_; }
    FileModes& modes() { return *modes_; }
    const Settings& settings() const { return settings_; }

    void OnReceived(std::uint64_t id, std::span<const std::byte> bytes, HeldBytes held) override;
    void OnClosed(std::uint64_t id, bool normally) override;

  private:
    bool Listen();
    void RunAccept();
    void OnAccepted(ClientSocket socket);
    void StopWorkers();

    const Settings settings_;
    std::unique_ptr<HostSink> sink_;
    std::atomic<bool> running_{false};
    std::atomic<bool> started_{false};
    int port_ = 0;
    std::atomic<std::uint64_t> next_id_{1};

    // Both outlive every connection, so they come before the table.
    BufferPool buffers_;
    SendBudget send_budget_;
    ClientTable table_;
    EventQueue events_;
    SaveQueue save_queue_;
    Reassembly reassembly_;
    std::unique_ptr<FileModes> modes_;
    std::unique_ptr<EventDelivery> delivery_;

    std::unique_ptr<boost::asio::io_context> io_;
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
    std::thread accept_thread_;
    int wake_fd_ = -1;  // ends the accept thread's wait
    std::unique_ptr<MulticastPart> multicast_;
    std::vector<std::thread> workers_;
    std::atomic<int> running_workers_{0};
};

}  // namespace relaynet
