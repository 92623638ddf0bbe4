/*
 * Finds the single-instance sockets a process holds by joining two kernel views: the socket inodes
 * behind its descriptors, and the table that ties such inodes to bound paths. The look-up has to
 * run while the process still exists, since its descriptor folder goes with it and an unreadable
 * folder gives an empty list. The result is plain paths, so removal can follow once the process is
 * dead.
 */
#include "office_pipe.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace crest::office {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPipePrefix = "OSL_PIPE_";
constexpr std::string_view kPipeMark = "_SingleOfficeIPC_";

// Both parts must match, the prefix at the very start, so other sockets of the process are left
// out.
bool IsPipeName(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.rfind(kPipePrefix, 0) == 0 && name.find(kPipeMark) != std::string::npos;
}

// The inodes of the sockets among the descriptors of `pid` ("socket:[123]").
std::set<unsigned long> SocketInodes(pid_t pid) {
    std::set<unsigned long> inodes;
    std::error_code ec;
    const fs::path folder = fs::path("/proc") / std::to_string(pid) / "fd";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(it->path().c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string_view link(target, static_cast<std::size_t>(n));
        constexpr std::string_view kSocket = "socket:[";
        if (link.rfind(kSocket, 0) != 0 || link.back() != ']') continue;
        try {
            // std::stoul stops at the closing bracket: "123]" gives 123.
            inodes.insert(std::stoul(std::string(link.substr(kSocket.size()))));
        } catch (const std::exception&) {
        }
    }
    return inodes;
}

}  // namespace

std::vector<fs::path> OfficePipesOf(pid_t pid) {
    std::vector<fs::path> pipes;
    const std::set<unsigned long> inodes = SocketInodes(pid);
    if (inodes.empty()) return pipes;
    // "Num RefCount Protocol Flags Type St Inode [Path]", one socket a line.
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string skipped;
        unsigned long inode = 0;
        std::string path;
        for (int i = 0; i < 6; ++i) fields >> skipped;
        // An unbound socket has no path column, so the second read fails and its line is skipped.
        if (!(fields >> inode) || !(fields >> path)) continue;
        if (inodes.count(inode) != 0 && path.front() == '/' && IsPipeName(path))
            pipes.emplace_back(path);
    }
    return pipes;
}

int RemoveOfficePipes(const std::vector<fs::path>& pipes) {
    int removed = 0;
    for (const fs::path& pipe : pipes) {
        std::error_code ec;
        // symlink_status does not follow links, so a link standing at the path is left alone.
        if (fs::is_socket(fs::symlink_status(pipe, ec)) && fs::remove(pipe, ec)) ++removed;
    }
    return removed;
}

}  // namespace crest::office
