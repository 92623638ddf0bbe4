/*
 * Runs a small FTP server on threads: one accepts control connections, and each connection gets a
 * thread that reads command lines, logs them and answers from files and folders held in memory.
 * Transfers take a second connection from the data listener and follow the file's FileScript,
 * which can cut, pace or silence them. mutex_ guards the shared state and must be free whenever a
 * reply is sent, because sending locks it to note the time. Stop shuts the open sockets down to
 * wake blocked threads, then joins them.
 */
#include "ftppeer/scripted_ftp_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "peer_socket.h"

namespace ftppeer {
namespace {

using namespace std::chrono_literals;

// Changes ASCII letters only and does not depend on the locale, so commands match in either case.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// "/a/b" gives "/a" and "/a" gives "/". The root is its own parent, so a walk upwards has to stop
// at "/" by itself.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string BaseOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

// State of one control connection. It lives on the stack of Serve and only that thread uses it, so
// it needs no lock. `buffer` holds bytes received after the last complete line.
struct ScriptedFtpServer::Session {
    int control = -1;
    std::string buffer;
    std::string user;
    bool logged_in = false;
};

ScriptedFtpServer::ScriptedFtpServer(PeerOptions options) : options_(std::move(options)) {}

ScriptedFtpServer::~ScriptedFtpServer() { Stop(); }

// Both listeners are open before the thread starts, so AcceptLoop finds listener_ set. If one
// fails, Stop closes the other.
bool ScriptedFtpServer::Start(int control_port, int data_port) {
    listener_ = ListenOn(control_port);
    data_listener_ = ListenOn(data_port);
    if (listener_ < 0 || data_listener_ < 0) {
        Stop();
        return false;
    }
    control_port_ = control_port;
    data_port_ = data_port;
    acceptor_ = std::thread([this] { AcceptLoop(); });
    return true;
}

// The flag is set under the lock, so AcceptLoop either sees it or has already added its session to
// the list. The threads are swapped out and joined without the lock, since a session needs it to
// finish. The listeners are closed after the joins, when no thread uses their numbers any more. A
// second call finds nothing to join or close, so the destructor may follow an explicit Stop.
void ScriptedFtpServer::Stop() {
    std::vector<std::thread> sessions;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
        sessions.swap(sessions_);
    }
    stop_changed_.notify_all();
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& t : sessions) t.join();
    // Sessions that started while the first ones were joined.
    {
        std::lock_guard lock(mutex_);
        sessions.swap(sessions_);
    }
    for (auto& t : sessions) t.join();
    for (int* fd : {&listener_, &data_listener_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// Takes mutex_ itself, so it must not be called with the lock held; the wait predicates read
// stopping_ directly for that reason.
bool ScriptedFtpServer::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ScriptedFtpServer::PutFile(const std::string& path, FileScript script) {
    std::lock_guard lock(mutex_);
    // "/a/b/c.txt" adds "/a/b", "/a" and "/", which makes the file reachable through CWD and LIST
    // at each level.
    for (std::string folder = ParentOf(path);; folder = ParentOf(folder)) {
        folders_.insert(folder);
        if (folder == "/") break;
    }
    files_[path] = std::move(script);
}

// Adds this one folder and not those above it. The path should have no trailing slash, because
// Absolute strips it from what clients send and the lookup is exact.
void ScriptedFtpServer::PutFolder(const std::string& path) {
    std::lock_guard lock(mutex_);
    folders_.insert(path);
}

bool ScriptedFtpServer::HasFile(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return files_.count(path) != 0;
}

std::optional<std::string> ScriptedFtpServer::FileContent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second.content;
}

std::vector<std::string> ScriptedFtpServer::FilesUnder(const std::string& folder) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    // Takes direct children only, not files in deeper folders. The map's order makes the names
    // sorted by path.
    for (const auto& [path, script] : files_) {
        if (ParentOf(path) == folder) names.push_back(BaseOf(path));
    }
    return names;
}

std::vector<std::string> ScriptedFtpServer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

// Before anything was sent this is the clock's epoch, the default time_point.
ScriptedFtpServer::Clock::time_point ScriptedFtpServer::LastByteSent() const {
    std::lock_guard lock(mutex_);
    return last_sent_;
}

void ScriptedFtpServer::NoteSent(Clock::time_point when) {
    std::lock_guard lock(mutex_);
    last_sent_ = when;
}

void ScriptedFtpServer::AcceptLoop() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Stop shuts the listener down, which makes accept4 fail and ends the loop.
        if (fd < 0) return;
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Registered before its thread exists, so Stop can always reach the socket and Serve's
        // erase cannot come before the insert.
        open_fds_.insert(fd);
        sessions_.emplace_back([this, fd] { Serve(fd); });
    }
}

