/*
 * Identifies the Windows Server version, looks for the SQL client key, finds running processes
 * through /proc, and sets the setup source path in the registry. The functions are independent of
 * each other and keep no state. Only the version check writes to the results file; the registry
 * update prints its outcome to standard output.
 */
#include "siteprobe/system_checks.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/text/codepage.h"
#include "platform/text/profile.h"
#include "siteprobe/registry_text.h"

namespace siteprobe {
namespace {

namespace reg = crest::registry;

constexpr const char* kWindowsNt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kSqlClient = "SOFTWARE\\Microsoft\\MSSQLServer\\Client\\SNI10.0";
constexpr const char* kSqlClient32 =
    "SOFTWARE\\Wow6432Node\\Microsoft\\MSSQLServer\\Client\\SNI10.0";
constexpr const char* kSetupKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup";
constexpr std::size_t kMaxSetupPath = 259;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The /proc entries that are process ids.
template <class Visit>
void ForEachProcess(Visit visit) {
    // The deleter closes the directory also when `visit` ends the walk early, and it is not called
    // for a null pointer.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
    if (!dir) return;
    while (dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!visit(name)) return;
    }
}

// True for a process that exists and has not ended (a zombie has ended).
bool Alive(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    // The line reads "pid (name) state ...", and the name may itself contain spaces and brackets,
    // so the last ')' is the one to look for. In "42 (a) b) S 1" it is at index 8, and the state
    // letter S is at 10.
    const std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

}  // namespace

// The product file has priority, and the registry name is used only if the file yields no product.
// A product that is present but not Server 2003 therefore returns 0 without a look at the registry
// name. The results get a line in each case.
int GetOsVersion(const std::string& product_file, const ResultsFile& results) {
    std::string block = "操作系统版本：";
    const std::string product =
        crest::text::ReadProfileString(product_file, "Product Specification", "Product", "", 259);
    int code = 0;
    std::string shown = product;
    reg::Key key;
    const bool key_open = OpenMachineKey(kWindowsNt, &key);
    if (!product.empty()) {
        if (Contains(product, "Server 2003")) {
            const auto pack = key_open ? ReadValueText(key, "CSDVersion") : std::nullopt;
            // Service Pack 2 or 3 gives 31; an older pack, none, or an unreadable key gives 30.
            code = pack && (*pack == "Service Pack 2" || *pack == "Service Pack 3") ? 31 : 30;
        }
    } else {
        block += "读取文件prodspec.ini失败\n";
        const auto name = key_open ? ReadValueText(key, "ProductName") : std::nullopt;
        if (name) {
            shown = *name;
            // The order of these tests matters: a name containing "(R) 2008 R2" fits both 2008
            // tests and has to reach the R2 one first. On this path Server 2003 gives 31 without a
            // look at the service pack.
            if (Contains(*name, "Server 2003")) {
                code = 31;
            } else if (Contains(*name, "2008 R2")) {
                code = 82;
            } else if (Contains(*name, "(R) 2008")) {
                code = 81;
            }
        }
    }
    results.Append(block + shown + "\n\n");
    return code;
}

int DetectSqlClient() {
    reg::Key key;
    return OpenMachineKey(kSqlClient, &key) || OpenMachineKey(kSqlClient32, &key) ? 1 : 0;
}

int DetectProcessByPid(std::uint32_t pid) { return Alive(std::to_string(pid)) ? 1 : 0; }

// Compares the path byte for byte with the target of each /proc exe link, so it has to be absolute
// and free of symbolic links. Processes whose link cannot be read are passed over. A program file
// deleted since the start no longer matches, because Linux adds " (deleted)" to the target.
int DetectProcessByPath(const std::string& path) {
    if (path.empty()) return 0;
    bool found = false;
    ForEachProcess([&](const std::string& pid) {
        char target[4096];
        const ssize_t n = ::readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof(target));
        // `readlink` adds no terminating null and cuts long targets without notice. A result that
        // fills the buffer may be cut, so it is not compared.
        if (n > 0 && static_cast<std::size_t>(n) < sizeof(target) &&
            std::string(target, static_cast<std::size_t>(n)) == path && Alive(pid))
            found = true;
        return !found;
    });
    return found ? 1 : 0;
}

int ModifySetupPathInRegistry(const std::string& path) {
    // The limit counts UTF-16 units, not bytes: 259 pass and 260 are refused, however many bytes
    // the path takes.
    if (crest::text::Utf16Length(path) > kMaxSetupPath) {
        std::printf("设置错误0\n");
        return 0;
    }
    reg::Key key;
    const reg::Status status =
        reg::OpenKey(reg::Root::kLocalMachine, kSetupKey, reg::Access::kAll, &key);
    if (!reg::Ok(status)) {
        std::printf("不能打开注册表！%d\n", reg::ToCode(status));
        return 0;
    }
    // Both writes are done before the test; calling them inside the `||` would skip the second
    // after a success. One stored value is enough for 1.
    const bool pack = reg::Ok(key.SetString("ServicePackSourcePath", path));
    const bool source = reg::Ok(key.SetString("SourcePath", path));
    if (pack || source) {
        std::printf("success\n");
        return 1;
    }
    std::printf("设置错误0\n");
    return 0;
}

}  // namespace siteprobe
