#pragma once
// Writes what ReadRecorded (recorded.h) reads: one line per record, its
// fields separated by tabs, with '\\', tab and line breaks escaped. Lines are
// appended under a lock, so several processes may share one file.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace crest::recorder {

inline std::string EscapeField(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// Appends one line of `fields` to `path`; false when it could not.
inline bool AppendRecord(const std::string& path, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : "\t") + EscapeField(fields[i]);
    line += "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == line.size();
}

}  // namespace crest::recorder
