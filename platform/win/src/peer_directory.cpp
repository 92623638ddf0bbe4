/*
 * Shares window lists between the processes of one user through files in a private folder. Each
 * process publishes a table named after its pid, with one line of tab-separated fields per window;
 * LivePeers finds the other processes by those names and ReadPeerTable parses their tables.
 * WritePeerTable replaces its file by rename, so a reader gets the old or the new table, not a
 * half-written one. Without a usable folder PeerFolder is empty, and the functions that read,
 * write or remove files return at once.
 */
#include "peer_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "window_table.h"

namespace crest::win::detail {
namespace {

std::string MakeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = (runtime != nullptr && runtime[0] != '\0')
                             ? std::string(runtime) + "/cresthall-win"
                             : "/tmp/cresthall-win-" + std::to_string(geteuid());
    // The folder outlives the processes that use it, so EEXIST is normal; the checks below decide
    // whether an existing one will do.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        spdlog::warn("win: cannot create {}: {}; windows stay within this process", folder,
                     std::strerror(errno));
        return {};
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails S_ISDIR. The
    // owner check turns down a folder that another user made under the same name.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        spdlog::warn("win: {} is not a folder of this user; windows stay within this process",
                     folder);
        return {};
    }
    // 077 selects the group and other bits: 0755 & 077 is 055, so chmod tightens the mode, while
    // 0700 gives 0 and is left alone.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        spdlog::warn("win: cannot make {} private; windows stay within this process", folder);
        return {};
    }
    return folder;
}

// Tabs and line breaks would split a field or a line, and % has to be escaped for Unescape to be
// unambiguous. A title of 50%, a tab and x becomes 50%25%09x.
void Escape(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\t':
                out += "%09";
                break;
            case '\n':
                out += "%0A";
                break;
            case '\r':
                out += "%0D";
                break;
            default:
                out += c;
        }
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % without two hex digits after it is kept as it stands: for the text %4, i + 2 is 2,
        // which is not below the size 2.
        if (text[i] == '%' && i + 2 < text.size()) {
            unsigned value = 0;
            auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (ec == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The whole field has to be a number: both 12x and an empty field fail.
template <class T>
bool ParseNumber(std::string_view field, T& value) {
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size();
}

// Empty fields are kept, so a window without a title still yields 13 fields. The views point into
// `line`, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<WindowInfo> ParseLine(std::string_view line, int pid) {
    auto f = SplitTabs(line);
    if (f.size() != 13) return std::nullopt;
    WindowInfo info;
    int visible = 0, enabled = 0, topmost = 0;
    if (!ParseNumber(f[0], info.hwnd) || !ParseNumber(f[1], info.parent) ||
        !ParseNumber(f[2], info.owner) || !ParseNumber(f[3], visible) ||
        !ParseNumber(f[4], enabled) || !ParseNumber(f[5], topmost) ||
        !ParseNumber(f[6], info.rect.x) || !ParseNumber(f[7], info.rect.y) ||
        !ParseNumber(f[8], info.rect.width) || !ParseNumber(f[9], info.rect.height) ||
        !ParseNumber(f[10], info.thread)) {
        return std::nullopt;
    }
    // A handle carries its pid above the serial bits, so a line that names another process is
    // dropped. With 24 serial bits, pid 2 and serial 5 make 33554437, and the shift gives 2 again.
    if (static_cast<int>(info.hwnd >> kHandleSerialBits) != pid) return std::nullopt;
    info.visible = visible != 0;
    info.enabled = enabled != 0;
    info.topmost = topmost != 0;
    info.class_name = Unescape(f[11]);
    info.title = Unescape(f[12]);
    info.pid = pid;
    return info;
}

}  // namespace

std::string PeerFolder() {
    static std::once_flag once;
    // Never freed, so it stays usable while statics are destroyed. A failed attempt is remembered
    // as an empty path and not repeated.
    static std::string* folder = nullptr;
    std::call_once(once, [] { folder = new std::string(MakeFolder()); });
    return *folder;
}