bool ScriptedFtpServer::SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // Timed before the call: the client may read the bytes, and start its
        // own clock from them, before this thread runs again after the send.
        const Clock::time_point sending = Clock::now();
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would end the whole test process. send may take fewer bytes than asked, hence the
        // loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        NoteSent(sending);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ScriptedFtpServer::Reply(Session& s, const std::string& line) {
    const std::string out = line + "\r\n";
    return SendAll(s.control, out.data(), out.size());
}

// Looks at the stop flag about every 50 ms. Whatever the client sends meanwhile is read and
// dropped, so commands get no answer; a recv of 0 means that the client has closed.
void ScriptedFtpServer::Silent(int fd) {
    while (!stopping()) {
        if (!WaitReadable(fd, 50ms)) continue;
        char sink[4096];
        if (::recv(fd, sink, sizeof(sink), MSG_DONTWAIT) == 0) return;
    }
}

void ScriptedFtpServer::Serve(int control) {
    Session s;
    s.control = control;
    if (Reply(s, "220 scripted peer ready")) {
        while (auto line = ReadLine(control, s.buffer)) {
            // Splits at the first blank only, so file names may contain blanks. Without one,
            // substr(0, npos) takes the whole line as the verb.
            const std::size_t blank = line->find(' ');
            const std::string verb = Upper(line->substr(0, blank));
            const std::string argument = blank == std::string::npos ? "" : line->substr(blank + 1);
            {
                std::lock_guard lock(mutex_);
                commands_.push_back(verb == "PASS" ? "PASS" : *line);
            }
            if (verb == "QUIT") {
                Reply(s, "221 Goodbye");
                break;
            }
            Handle(s, verb, argument);
            if (stopping()) break;
        }
    }
    // Erase and close happen under one lock. Otherwise Stop could shut down a number that the
    // system has already given to another socket.
    std::lock_guard lock(mutex_);
    open_fds_.erase(control);
    ::close(control);
}

