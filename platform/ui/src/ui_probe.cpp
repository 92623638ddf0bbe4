/*
 * Answers questions about the program's windows and controls over a Unix socket whose path comes
 * from an environment variable. StartUiProbeFromEnvironment checks the path, listens and hands the
 * socket to a ProbeServer, which makes a ProbeConnection for each client it accepts. Requests are
 * lines of tab-separated fields; AnswerUiProbe picks the handler, and the answer goes back on the
 * same connection. Socket notifiers drive this from Qt's event loop, so nothing is answered until
 * that loop runs.
 */
#include "platform/ui/ui_probe.h"

#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace crest::ui {
namespace {

// A request line longer than this ends the connection.
constexpr std::size_t kMaxRequest = 4096;

// Empty fields are kept and there is always at least one, so callers may read the first unchecked:
// "a", two tabs and "b" give "a", "" and "b".
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool Shown(const SkinnedWindow& w) { return w.IsVisible() && !w.IsMinimized(); }

// The screen rectangle of `area` (window coordinates) of `w`: where the layer
// placed its top-level window, and the window inside that one (Qt's own idea
// of a top-level's place may lag behind a window manager's restacking).
QRect OnScreen(const SkinnedWindow& w, const QRect& area) {
    const QWidget* widget = w.Widget();
    if (widget == nullptr || widget->isWindow()) {
        const win::Rect r = w.GetRect();
        return area.translated(r.x, r.y);
    }
    const QWidget* top = widget->window();
    const SkinnedWindow* owner = nullptr;
    // The top-level widget is matched to its skinned window to get the layer's own position; Qt's
    // mapping is used only when none matches. With the top at 100,50, the widget at 10,20 in it
    // and the area at 5,5, the result starts at 115,75.
    for (SkinnedWindow* candidate : WindowsInZOrder())
        if (candidate->Widget() == top) owner = candidate;
    const QPoint inTop = widget->mapTo(top, area.topLeft());
    const QPoint origin = owner != nullptr ? QPoint(owner->GetRect().x, owner->GetRect().y)
                                           : top->mapToGlobal(QPoint(0, 0));
    return QRect(origin + inTop, area.size());
}

std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + " " + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           " " + std::to_string(r.height());
}

// The X window that shows the widget now (0 for none); never makes one.
unsigned long long NativeId(const QWidget* widget) {
    // winId() would create a native window where there is none, so both the window handle and its
    // platform handle are tested first.
    const QWindow* window = widget != nullptr ? widget->windowHandle() : nullptr;
    return window != nullptr && window->handle() != nullptr ? window->winId() : 0;
}

// One line for each shown window, the top one first: rectangle, native id, topmost flag and title.
// The closing "end" tells the client that the list is complete, as its length varies.
std::string ListWindows() {
    std::string answer;
    for (SkinnedWindow* w : WindowsInZOrder()) {
        if (!Shown(*w)) continue;
        const QWidget* widget = w->Widget();
        const QRect area =
            OnScreen(*w, QRect(QPoint(0, 0), widget != nullptr
                                                 ? widget->size()
                                                 : QSize(w->GetRect().width, w->GetRect().height)));
        answer += "window\t" + RectText(area) + "\t" + std::to_string(NativeId(widget)) + "\t" +
                  (w->IsTopmost() ? "1" : "0") + "\t" + w->GetTitle() + "\n";
    }
    return answer + "end\n";
}

// The window titled `title`: the top shown one, else the top hidden one.
SkinnedWindow* WindowTitled(const std::string& title) {
    SkinnedWindow* hidden = nullptr;
    for (SkinnedWindow* w : WindowsInZOrder()) {
        if (w->GetTitle() != title) continue;
        if (Shown(*w)) return w;
        if (hidden == nullptr) hidden = w;
    }
    return hidden;
}

// Without a text the window's own lookup by name decides. With one, the first control visited
// whose text is exactly equal wins, and an empty name matches any control.
Control* ControlOf(const SkinnedWindow& w, const std::string& name, const std::string* text) {
    if (text == nullptr) return w.FindControl(name);
    Control* found = nullptr;
    if (w.Root() == nullptr) return nullptr;
    w.Root()->ForEach([&](Control* c) {
        if (found == nullptr && (name.empty() || c->GetName() == name) && c->GetText() == *text)
            found = c;
    });
    return found;
}

// An empty third field with a fourth of "OK" finds a control by its text alone. "none" answers for
// a missing window and a missing control alike.
std::string FindControl(const std::vector<std::string>& fields) {
    if (fields.size() != 3 && fields.size() != 4)
        return "error\tcontrol takes a window title, a control name and maybe a text\n";
    SkinnedWindow* w = WindowTitled(fields[1]);
    Control* c = w != nullptr ? ControlOf(*w, fields[2], fields.size() == 4 ? &fields[3] : nullptr)
                              : nullptr;
    if (c == nullptr) return "none\n";
    // Hidden windows are searched too, so a control counts as shown only if its window is as well.
    const bool shown = Shown(*w) && c->IsShown();
    return "control\t" + RectText(OnScreen(*w, c->GetPos())) + "\t" + (shown ? "1" : "0") + "\n";
}

