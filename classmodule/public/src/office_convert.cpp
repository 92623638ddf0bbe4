// Public's conversion of Word and Excel documents into web pages through
// LibreOffice headless, which stands in for the Office automation servers.
//
// Each run gets a fresh run folder with its own LibreOffice profile (macros
// disabled in it), its own output folder and its own temporary folder
// (TMPDIR, TMP and TEMP of the child), is started from an argument vector
// through platform/proc and is given a time limit; the run folder goes when
// the run ends, killed or not. The source is handed over as a file:// URL of
// a short, fixed-length name staged in the run folder, so neither its length
// nor bytes that are not UTF-8 reach LibreOffice. The page is moved into
// place only when LibreOffice wrote it.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "deskpanel/html_convert.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "page_file.h"
#include "platform/proc/process.h"

extern char** environ;

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

// LibreOffice asks to be started again after it made a new profile.
constexpr int kRestartExitCode = 81;

std::mutex g_office_mutex;  // guards g_time_limit and g_notice
std::chrono::milliseconds g_time_limit{120000};
ConversionFailureNotice g_notice;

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

// A temporary folder removed with everything in it when the run ends.
class RunFolder {
  public:
    RunFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "deskpanel-office-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// file:// URL of a local folder, bytes outside the unreserved set percent-encoded.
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

// The program to start: soffice.bin beside the real soffice when it is there
// (the launcher script would leave it running when a run is cut off), else
// what was found.
std::string OfficeProgram(const std::string& soffice) {
    char real[PATH_MAX];
    if (::realpath(soffice.c_str(), real) != nullptr) {
        const fs::path bin = fs::path(real).parent_path() / "soffice.bin";
        if (::access(bin.c_str(), X_OK) == 0) return bin.string();
    }
    return soffice;
}

// The staged name of a source: "d" and 16 hexadecimal digits of a hash of
// its absolute path, and its extension when that is short and plain (it
// helps LibreOffice pick the filter). Pictures of the page are named after
// it, so two sources converted into one folder do not share picture names.
std::string StagedName(const std::string& absolute) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : absolute) hash = (hash ^ c) * 1099511628211ull;
    static const char* const kHex = "0123456789abcdef";
    std::string name = "d";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 15];
    std::string extension = fs::path(absolute).extension().string();
    bool plain = extension.size() >= 2 && extension.size() <= 6;
    for (std::size_t i = 1; plain && i < extension.size(); ++i) {
        plain = std::isalnum(static_cast<unsigned char>(extension[i])) != 0;
    }
    if (plain) {
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        name += extension;
    }
    return name;
}

// The source under its staged name: a hard link where the file
// system allows one, else a copy.
bool StageSource(const std::string& absolute, const fs::path& staged) {
    std::error_code ec;
    fs::create_hard_link(absolute, staged, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(absolute, staged, ec);
    return !ec;
}

// The caller's environment with the temporary folders pointing into `tmp`.
std::vector<std::string> ChildEnvironment(const std::string& tmp) {
    std::vector<std::string> out;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.rfind("TMPDIR=", 0) == 0 || text.rfind("TMP=", 0) == 0 ||
            text.rfind("TEMP=", 0) == 0) {
            continue;
        }
        out.emplace_back(text);
    }
    for (const char* name : {"TMPDIR=", "TMP=", "TEMP="}) out.push_back(name + tmp);
    return out;
}

// Moves `from` to `to`, copying across file systems.
bool MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

