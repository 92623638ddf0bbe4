/*
 * Tells a recording server to start or stop by sending one byte, 0x01 or 0x00, over a fresh TCP
 * connection. Send gives each command a rising number and its own worker thread, which retries
 * connecting and sending until the byte is out or a later command or the destructor makes it
 * outdated. mutex_ guards the command number, the ending flag and the worker list, and changed_
 * wakes workers that pause between tries. send_mutex_ keeps the bytes of different commands in
 * order.
 */
#include "comm/premium_recording.h"

#include <arpa/inet.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/thread/named_thread.h"

namespace crest::comm {
namespace {

constexpr std::size_t kPremiumEntry = 3;  // the fourth recording-server entry
constexpr auto kConnectSlice = std::chrono::milliseconds(100);

void CloseSocket(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

PremiumOptions WithStoredPremiumOptions(PremiumOptions options) {
    namespace reg = crest::registry;
    reg::Key key;
    // Without the key the options passed in are returned as they are.
    if (!reg::Ok(
            reg::OpenKey(reg::Root::kLocalMachine, kPremiumSettingsKey, reg::Access::kRead, &key)))
        return options;
    reg::ReadPositiveDword(key, "DefaultPort", &options.default_port);
    reg::ReadMilliseconds(key, "ConnectRetryMs", &options.connect_retry);
    reg::ReadMilliseconds(key, "ConnectTimeoutMs", &options.connect_timeout);
    reg::ReadMilliseconds(key, "SendRetryMs", &options.send_retry);
    return options;
}

// An entry without a colon is an address that gets the default port, and "host:9000" sets port
// 9000. "host:", "host:90x", "host:70000" and ":9000" give nullopt. With two or more colons the
// whole entry is taken as the address.
std::optional<PremiumServer> ReadPremiumServer(const std::string& entry, int default_port) {
    PremiumServer server{entry, default_port};
    const auto colon = entry.find(':');
    if (colon != std::string::npos && entry.find(':', colon + 1) == std::string::npos) {
        server.address = entry.substr(0, colon);
        const char* first = entry.data() + colon + 1;
        const char* last = entry.data() + entry.size();
        int port = 0;
        const auto [end, error] = std::from_chars(first, last, port);
        if (error != std::errc() || end != last || port < 1 || port > 65535) return std::nullopt;
        server.port = port;
    }
    if (server.address.empty()) return std::nullopt;
    return server;
}

PremiumRecorder::PremiumRecorder(PremiumOptions options) : options_(options) {}

PremiumRecorder::~PremiumRecorder() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        // The workers are taken out under the lock but joined without it, because each needs
        // mutex_ to set its done flag before it can end.
        workers.swap(workers_);
    }
    changed_.notify_all();
    for (Worker& worker : workers) worker.thread.join();
}

void PremiumRecorder::Send(bool start, std::vector<std::string> servers) {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    // Threads that are done are joined here, so a long lesson does not pile them up.
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is written under mutex_ as the worker's last act, so seeing it here means the
        // worker has let go of the lock and the join cannot deadlock.
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    // Raising the number outdates the earlier commands at once; notify_all ends their pauses so
    // they give up without waiting out the retry time.
    const std::uint64_t command = ++latest_;
    changed_.notify_all();
    auto done = std::make_shared<bool>(false);
    workers_.push_back(
        {crest::thread::StartNamed("rec-start",
                                   [this, start, servers = std::move(servers), command, done] {
                                       Run(start, servers, command);
                                       std::lock_guard finished(mutex_);
                                       *done = true;
                                   }),
         done});
}

// The caller must hold mutex_.
bool PremiumRecorder::Current(std::uint64_t command) const {
    return !ending_ && latest_ == command;
}

// True when the pause has passed and the command still counts. It returns early, with false, when
// a newer command arrives or the recorder ends.
bool PremiumRecorder::Pause(std::chrono::milliseconds pause, std::uint64_t command) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, pause, [&] { return !Current(command); });
    return Current(command);
}

// Returns a connected socket that the caller must close, or -1 for an invalid address, a failed
// socket call or an outdated command. A refused or timed-out connection is tried again after
// connect_retry.
int PremiumRecorder::Connect(const PremiumServer& server, std::uint64_t command) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port));
    if (::inet_pton(AF_INET, server.address.c_str(), &address.sin_addr) != 1) {
        LOG(ERROR) << "精品录播：录播服务器地址无效：" << server.address;
        return -1;
    }
    while (true) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            LOG(ERROR) << "精品录播：socket failed, errno " << errno;
            return -1;
        }
        bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The socket is non-blocking, so a connection still under way is the usual case and no
        // failure.
        if (!connected && errno == EINPROGRESS) {
            // Waited in slices, so a later command or the end is seen quickly.
            const auto deadline = std::chrono::steady_clock::now() + options_.connect_timeout;
            while (std::chrono::steady_clock::now() < deadline) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, static_cast<int>(kConnectSlice.count()));
                if (ready > 0) {
                    // poll also reports a connection that failed, so SO_ERROR decides: 0 means
                    // connected.
                    int error = 0;
                    socklen_t size = sizeof error;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
                    connected = error == 0;
                    break;
                }
                if (ready < 0 && errno != EINTR) break;
                std::lock_guard lock(mutex_);
                if (!Current(command)) break;
            }
        }
        if (connected) return fd;
        CloseSocket(fd);
        if (!Pause(options_.connect_retry, command)) return -1;
    }
}

void PremiumRecorder::Run(bool start, const std::vector<std::string>& servers,
                          std::uint64_t command) {
    // The entry used has index 3, so the list needs at least four.
    if (servers.size() <= kPremiumEntry) {
        LOG(INFO) << "未设置录播服务器IP！";
        return;
    }
    const auto server = ReadPremiumServer(servers[kPremiumEntry], options_.default_port);
    if (!server) return;
    const unsigned char byte = start ? 0x01 : 0x00;
    while (true) {
        int fd = Connect(*server, command);
        if (fd < 0) break;
        bool sent = false;
        {
            // Held across the check and the send. If command 5 arrives just after command 4 passed
            // the check, 4 still sends, but 5 has to wait for this lock and its byte goes out
            // last.
            std::lock_guard send_lock(send_mutex_);
            {
                std::lock_guard lock(mutex_);
                if (!Current(command)) {
                    CloseSocket(fd);
                    break;
                }
            }
            // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a
            // SIGPIPE that would end the process. A single byte is sent whole or not at all.
            sent = ::send(fd, &byte, 1, MSG_NOSIGNAL) == 1;
        }
        CloseSocket(fd);
        if (sent) {
            LOG(INFO) << (start ? "精品录播启动消息发送成功！0x01"
                                : "精品录播关闭消息发送成功！0x00");
            return;
        }
        if (!Pause(options_.send_retry, command)) break;
    }
    std::lock_guard lock(mutex_);
    // Logged just for an outdated command; the other ways out of the loop have logged their error
    // in Connect.
    if (!Current(command))
        LOG(INFO) << (start ? "精品录播：启动消息已放弃（有更新的命令或程序退出）"
                            : "精品录播：关闭消息已放弃（有更新的命令或程序退出）");
}

}  // namespace crest::comm