std::string PeerSocketPath(int pid) { return PeerFolder() + "/" + std::to_string(pid) + ".sock"; }

std::string PeerTablePath(int pid) { return PeerFolder() + "/" + std::to_string(pid) + ".win"; }

std::vector<int> LivePeers() {
    std::vector<int> pids;
    const std::string folder = PeerFolder();
    if (folder.empty()) return pids;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return pids;
    const int self = getpid();
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        // The shortest valid name has 5 characters, such as 7.win. Temporary files end in .tmp and
        // are passed over.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".win") continue;
        int pid = 0;
        if (!ParseNumber(name.substr(0, name.size() - 4), pid) || pid <= 0 || pid == self) {
            continue;
        }
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH means it is
        // gone, so its leftover files are removed; after another error, such as EPERM, the pid is
        // left out but its files stay.
        if (kill(pid, 0) == 0) {
            pids.push_back(pid);
        } else if (errno == ESRCH) {
            unlink(PeerTablePath(pid).c_str());
            unlink(PeerSocketPath(pid).c_str());
        }
    }
    closedir(dir);
    // readdir promises no order; sorting gives callers ascending pids.
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::vector<WindowInfo> ReadPeerTable(int pid) {
    if (PeerFolder().empty()) return {};
    std::ifstream in(PeerTablePath(pid), std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return ParsePeerTable(text.str(), pid);
}

namespace {
std::atomic<int> g_table_writes{0};
}  // namespace

int PeerTableWrites() { return g_table_writes; }

bool WritePeerTable(const std::vector<WindowInfo>& windows) {
    if (PeerFolder().empty()) return false;
    // Counts attempts, including those that fail below.
    ++g_table_writes;
    const std::string path = PeerTablePath(getpid());
    const std::string temp = path + ".tmp";
    const std::string text = FormatPeerTable(windows);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        spdlog::warn("win: cannot write {}: {}", temp, std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text, so the next continues at `done`. Stopping
        // early leaves `done` short of the size, which the check after close catches.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    // Until the rename succeeds, readers keep getting the table published before, and a failed
    // write leaves that one in place.
    if (done != text.size() || rename(temp.c_str(), path.c_str()) != 0) {
        spdlog::warn("win: cannot publish the window table {}", path);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void RemoveOwnPeerFiles() {
    if (PeerFolder().empty()) return;
    unlink(PeerTablePath(getpid()).c_str());
    unlink(PeerSocketPath(getpid()).c_str());
}

// The order and number of fields must match ParseLine, which rejects a line that does not have
// exactly 13. The pid is not written, as the file name and the handles carry it.
std::string FormatPeerTable(const std::vector<WindowInfo>& windows) {
    std::string out;
    for (const WindowInfo& w : windows) {
        out += std::to_string(w.hwnd) + '\t' + std::to_string(w.parent) + '\t' +
               std::to_string(w.owner) + '\t' + (w.visible ? "1" : "0") + '\t' +
               (w.enabled ? "1" : "0") + '\t' + (w.topmost ? "1" : "0") + '\t' +
               std::to_string(w.rect.x) + '\t' + std::to_string(w.rect.y) + '\t' +
               std::to_string(w.rect.width) + '\t' + std::to_string(w.rect.height) + '\t' +
               std::to_string(w.thread) + '\t';
        Escape(out, w.class_name);
        out += '\t';
        Escape(out, w.title);
        out += '\n';
    }
    return out;
}

std::vector<WindowInfo> ParsePeerTable(std::string_view text, int pid) {
    std::vector<WindowInfo> windows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // a torn last line is ignored
        // A line that does not parse is skipped, and the lines after it are still read.
        if (auto info = ParseLine(text.substr(start, end - start), pid)) {
            windows.push_back(std::move(*info));
        }
        start = end + 1;
    }
    return windows;
}

}  // namespace crest::win::detail