// One conversion; false with the reason in *why.
bool RunConversion(const std::string& soffice, const std::string& source, const std::string& page,
                   bool spreadsheet, std::string* why) {
    const RunFolder run;
    if (run.path().empty()) {
        *why = "无法创建临时目录";
        return false;
    }
    const fs::path profile = fs::path(run.path()) / "profile";
    const fs::path out = fs::path(run.path()) / "out";
    const fs::path tmp = fs::path(run.path()) / "tmp";
    const fs::path stage = fs::path(run.path()) / "in";
    std::error_code ec;
    fs::create_directories(profile / "user", ec);
    fs::create_directories(out, ec);
    fs::create_directories(tmp, ec);
    fs::create_directories(stage, ec);
    {
        std::ofstream settings(profile / "user" / "registrymodifications.xcu", std::ios::binary);
        settings << kMacrosOff;
        if (!settings) {
            *why = "无法写入LibreOffice配置";
            return false;
        }
    }
    const std::string absolute = fs::absolute(source, ec).string();
    const std::string staged_name = StagedName(absolute);
    const fs::path staged_source = stage / staged_name;
    if (!StageSource(absolute, staged_source)) {
        *why = "无法读取源文件";
        return false;
    }
    const std::vector<std::string> arguments = {
        "-env:UserInstallation=" + FileUrl(profile.string()),
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nolockcheck",
        "--nodefault",
        "--convert-to",
        spreadsheet ? "html:HTML (StarCalc)" : "html:HTML (StarWriter)",
        "--outdir",
        out.string(),
        FileUrl(staged_source.string()),
    };
    crest::proc::StartOptions options;
    options.discard_output = true;
    options.working_folder = run.path();
    options.environment = ChildEnvironment(tmp.string());
    const std::string program = OfficeProgram(soffice);
    const auto deadline = std::chrono::steady_clock::now() + OfficeConversionTimeLimit();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        auto child = crest::proc::StartHidden(program, arguments, options, &error);
        if (!child) {
            *why = "无法启动LibreOffice：" + error;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!child->Wait(std::max(left, std::chrono::milliseconds(0)))) {
            child->Terminate();
            *why = "转换超时";
            return false;
        }
        if (child->exit_code() != kRestartExitCode) {
            if (child->exit_code() != 0) {
                *why = "LibreOffice退出码" + std::to_string(child->exit_code());
                return false;
            }
            break;
        }
    }
    const fs::path written = out / (fs::path(staged_name).stem().string() + ".html");
    if (!fs::is_regular_file(written, ec)) {
        *why = "LibreOffice未生成网页";
        return false;
    }
    // Pictures of the page go beside it; an existing file of the same name stays.
    const fs::path target_folder = fs::path(page).parent_path();
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path() == written) continue;
        const fs::path target = target_folder / it->path().filename();
        std::error_code exists_ec;
        if (!fs::exists(target, exists_ec)) MoveFile(it->path(), target);
    }
    // Put in place under a short temporary name first, so the page is whole or absent.
    const std::string staged = MakeStagedFile(page);
    bool placed = !staged.empty() && MoveFile(written, staged);
    if (placed) {
        fs::rename(staged, page, ec);
        placed = !ec;
    }
    if (!placed) {
        fs::remove(staged, ec);
        *why = "无法写入网页";
    }
    return placed;
}

int OfficeToHtml(const RoutineLog& log, const std::string& source, std::string& folder,
                 bool spreadsheet) {
    log.Entry();
    log.Value("源文件路径:", source);
    folder = PagePathFor(folder, source);
    log.Value("转化后文件的路径:", folder);
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        log.Exit();
        return 1;
    }
    const std::string soffice = FindSoffice();
    if (soffice.empty()) {
        log.Text("未安装office！");
        return 0;
    }
    std::string why;
    if (!fs::is_regular_file(source, ec) ||
        !RunConversion(soffice, source, folder, spreadsheet, &why)) {
        if (why.empty()) why = source + "无法打开";
        if (spreadsheet) {
            ConversionFailureNotice notice;
            {
                std::lock_guard lock(g_office_mutex);
                notice = g_notice;
            }
            if (notice) notice(fs::path(source).filename().string());
        }
        log.Text("文件另存为失败！");
        log.Text(why);
        return 0;
    }
    GrantTreeAccess(fs::path(folder).parent_path().string());
    log.Exit();
    return 1;
}

}  // namespace

std::chrono::milliseconds OfficeConversionTimeLimit() {
    std::lock_guard lock(g_office_mutex);
    return g_time_limit;
}

void SetOfficeConversionTimeLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(g_office_mutex);
    g_time_limit = limit;
}

void SetConversionFailureNotice(ConversionFailureNotice notice) {
    std::lock_guard lock(g_office_mutex);
    g_notice = std::move(notice);
}

int Public::WordToHtml(std::string source, std::string& folder) {
    const RoutineLog log("word文件转html文件函数", "WordToHtml");
    return OfficeToHtml(log, source, folder, false);
}

int Public::ExcelToHtml(std::string source, std::string& folder) {
    const RoutineLog log("excel文件转html文件函数", "ExcelToHtml");
    return OfficeToHtml(log, source, folder, true);
}

}  // namespace deskpanel
