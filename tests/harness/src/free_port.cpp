#include "harness/free_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <random>
#include <set>
#include <string>

namespace crest::harness {
namespace {

constexpr int kFirstPort = 20000;
constexpr int kLastPort = 32767;
// Shared by every test program on the machine (not under the per-test TMPDIR).
constexpr const char* kLockFolder = "/tmp/cresthall-harness-ports";

std::mutex g_mutex;        // guards g_reserved
std::set<int> g_reserved;  // ports this process holds (lock fds stay open)

bool CanBind(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Takes the machine-wide lock for `port`; the descriptor stays open for the
// life of the process, so the lock goes when the process does.
bool Reserve(int port) {
    if (g_reserved.count(port)) return false;
    if (::mkdir(kLockFolder, 01777) == 0) ::chmod(kLockFolder, 01777);  // past the umask
    std::string file = std::string(kLockFolder) + "/" + std::to_string(port) + ".lock";
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::fchmod(fd, 0666);  // other users' tests lock the same files (fails harmlessly if not ours)
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    g_reserved.insert(port);
    return true;
}

int RandomStart(int count) {
    static std::mt19937 rng(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::uniform_int_distribution<int> dist(kFirstPort, kLastPort - count);
    return dist(rng);
}

}  // namespace

int FreeLoopbackPortRange(int count) {
    if (count < 1) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int attempt = 0; attempt < 500; ++attempt) {
        int first = RandomStart(count);
        bool all = true;
        for (int p = first; p < first + count && all; ++p) {
            all = !g_reserved.count(p) && CanBind(p);
        }
        if (!all) continue;
        int taken = 0;
        while (taken < count && Reserve(first + taken)) ++taken;
        if (taken == count) return first;
        // Partly taken by another process: keep what we locked out of use and
        // try elsewhere.
    }
    return 0;
}

int FreeLoopbackPort() { return FreeLoopbackPortRange(1); }

bool PortAccepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

int ListenOnLoopback(int* port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace crest::harness
