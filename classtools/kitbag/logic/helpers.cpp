/*
 * Gathers general helpers for program paths, text splitting, folder creation, starting programs
 * and text encoding. They share no state and can be called in any order.
 */
#include "kitbag/helpers.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/proc/folders.h"
#include "platform/proc/process.h"
#include "platform/text/codepage.h"

namespace kitbag {

std::string GetExeFolder() { return crest::proc::ProgramFolder(); }

std::string GetExeDir() { return GetExeFolder() + "/"; }

std::string GetExeFileName() {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    const std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty parts are kept: "a,,b" gives three parts and "a," gives two, the last one empty. Only an
// empty text gives no parts at all.
std::vector<std::string> SplitString(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Changes the caller's path: it gains a closing slash and backslashes turn into slashes. "a\b"
// becomes "a/b/", creating "a" and then "a/b". Returns -1 at the first folder that cannot be made,
// leaving the earlier ones in place.
int MakeDirs(std::string& path) {
    if (path.empty()) return 0;
    if (path.back() != '\\' && path.back() != '/') path += '/';
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\' && path[i] != '/') continue;
        if (i > 0) {
            const std::string folder = path.substr(0, i);
            struct stat st {};
            // EEXIST is accepted because another process may create the folder between the two
            // calls.
            if (stat(folder.c_str(), &st) != 0 && mkdir(folder.c_str(), 0755) != 0 &&
                errno != EEXIST)
                return -1;
        }
        path[i] = '/';
    }
    return 0;
}

// Parameters are split at white space and quotes have no meaning, so an argument cannot contain a
// space. 42 means only that the program was started, not how it ended.
int RunProgram(const std::string& program, const std::string& parameters) {
    std::vector<std::string> arguments;
    std::istringstream in(parameters);
    for (std::string word; in >> word;) arguments.push_back(word);
    std::string error;
    crest::proc::StartOptions options;
    options.discard_output = true;
    if (!crest::proc::StartDetached(program, arguments, options, &error)) {
        spdlog::warn("kitbag: {} could not be started: {}", program, error);
        return 2;
    }
    return 42;
}

std::string CutToUtf16Units(const std::string& utf8, std::size_t max_units) {
    const std::u16string wide = crest::text::Utf8ToUtf16(utf8);
    if (wide.size() <= max_units) return utf8;
    std::size_t n = max_units;
    // A character outside the basic plane takes two units. With a limit of 3, "ab" plus such a
    // character is cut to "ab".
    if (n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] < 0xDC00) --n;  // no half pair
    return crest::text::Utf16ToUtf8(wide.substr(0, n));
}

std::string AnsiToUtf8(const char* ansi) {
    return ansi == nullptr ? std::string() : crest::text::AnsiToUtf8(ansi);
}

std::string Utf8ToAnsi(const std::string& utf8) { return crest::text::Utf8ToAnsi(utf8); }

}  // namespace kitbag
