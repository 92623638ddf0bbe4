// Exports of the environment detection, the local accounts and the system
// checks.

#include <unistd.h>

#include "export_guard.h"
#include "platform/iis/accounts.h"
#include "platform/iis/settings.h"
#include "siteprobe/ftp_check.h"
#include "siteprobe/local_users.h"
#include "siteprobe/machine_facts.h"
#include "siteprobe/service_check.h"
#include "siteprobe/settings.h"
#include "siteprobe/siteprobe.h"
#include "siteprobe/software_checks.h"
#include "siteprobe/system_checks.h"

using siteprobe::Arg;
using siteprobe::Guarded;
using siteprobe::ResultsFile;

extern "C" {

// The default results file is built inside the guarded lambda, so a throw while locating it also
// ends as 0 instead of crossing the C boundary.
int DetectIISInstall() {
    return Guarded(0, [] { return siteprobe::DetectIisInstall(ResultsFile::Default()); });
}

int DetectFtp(const char* /*folder*/) {
    return Guarded(0, [] {
        const siteprobe::Settings settings = siteprobe::LoadSettings();
        siteprobe::FtpLogin login;
        login.port = settings.ftp_check_port;
        login.user = settings.ftp_user;
        login.password = settings.ftp_password;
        return siteprobe::DetectFtp(ResultsFile::Default(), login);
    });
}

int DetectNetFrameworkVer() {
    return Guarded(0, [] { return siteprobe::DetectNetFrameworkVersion(ResultsFile::Default()); });
}

int DetectASPVer() {
    return Guarded(0, [] { return siteprobe::DetectAspNetVersion(ResultsFile::Default()); });
}

int DetectSQLInstall() {
    return Guarded(0, [] { return siteprobe::DetectSqlServer(ResultsFile::Default()); });
}

int DetectSQL2000() {
    return Guarded(0, [] { return siteprobe::DetectSqlServer2000(); });
}

int DetectService(char* service_name) {
    return Guarded(0, [&] {
        // The null test must come first, since the second test reads through the pointer. Either
        // case ends here, before a service is touched or a block appended.
        if (service_name == nullptr || *service_name == '\0') return 0;
        const siteprobe::Settings settings = siteprobe::LoadSettings();
        const auto control = siteprobe::MakeSystemServiceControl();
        // The braces fill ServiceCheckPauses by position: after_config, then between_queries. Both
        // are milliseconds, so swapping them would still compile.
        return siteprobe::DetectService(
            service_name, *control, {settings.service_config_pause, settings.service_query_pause},
            ResultsFile::Default());
    });
}

int InternetConnectedState() {
    return Guarded(0, [] { return siteprobe::InternetConnectedState(ResultsFile::Default()); });
}

// The result type is a writable char*, so the constant name from the check is matched by content
// against static arrays, which stay valid after the return. A name without an entry here comes out
// as "Unknown". Each entry holds 16 bytes with its NUL; "Intel Pentium" takes 14.
char* GetCPUType() {
    static char unknown[] = "Unknown";
    static char names[][16] = {"Intel 386", "Intel 486", "Intel Pentium"};
    // The type is spelled out because the array would otherwise deduce char*, to which the
    // lambda's const char* result does not convert.
    const char* name =
        Guarded<const char*>(unknown, [] { return siteprobe::GetCpuType(ResultsFile::Default()); });
    for (char* candidate : {names[0], names[1], names[2]})
        if (std::string_view(candidate) == name) return candidate;
    return unknown;
}

// The fallback's type fixes the guard's return type: a plain 0 would pass the speed through int. A
// 0 can mean a throw or an unreadable speed.
unsigned long GetCPUSpeed() {
    return Guarded(0ul, [] { return siteprobe::GetCpuSpeed(ResultsFile::Default()); });
}

unsigned long GetMemory() {
    return Guarded(0ul, [] { return siteprobe::GetMemory(ResultsFile::Default()); });
}

// The guard turns a throw into an empty text, which then replaces the slot's old content, so a
// failure never hands out the previous call's answer.
const char* GetSystemDiskInfo() {
    static std::string slot;
    return siteprobe::KeepText(slot, Guarded(std::string(), [] {
                                   return siteprobe::GetSystemDiskInfo(
                                       crest::iis::LoadSystemFolders().system,
                                       ResultsFile::Default());
                               }));
}

int adduser() {
    return Guarded(0, [] {
        const siteprobe::Settings settings = siteprobe::LoadSettings();
        // No account is made with a password nobody set.
        if (settings.ftp_password.empty()) return 0;
        const ResultsFile results = ResultsFile::Default();
        // Passing the results file makes this call append the built-in account's block; the two
        // exports below pass null and append none.
        return siteprobe::CreateLocalAccount(settings.ftp_user, settings.ftp_password,
                                             crest::iis::kUsersGroup, &results);
    });
}

int AddLocalUser(const char* user_name, const char* password) {
    return Guarded(0, [&] {
        return siteprobe::CreateLocalAccount(Arg(user_name), Arg(password), crest::iis::kUsersGroup,
                                             nullptr);
    });
}

int AddLocalAdminUser(const char* user_name, const char* password) {
    return Guarded(0, [&] {
        return siteprobe::CreateLocalAccount(Arg(user_name), Arg(password),
                                             crest::iis::kAdministratorsGroup, nullptr);
    });
}

int SetIISUser() {
    return Guarded(0, [] { return siteprobe::SetAnonymousAccount(); });
}

int GetOSVer() {
    return Guarded(0, [] {
        return siteprobe::GetOsVersion(crest::iis::LoadSystemFolders().system + "/prodspec.ini",
                                       ResultsFile::Default());
    });
}

int DetectSqlCmd() {
    return Guarded(0, [] { return siteprobe::DetectSqlClient(); });
}

int DetectProcessByPid(std::uint32_t pid) {
    // The qualifier matters: unqualified, the name would find this export and recurse without end.
    return Guarded(0, [&] { return siteprobe::DetectProcessByPid(pid); });
}

int DetectProcessByPath(const char* path) {
    return Guarded(0, [&] { return siteprobe::DetectProcessByPath(Arg(path)); });
}

// A null path arrives as an empty text. The outcome is reported on standard output, not in the
// results file.
int ModifySetupPathInReg(const char* path) {
    return Guarded(0, [&] { return siteprobe::ModifySetupPathInRegistry(Arg(path)); });
}
}