// One accepted connection: its requests answered as their lines come.
class ProbeConnection : public QObject {
  public:
    ProbeConnection(int fd, QObject* parent) : QObject(parent), fd_(fd) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    }
    ~ProbeConnection() override { ::close(fd_); }

  private:
    void Read() {
        char buffer[1024];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return End();
        pending_.append(buffer, static_cast<std::size_t>(n));
        std::size_t newline;
        // One read may bring several requests or part of one: "windows", a newline and "cont"
        // answers the first and keeps "cont" for the next read.
        while ((newline = pending_.find('\n')) != std::string::npos) {
            const std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            if (!Send(AnswerUiProbe(line))) return End();
        }
        // Checked after the full lines are taken out, so this bounds the unfinished line that is
        // kept.
        if (pending_.size() > kMaxRequest) End();
    }
    // The answer whole, or false: a client that does not read is dropped.
    bool Send(const std::string& answer) {
        std::size_t sent = 0;
        while (sent < answer.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error, where SIGPIPE would by
            // default end the program; MSG_DONTWAIT keeps a full socket buffer from blocking the
            // event loop.
            const ssize_t n = ::send(fd_, answer.data() + sent, answer.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Runs inside the notifier's own signal, so deletion waits for the event loop; the notifier is
    // switched off so that no further read starts before then.
    void End() {
        notifier_->setEnabled(false);
        deleteLater();
    }

    // Owned by this object and closed in its destructor.
    int fd_;
    QSocketNotifier* notifier_;
    std::string pending_;
};

// The listening socket; deleted with the application, when the socket file goes too.
class ProbeServer : public QObject {
  public:
    ProbeServer(int fd, std::string path, QObject* parent)
        : QObject(parent), fd_(fd), path_(std::move(path)) {
        auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    ~ProbeServer() override {
        ::close(fd_);
        ::unlink(path_.c_str());
    }

  private:
    void Accept() {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) return;
        ucred peer{};
        socklen_t size = sizeof peer;
        // The kernel reports the peer's user id; a client is kept only if that equals this
        // process's effective one.
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            spdlog::warn("ui probe: a connection of another user (uid {}) refused", peer.uid);
            ::close(client);
            return;
        }
        new ProbeConnection(client, this);
    }

    int fd_;
    std::string path_;
};

// Why the socket's folder is not private to this user; "" when it is.
std::string FolderProblem(const std::filesystem::path& folder) {
    struct stat st {};
    // lstat does not follow a link, so a symbolic link to a folder is refused by the next test.
    if (::lstat(folder.c_str(), &st) != 0) return "its folder is missing";
    if (!S_ISDIR(st.st_mode)) return "its folder is no folder";
    if (st.st_uid != ::geteuid()) return "its folder belongs to another user";
    // Any group or other bit is enough to refuse: 0750 & 077 leaves 050, while 0700 leaves 0.
    if ((st.st_mode & 077) != 0) return "its folder is open to other users (not mode 0700)";
    return "";
}

}  // namespace

std::string AnswerUiProbe(const std::string& request) {
    const std::vector<std::string> fields = SplitTabs(request);
    if (fields[0] == "windows" && fields.size() == 1) return ListWindows();
    if (fields[0] == "control") return FindControl(fields);
    return "error\tunknown request\n";
}

// True also when the variable is unset or empty, as no probe was asked for; false means one was
// asked for and could not start. The application object must exist by then, since it becomes the
// server's parent.
bool StartUiProbeFromEnvironment() {
    const char* variable = std::getenv(kUiProbeVariable);
    if (variable == nullptr || *variable == '\0') return true;
    QCoreApplication* app = QCoreApplication::instance();
    const std::filesystem::path path(variable);
    std::string problem;
    if (app == nullptr) {
        problem = "no application";
    } else if (!path.is_absolute()) {
        // A path exactly as long as sun_path is refused too, which leaves a byte for the
        // terminating zero.
        problem = "the path is not absolute";
    } else if (path.native().size() >= sizeof(sockaddr_un::sun_path)) {
        problem = "the path is too long for a socket";
    } else {
        problem = FolderProblem(path.parent_path());
    }
    if (problem.empty()) {
        // Only a socket left by an earlier run is replaced.
        struct stat st {};
        // bind fails on a path that exists, so an old socket is removed first. When nothing is
        // there, unlink just fails and its result is ignored.
        if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode))
            problem = "something other than a socket holds the path";
        else
            ::unlink(path.c_str());
    }
    const int fd =
        problem.empty() ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
    if (problem.empty() && fd < 0) problem = std::string("no socket: ") + std::strerror(errno);
    if (problem.empty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies no terminating zero; the zeroed address supplies it.
        std::memcpy(address.sun_path, path.c_str(), path.native().size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 8) != 0) {
            // The error text is taken before close, which may change errno.
            problem = std::string("cannot listen: ") + std::strerror(errno);
            ::close(fd);
        }
    }
    if (!problem.empty()) {
        spdlog::error("ui probe at {} not started: {}", path.string(), problem);
        return false;
    }
    // The server takes over the descriptor from here, and is deleted with the application as its
    // child.
    new ProbeServer(fd, path.string(), app);
    spdlog::info("ui probe listens at {}", path.string());
    return true;
}

}  // namespace crest::ui
