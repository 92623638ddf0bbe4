/*
 * Detects IIS, .NET Framework 3.5, ASP.NET 2.0 and SQL Server from keys in the local machine
 * registry. The reporting checks gather their lines in a block and append it in one go, so that
 * the lines of one check stay together. A key or value that cannot be read counts as not
 * installed, not as an error. The SQL Server checks share one routine that differs only by product
 * name and version test.
 */
#include "siteprobe/software_checks.h"

#include <charconv>
#include <string>

#include "siteprobe/registry_text.h"

namespace siteprobe {
namespace {

namespace reg = crest::registry;

constexpr const char* kInetStp = "SOFTWARE\\Microsoft\\InetStp";
constexpr const char* kNet35Uninstall =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\uninstall\\Microsoft .NET Framework 3.5 SP1";
constexpr const char* kNet35Setup = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5";
constexpr const char* kAspNet = "SOFTWARE\\Microsoft\\ASP.NET";
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kUninstall32 =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kSqlVersion = "SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";
constexpr const char* kSqlVersion32 =
    "SOFTWARE\\Wow6432Node\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";

struct VersionCode {
    const char* text;
    int code;
};
// The codes follow no single scale: "Version 7.0" gives 7 but "Version 8.0" gives 80, and 10
// stands for a later version than 75. Test them for equality, not by size.
constexpr VersionCode kIisVersions[] = {
    {"Version 6.0", 6},   {"Version 7.0", 7},  {"Version 7.5", 75},
    {"Version 10.0", 10}, {"Version 8.0", 80}, {"Version 8.5", 85},
};

// The second key is tried only if the first does not open. A first key that opens but lacks the
// wanted value still hides the second.
bool OpenEither(const std::string& first, const std::string& second, reg::Key* key) {
    return OpenMachineKey(first, key) || OpenMachineKey(second, key);
}

// The number before the first '.' of a version text; nullopt when it is none.
std::optional<long> MajorVersion(const std::string& version) {
    // Without a dot `find` gives npos and the whole text is taken, so "8" gives 8 just as
    // "9.00.1399" gives 9.
    const std::string head = version.substr(0, version.find('.'));
    long major = 0;
    auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), major);
    // The end test refuses partly numeric heads: "9a.0" stops after the 9 and gives nullopt. An
    // empty head fails through `ec`.
    if (ec != std::errc() || end != head.data() + head.size()) return std::nullopt;
    return major;
}

// The SQL Server check of one product: its uninstall entry by display name,
// or the major number of the installed version.
struct SqlProduct {
    const char* name;  // "Microsoft SQL Server 2005"
    bool (*major_matches)(long major);
};

// Makes two independent tests, of which one is enough. The version test runs even if the uninstall
// entry was found, so its message can still reach the block. A null `block` makes the search
// silent.
bool FindSql(const SqlProduct& product, std::string* block) {
    bool found = false;
    reg::Key key;
    if (!OpenEither(std::string(kUninstall) + product.name,
                    std::string(kUninstall32) + product.name, &key)) {
        if (block) *block += "不能打开注册表或未安装！\n";
    } else if (auto name = ReadValueText(key, "DoridedName")) {
        if (block) *block += *name + "\n";
        found = *name == product.name;
    }
    reg::Key version_key;
    if (!OpenEither(kSqlVersion, kSqlVersion32, &version_key)) {
        if (block) *block += "不能打开注册表或未安装！\n";
    } else if (auto version = ReadValueText(version_key, "CurrentVersion")) {
        // `major` tests whether there is a number at all, not whether it is nonzero.
        if (auto major = MajorVersion(*version); major && product.major_matches(*major))
            found = true;
    }
    return found;
}

}  // namespace

// The version text goes into the report even if the table does not list it. "Version 5.1" is
// therefore shown but returns 0, the same as no IIS at all.
int DetectIisInstall(const ResultsFile& results) {
    std::string block = "IIS的安装检测：\n";
    int code = 0;
    reg::Key key;
    if (!OpenMachineKey(kInetStp, &key)) {
        block += "不能打开注册表！\n";
    } else if (auto version = ReadValueText(key, "VersionString")) {
        block += *version + "\n";
        for (const VersionCode& v : kIisVersions) {
            if (*version == v.text) {
                code = v.code;
                break;
            }
        }
    }
    results.Append(block);
    return code;
}

// Accepts either of two signs: an uninstall entry with version numbers 3 and 5, or a setup key
// with a version. The second sign adds no line, so the report can say that the key did not open
// while the result is 1.
int DetectNetFrameworkVersion(const ResultsFile& results) {
    std::string block = ".Net Framework 的检测：\n";
    bool major_found = false;
    bool minor_found = false;
    reg::Key key;
    if (!OpenMachineKey(kNet35Uninstall, &key)) {
        block += "不能打开注册表或未安装.NET Framework 3.5！\n";
    } else {
        if (auto major = ReadValueText(key, "VersionMajor")) {
            block += ".NET Framework主版本号：" + *major + "\n";
            major_found = *major == "3";
        }
        if (auto minor = ReadValueText(key, "VersionMinor")) {
            block += ".NET Framework次版本号：" + *minor + "\n";
            minor_found = *minor == "5";
        }
    }
    reg::Key setup;
    // The presence of the value is enough; its content is not compared.
    const bool setup_found = OpenMachineKey(kNet35Setup, &setup) && ReadValueText(setup, "Version");
    block += "\n";
    results.Append(block);
    return (major_found && minor_found) || setup_found ? 1 : 0;
}

int DetectAspNetVersion(const ResultsFile& results) {
    std::string block = "ASP.NET的检测：\n";
    reg::Key key;
    if (!OpenMachineKey(kAspNet, &key)) {
        results.Append(block + "不能打开注册表或未安装asp.net！\n");
        return 0;
    }
    if (auto root = ReadValueText(key, "RootVer")) {
        block += "ASP.NET版本号：" + *root + "\n";
        // Compares the first nine characters only, so "2.0.50727.0" matches and "4.0.30319.0" does
        // not. A shorter text is simply unequal.
        if (root->compare(0, 9, "2.0.50727") == 0) {
            results.Append(block);
            return 1;
        }
    }
    results.Append(block + "\n\n");
    return 0;
}

// Majors above 8 count, so versions later than 2005, such as 10, also give 1.
int DetectSqlServer(const ResultsFile& results) {
    std::string block = "SQL Server 2005安装检测：\n";
    const bool found =
        FindSql({"Microsoft SQL Server 2005", [](long major) { return major > 8; }}, &block);
    results.Append(block + "\n");
    return found ? 1 : 0;
}

// Requires major 8 exactly and passes no block, so this check leaves no trace in the results.
int DetectSqlServer2000() {
    return FindSql({"Microsoft SQL Server 2000", [](long major) { return major == 8; }}, nullptr)
               ? 1
               : 0;
}

}  // namespace siteprobe