std::string ScriptedFtpServer::Absolute(const Session&, const std::string& argument) const {
    // There is no current folder: "a/b/" becomes "/a/b" and an empty argument "/", whatever CWD
    // came before.
    std::string path = argument.empty() || argument[0] != '/' ? "/" + argument : argument;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// USER and PASS come before the login check, since they are what gets a client past it. Everything
// after it needs a logged-in session.
void ScriptedFtpServer::Handle(Session& s, const std::string& verb, const std::string& argument) {
    if (verb == "USER") {
        s.user = argument;
        Reply(s, "331 Password required");
        return;
    }
    if (verb == "PASS") {
        // A wrong user name is refused here as well, not at USER. A later failed PASS takes an
        // earlier login away.
        s.logged_in = s.user == options_.user && argument == options_.password;
        Reply(s, s.logged_in ? "230 Logged in" : options_.login_refusal);
        return;
    }
    if (!s.logged_in) {
        Reply(s, "530 Not logged in");
        return;
    }
    const std::string path = Absolute(s, argument);
    if (verb == "PWD") {
        Reply(s, "257 \"/\" is the current folder");
    } else if (verb == "TYPE" || verb == "OPTS" || verb == "MODE" || verb == "STRU") {
        Reply(s, "200 OK");
    } else if (verb == "SYST") {
        Reply(s, "215 UNIX Type: L8");
    } else if (verb == "EPSV") {
        Reply(s, "229 Entering Extended Passive Mode (|||" + std::to_string(data_port_) + "|)");
    } else if (verb == "PASV") {
        // PASV carries the port as two bytes, high one first: 50000 is sent as 195,80, because 195
        // * 256 + 80 = 50000.
        Reply(s, "227 Entering Passive Mode (127,0,0,1," + std::to_string(data_port_ / 256) + "," +
                     std::to_string(data_port_ % 256) + ")");
    } else if (verb == "CWD") {
        std::unique_lock lock(mutex_);
        const bool there = folders_.count(path) != 0;
        // Must come before Reply, which locks the same non-recursive mutex through NoteSent. The
        // branches below follow the same pattern.
        lock.unlock();
        Reply(s, there ? "250 OK" : "550 No such folder");
    } else if (verb == "SIZE") {
        std::optional<std::string> reply;
        {
            std::lock_guard lock(mutex_);
            const auto it = files_.find(path);
            if (it != files_.end()) {
                reply = it->second.size_reply.value_or("213 " +
                                                       std::to_string(it->second.content.size()));
            }
        }
        Reply(s, reply.value_or("550 No such file"));
    } else if (verb == "REST") {
        Reply(s, "350 Restarting at " + argument);
    } else if (verb == "RETR") {
        SendFile(s, path);
    } else if (verb == "STOR") {
        ReceiveFile(s, path);
    } else if (verb == "LIST" || verb == "NLST") {
        // An argument that starts with '-', such as "-la", is taken as options and dropped, and
        // the root is listed.
        List(s, argument.rfind("-", 0) == 0 ? "" : argument, verb == "NLST");
    } else if (verb == "DELE") {
        std::unique_lock lock(mutex_);
        const bool removed = files_.erase(path) != 0;
        lock.unlock();
        Reply(s, removed ? "250 Deleted" : "550 No such file");
    } else if (verb == "MKD") {
        std::unique_lock lock(mutex_);
        // insert reports false when the folder exists. Folders above it are neither required nor
        // made.
        const bool made = folders_.insert(path).second;
        lock.unlock();
        Reply(s, made ? "257 \"" + path + "\" created" : "550 Exists");
    } else if (verb == "RMD") {
        std::unique_lock lock(mutex_);
        // Starts as "exists and is not the root", then any file or folder directly below makes it
        // false. Deeper entries need no look of their own if their folders are listed.
        bool empty = folders_.count(path) != 0 && path != "/";
        for (const auto& [file, script] : files_) empty = empty && ParentOf(file) != path;
        for (const auto& folder : folders_) empty = empty && ParentOf(folder) != path;
        if (empty) folders_.erase(path);
        lock.unlock();
        Reply(s, empty ? "250 Removed" : "550 Not empty or missing");
    } else {
        Reply(s, "502 Command not implemented");
    }
}

// Gives the client five seconds to connect. The socket is registered so that Stop can wake a
// blocked transfer, and the caller must hand it back to CloseData.
int ScriptedFtpServer::OpenData(Session& s) {
    const int fd = WaitReadable(data_listener_, 5s)
                       ? ::accept4(data_listener_, nullptr, nullptr, SOCK_CLOEXEC)
                       : -1;
    if (fd < 0) {
        Reply(s, "425 No data connection");
        return -1;
    }
    std::lock_guard lock(mutex_);
    open_fds_.insert(fd);
    return fd;
}

void ScriptedFtpServer::CloseData(int fd) {
    {
        // Once erased, the number is out of Stop's reach, so closing it outside the lock cannot
        // hit a reused one.
        std::lock_guard lock(mutex_);
        open_fds_.erase(fd);
    }
    ::close(fd);
}

void ScriptedFtpServer::SendFile(Session& s, const std::string& path) {
    std::optional<FileScript> script;
    {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(path);
        // Works on a copy, so the lock is free during the transfer and a PutFile in the meantime
        // does not change what is being sent.
        if (it != files_.end()) script = it->second;
    }
    if (!script) {
        Reply(s, "550 No such file");
        return;
    }
    const int data = OpenData(s);
    if (data < 0) return;
    Reply(s, script->retr_reply.value_or("150 Opening BINARY mode data connection"));
    const std::string& bytes = script->content;
    // The limits default to kAll, the largest size_t, and so drop out of the minimum. With ten
    // bytes and send_limit 4, `end` is 4. A chunk of 3 over ten bytes gives pieces of 3, 3, 3 and
    // 1; without a chunk there is one piece.
    const std::size_t end = std::min({bytes.size(), script->send_limit, script->stall_after});
    const std::size_t piece = script->chunk > 0 ? script->chunk : end;
    bool sent = true;
    for (std::size_t at = 0; at < end && sent && !stopping(); at += piece) {
        sent = SendAll(data, bytes.data() + at, std::min(piece, end - at));
        if (script->chunk > 0 && at + piece < end) {
            std::unique_lock lock(mutex_);
            // Pauses between pieces, not after the last one, and wakes at once when Stop signals.
            stop_changed_.wait_for(lock, script->pause, [this] { return stopping_; });
        }
    }
    // A stalled server says nothing more, on either connection.
    const bool stalled = script->stall_after != kAll;
    if (stalled) Silent(data);
    CloseData(data);
    // With stall_before_done the data connection is already closed, so the client has seen the end
    // of the file and waits for a reply that does not come.
    if (stalled || script->stall_before_done) {
        Silent(s.control);
        return;
    }
    // A transfer cut by send_limit counts as sent, so the client gets 226 with too few bytes.
    // After a failed send no reply follows.
    if (sent) Reply(s, "226 Transfer complete");
}

void ScriptedFtpServer::ReceiveFile(Session& s, const std::string& path) {
    const int data = OpenData(s);
    if (data < 0) return;
    Reply(s, "150 Ok to send data");
    std::string content;
    if (options_.stall_uploads) {
        // Takes nothing more: the client's sends fill the buffers and stop.
        while (!stopping()) {
            std::unique_lock lock(mutex_);
            stop_changed_.wait_for(lock, 50ms, [this] { return stopping_; });
        }
    } else {
        char chunk[65536];
        // The client marks the end of an upload by closing the data connection, which makes recv
        // return 0.
        for (ssize_t n; (n = ::recv(data, chunk, sizeof(chunk), 0)) > 0;) {
            content.append(chunk, static_cast<std::size_t>(n));
        }
    }
    CloseData(data);
    // An upload interrupted by Stop is not stored.
    if (stopping()) return;
    FileScript stored;
    stored.content = std::move(content);
    {
        std::lock_guard lock(mutex_);
        // Replaces the whole entry, so scripted replies and limits of an earlier file with this
        // path are gone after an upload.
        files_[path] = std::move(stored);
    }
    Reply(s, "226 Transfer complete");
}

// Builds the text under the lock and sends it afterwards. Folders come before files, each group in
// byte order of the paths.
void ScriptedFtpServer::List(Session& s, const std::string& argument, bool names_only) {
    const std::string folder = Absolute(s, argument);
    std::string text;
    bool there = false;
    {
        std::lock_guard lock(mutex_);
        there = folders_.count(folder) != 0;
        if (there) {
            for (const auto& entry : folders_) {
                // The root is its own parent, so without the first test "/" would list itself.
                if (entry == folder || ParentOf(entry) != folder) continue;
                text += names_only ? BaseOf(entry)
                                   : "drwxr-xr-x 2 owner group 0 Jan 01 2024 " + BaseOf(entry);
                text += "\r\n";
            }
            for (const auto& [file, script] : files_) {
                if (ParentOf(file) != folder) continue;
                text += names_only
                            ? BaseOf(file)
                            : "-rw-r--r-- 1 owner group " + std::to_string(script.content.size()) +
                                  " Jan 01 2024 " + BaseOf(file);
                text += "\r\n";
            }
        }
    }
    if (!there) {
        Reply(s, "550 No such folder");
        return;
    }
    const int data = OpenData(s);
    if (data < 0) return;
    Reply(s, "150 Here comes the listing");
    // An empty folder sends no bytes: SendAll succeeds at once, and the client sees an empty
    // listing followed by 226.
    const bool sent = SendAll(data, text.data(), text.size());
    CloseData(data);
    Reply(s, sent ? "226 Listing sent" : "426 Listing broken");
}

}  // namespace ftppeer
