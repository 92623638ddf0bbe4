/*
 * Asks the program's window probe over a Unix socket and turns its lines of tab-separated fields
 * into windows and controls. Each request opens a connection of its own in Ask, which collects
 * whole lines until the one that ends the answer or until the time is up. Windows and Control then
 * check the count and form of the fields before they use them. A failure comes back as nullopt
 * with its reason in error_, which a later success does not clear.
 */
#include "probe_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace desktop {
namespace {

// An answer longer than this is no answer of the probe.
constexpr std::size_t kMaxAnswer = 1 << 20;

// getline yields no field after a final separator, so one is added by hand: "a\t" gives "a" and
// "", which keeps an empty last field in the count. An empty line gives no fields at all, hence
// the callers' checks of empty().
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

// The whole text has to be the number: "12x" stops before the end and fails, as do an empty text
// and a value too large for int.
bool Number(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Expects "x y width height" with single spaces: "10 20 300 200" passes, while a doubled space
// makes a fifth, empty part and fails.
std::optional<ScreenRect> RectOf(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ' ');
    ScreenRect r;
    if (parts.size() != 4 || !Number(parts[0], r.x) || !Number(parts[1], r.y) ||
        !Number(parts[2], r.width) || !Number(parts[3], r.height))
        return std::nullopt;
    return r;
}

// Closes the descriptor on whichever return Ask takes; a negative one, from a failed socket call,
// is left alone.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

ProbeClient::ProbeClient(std::string socket_path, std::chrono::milliseconds timeout)
    : path_(std::move(socket_path)), timeout_(timeout) {}

std::optional<std::vector<std::string>> ProbeClient::Ask(const std::string& request,
                                                         const std::string& last) {
    // Never blocks: with the program's GUI thread stuck, its backlog fills and
    // a blocking connect would wait for ever.
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the zeroed address must keep one zero
    // byte behind the copied path.
    if (s.fd() < 0 || path_.size() >= sizeof address.sun_path) {
        error_ = "no socket for the probe at " + path_;
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size());
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error_ = errno == EAGAIN
                     ? "the probe at " + path_ +
                           " takes no more connections (the program's GUI thread "
                           "answers none)"
                     : "the probe at " + path_ + " does not listen: " + std::strerror(errno);
        return std::nullopt;
    }
    const std::string line = request + "\n";
    // MSG_NOSIGNAL turns a connection closed by the other end into an error here instead of a
    // SIGPIPE that would end the test process. A partly sent request counts as a failure.
    if (::send(s.fd(), line.data(), line.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(line.size())) {
        error_ = "the probe took no request";
        return std::nullopt;
    }
    // One deadline covers the whole answer, so lines that trickle in do not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    std::string answer;
    std::vector<std::string> lines;
    while (true) {
        std::size_t newline;
        // Takes the complete lines out before waiting for more; an unfinished one stays in answer
        // until its newline arrives. A line starting with "error" ends the answer whatever `last`
        // is, since no closing line need follow it.
        while ((newline = answer.find('\n')) != std::string::npos) {
            lines.push_back(answer.substr(0, newline));
            answer.erase(0, newline + 1);
            if (last.empty() || lines.back().rfind(last, 0) == 0 ||
                lines.back().rfind("error", 0) == 0)
                return lines;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{s.fd(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            error_ = "the probe did not answer \"" + request + "\" within " +
                     std::to_string(timeout_.count()) + " ms (the program's GUI thread is busy?)";
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t n = ::recv(s.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0 || answer.size() + lines.size() > kMaxAnswer) {
            error_ = "the probe ended its answer to \"" + request + "\" early";
            return std::nullopt;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::vector<ProbedWindow>> ProbeClient::Windows() {
    const auto lines = Ask("windows", "end");
    if (!lines) return std::nullopt;
    std::vector<ProbedWindow> windows;
    for (const std::string& line : *lines) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.empty() || f[0] == "end") continue;
        // The five fields are the word, rectangle, id, topmost flag and title, as in "window\t0 0
        // 800 600\t42\t1\tNotes". An "error" line fails this check and so ends up in error_.
        std::optional<ScreenRect> rect = f.size() == 5 ? RectOf(f[1]) : std::nullopt;
        if (f[0] != "window" || !rect) {
            error_ = "the probe answered \"" + line + "\"";
            return std::nullopt;
        }
        ProbedWindow w;
        w.rect = *rect;
        w.x_id = std::strtoull(f[2].c_str(), nullptr, 10);
        w.topmost = f[3] == "1";
        w.title = f[4];
        windows.push_back(std::move(w));
    }
    return windows;
}

std::optional<ProbedControl> ProbeClient::Control(const std::string& title, const std::string& name,
                                                  const std::optional<std::string>& text) {
    std::string request = "control\t" + title + "\t" + name;
    if (text) request += "\t" + *text;
    const auto lines = Ask(request, "");
    if (!lines) return std::nullopt;
    // front() exists because Ask returns lines only right after adding one.
    const std::vector<std::string> f = Split(lines->front(), '\t');
    if (!f.empty() && f[0] == "none") {
        error_ = "no control " + name + " in a window " + title;
        return std::nullopt;
    }
    std::optional<ScreenRect> rect = f.size() == 3 ? RectOf(f[1]) : std::nullopt;
    if (f.empty() || f[0] != "control" || !rect) {
        error_ = "the probe answered \"" + lines->front() + "\"";
        return std::nullopt;
    }
    return ProbedControl{*rect, f[2] == "1"};
}

std::string WindowsText(const std::vector<ProbedWindow>& windows) {
    std::string text;
    for (const ProbedWindow& w : windows) {
        char id[32];
        std::snprintf(id, sizeof id, " 0x%llx", static_cast<unsigned long long>(w.x_id));
        text += "  " + w.title + id + (w.topmost ? " [topmost]" : "") + " (" +
                std::to_string(w.rect.x) + "," + std::to_string(w.rect.y) + " " +
                std::to_string(w.rect.width) + "x" + std::to_string(w.rect.height) + ")\n";
    }
    return text;
}

}  // namespace desktop
