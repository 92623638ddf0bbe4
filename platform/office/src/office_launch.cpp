/*
 * Prepares what a LibreOffice process needs before it starts, and clears up after it. The pieces
 * do not call on shared state; a caller combines them, and the profile settings must be written
 * before the office that uses them starts. RunFolder owns its folder and removes it with all its
 * contents, so it must outlive the process working there.
 */
#include "office_launch.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <string_view>

#include "office_pipe.h"

extern char** environ;

namespace crest::office {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMacrosOff =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
    "oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
    "oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "</oor:items>\n";

}  // namespace

// mkdtemp replaces the X's inside pattern itself. When it fails, path_ stays empty and the
// destructor removes nothing.
RunFolder::RunFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "crest-office-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

RunFolder::~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string FileUrl(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

fs::path ProgramFolderOf(const std::string& soffice) {
    char real[PATH_MAX];
    if (::realpath(soffice.c_str(), real) == nullptr) return {};
    return fs::path(real).parent_path();
}

std::string OfficeProgram(const std::string& soffice) {
    const fs::path bin = ProgramFolderOf(soffice) / "soffice.bin";
    // Without a folder, bin would be a bare "soffice.bin" sought in the working directory; the
    // test for an empty parent rules that out.
    if (!bin.parent_path().empty() && ::access(bin.c_str(), X_OK) == 0) return bin.string();
    return soffice;
}

bool WriteProfileSettings(const fs::path& profile) {
    std::error_code ec;
    fs::create_directories(profile / "user", ec);
    std::ofstream settings(profile / "user" / "registrymodifications.xcu", std::ios::binary);
    settings << kMacrosOff;
    return static_cast<bool>(settings);
}

std::vector<std::string> ChildEnvironment(const std::string& tmp) {
    std::vector<std::string> out;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The old entries are left out because a name given twice leaves it to the reader which
        // one wins.
        if (text.rfind("TMPDIR=", 0) == 0 || text.rfind("TMP=", 0) == 0 ||
            text.rfind("TEMP=", 0) == 0) {
            continue;
        }
        out.emplace_back(text);
    }
    for (const char* name : {"TMPDIR=", "TMP=", "TEMP="}) out.push_back(name + tmp);
    return out;
}

// The office is stopped first so that it cannot open another pipe while they are listed, and the
// listing goes by pid, so it comes before Terminate. Needs a started child: kill with pid 0 would
// stop this process's own group.
void EndOfficeProgram(crest::proc::Child& child) {
    ::kill(child.pid(), SIGSTOP);
    const std::vector<fs::path> pipes = OfficePipesOf(child.pid());
    child.Terminate();
    RemoveOfficePipes(pipes);
}

}  // namespace crest::office
