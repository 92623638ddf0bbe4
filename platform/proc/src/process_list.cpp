/*
 * Lists the calling user's processes from /proc and finds, counts or kills them by image name.
 * ListProcesses takes a new snapshot on each call, oldest process first, and the lookups filter it
 * through MatchesImageName, which compares lower-case keys without a trailing ".exe". Nothing is
 * kept between calls, so a process in a snapshot may have ended by the time it is used.
 */
#include "platform/proc/process_list.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace crest::proc {
namespace {

// The kernel keeps at most 15 bytes of a short name.
constexpr std::size_t kCommLength = 15;

// Folds only A to Z, whatever the locale, so the bytes of non-ASCII UTF-8 letters pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct StatFields {
    char state = '?';
    pid_t parent = 0;
    unsigned long long start = 0;
};

// Parses /proc/<pid>/stat; the short name in parentheses may hold blanks and
// parentheses itself, so the fields are read after the last ')'.
bool ReadStat(const std::string& dir, std::string* comm, StatFields* fields) {
    std::ifstream in(dir + "/stat");
    std::string line;
    // Also the way out for a process that ended after its directory was listed.
    if (!std::getline(in, line)) return false;
    std::size_t open = line.find('(');
    std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    *comm = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    std::vector<std::string> values;
    while (rest >> field) values.push_back(field);
    // state(3) ppid(4) ... starttime(22), numbered from 1 with pid and comm.
    if (values.size() < 20) return false;
    // Field n sits at index n - 3: state (3) at 0, parent (4) at 1 and start time (22) at 19,
    // hence the demand for 20 values.
    fields->state = values[0].empty() ? '?' : values[0][0];
    fields->parent = static_cast<pid_t>(std::atoi(values[1].c_str()));
    fields->start = std::strtoull(values[19].c_str(), nullptr, 10);
    return true;
}

// Matches `name` with a wanted key that may end in '*'.
bool NameMatches(const std::string& name_key, const std::string& wanted_key, bool prefix) {
    if (prefix) return name_key.compare(0, wanted_key.size(), wanted_key) == 0;
    return name_key == wanted_key;
}

std::vector<ProcessEntry> Matching(std::string_view image) {
    std::vector<ProcessEntry> matches;
    // The temporary list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (ProcessEntry& entry : ListProcesses())
        if (MatchesImageName(entry, image)) matches.push_back(std::move(entry));
    return matches;
}

}  // namespace

// "Setup.EXE" and "setup" both give "setup". A bare ".exe" stays whole, as cutting it would leave
// an empty key.
std::string ImageNameKey(std::string_view name) {
    std::string key = Lower(name);
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".exe") == 0) key.resize(key.size() - 4);
    return key;
}

bool MatchesImageName(const ProcessEntry& entry, std::string_view wanted) {
    bool prefix = !wanted.empty() && wanted.back() == '*';
    if (prefix) wanted.remove_suffix(1);
    std::string wanted_key = prefix ? Lower(wanted) : ImageNameKey(wanted);
    // An empty name matches nothing, while "*" alone leaves an empty prefix, which every entry
    // matches.
    if (wanted_key.empty() && !prefix) return false;
    if (!entry.image.empty() && NameMatches(ImageNameKey(entry.image), wanted_key, prefix))
        return true;
    // The short name: a script's own name, or a truncated executable name.
    std::string comm_key = ImageNameKey(entry.comm);
    if (NameMatches(comm_key, wanted_key, prefix)) return true;
    // A long wanted name can only be compared by its first 15 bytes: "crest-updater-service"
    // matches the short name "crest-updater-s". A short name below 15 bytes was not cut, so it
    // must match in full above.
    return !prefix && entry.comm.size() == kCommLength && wanted_key.size() > kCommLength &&
           wanted_key.compare(0, kCommLength, Lower(entry.comm)) == 0;
}

std::vector<ProcessEntry> ListProcesses() {
    struct Found {
        unsigned long long start;
        ProcessEntry entry;
    };
    std::vector<Found> found;
    uid_t me = ::geteuid();
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return {};
    while (dirent* item = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(item->d_name, &end, 10);
        // Process directories have purely numeric names; "self" parses as 0 and is skipped, as is
        // a name with anything after its digits.
        if (pid <= 0 || *end != '\0') continue;
        std::string dir = std::string("/proc/") + item->d_name;
        struct stat st {};
        // Keeps directories owned by the caller's effective user. The stat call also fails for a
        // process that has just gone, which is then left out.
        if (::stat(dir.c_str(), &st) != 0 || st.st_uid != me) continue;
        ProcessEntry entry;
        StatFields fields;
        // Zombies and dead processes still have an entry but run no code, so they are not listed.
        if (!ReadStat(dir, &entry.comm, &fields) || fields.state == 'Z' || fields.state == 'X')
            continue;
        entry.pid = static_cast<pid_t>(pid);
        entry.parent = fields.parent;
        char target[4096];
        // readlink writes no NUL, so the name is built from the returned length. When the link
        // can't be read, image stays empty and matching rests on the short name.
        ssize_t n = ::readlink((dir + "/exe").c_str(), target, sizeof(target) - 1);
        if (n > 0) {
            std::string path(target, static_cast<std::size_t>(n));
            // The kernel appends this to the link once the running executable's file is unlinked,
            // as when an update replaces it; left in place it would spoil the name match.
            constexpr std::string_view kDeleted = " (deleted)";
            if (path.size() > kDeleted.size() &&
                path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
                path.resize(path.size() - kDeleted.size());
            entry.image = BaseName(path);
        }
        found.push_back({fields.start, std::move(entry)});
    }
    ::closedir(proc);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Start times are counted in clock ticks, so two processes can share one; the pid then
        // makes the order definite.
        return a.start != b.start ? a.start < b.start : a.entry.pid < b.entry.pid;
    });
    std::vector<ProcessEntry> list;
    list.reserve(found.size());
    for (Found& item : found) list.push_back(std::move(item.entry));
    return list;
}

std::vector<pid_t> FindProcessesByName(std::string_view image) {
    std::vector<pid_t> pids;
    for (const ProcessEntry& entry : Matching(image)) pids.push_back(entry.pid);
    return pids;
}

int CountProcessesByName(std::string_view image) {
    return static_cast<int>(Matching(image).size());
}

// Ends one process at most: the oldest match that accepts the signal. When kill fails, because the
// process has gone or may not be signalled, the next match is tried.
bool TerminateProcessByName(std::string_view image) {
    for (const ProcessEntry& entry : Matching(image))
        if (::kill(entry.pid, SIGKILL) == 0) return true;
    return false;
}

// Works from a single snapshot, so children started after it are not reached. The result counts
// direct matches that were signalled, without descendants or the caller itself.
int KillProcessesByName(std::string_view image, bool tree) {
    std::vector<ProcessEntry> all = ListProcesses();
    std::set<pid_t> targets;
    std::vector<pid_t> matched;
    for (const ProcessEntry& entry : all) {
        if (!MatchesImageName(entry, image)) continue;
        matched.push_back(entry.pid);
        targets.insert(entry.pid);
    }
    if (tree) {
        // Descendants: keep adding children of what is already in the set.
        bool grew = true;
        // Passes repeat until one adds nothing, so the order of the list doesn't matter. Only a
        // first insertion counts as growth, which guarantees an end.
        while (grew) {
            grew = false;
            for (const ProcessEntry& entry : all)
                if (targets.count(entry.parent) != 0 && targets.insert(entry.pid).second)
                    grew = true;
        }
    }
    pid_t self = ::getpid();
    int ended = 0;
    // Others first, so that the caller, when it matches, ends last.
    for (pid_t pid : targets) {
        if (pid == self) continue;
        // With two matches that have three children between them, five processes are signalled but
        // the result is 2.
        bool was_matched = std::find(matched.begin(), matched.end(), pid) != matched.end();
        if (::kill(pid, SIGKILL) == 0 && was_matched) ++ended;
    }
    // SIGKILL can't be caught, so a caller among the targets does not get to see the result.
    if (targets.count(self) != 0) ::kill(self, SIGKILL);
    return ended;
}

}  // namespace crest::proc
