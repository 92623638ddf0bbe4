// What the stand-in's set-up script does in place of installing IIS.

#include <openssl/rand.h>

#include <string>

#include "password_hash.h"
#include "platform/iis/accounts.h"
#include "platform/iis/admin.h"
#include "platform/iis/metabase.h"
#include "platform/iis/services.h"
#include "platform/iis/settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace crest::iis {
namespace {

namespace reg = registry;

// `setting` is the text matched against StandinIisVersion; the other two fields are what
// WriteVersion puts in the registry.
struct Version {
    const char* setting;
    const char* text;  // InetStp's "VersionString"
    std::uint32_t major;
};
// The major number drops the minor part, so "7" and "7.5" both write 7 and differ only in their
// text.
constexpr Version kVersions[] = {
    {"6", "Version 6.0", 6}, {"7", "Version 7.0", 7},   {"7.5", "Version 7.5", 7},
    {"8", "Version 8.0", 8}, {"8.5", "Version 8.5", 8}, {"10", "Version 10.0", 10},
};

// The services that the set-up tools check.
constexpr const char* kServices[] = {"IISADMIN",   "MSFtpsvc", "ftpsvc", "SamSs",
                                     "HTTPFilter", "WAS",      "W3SVC"};

struct Container {
    const char* path;
    const char* class_name;
};
// Parents stand before their children, so W3SVC and then W3SVC/AppPools are in place before
// DefaultAppPool is made.
constexpr Container kContainers[] = {
    {"MSFTPSVC", "IIsFtpService"},
    {"W3SVC", "IIsWebService"},
    {"W3SVC/AppPools", "IIsApplicationPools"},
    {"W3SVC/AppPools/DefaultAppPool", "IIsApplicationPool"},
};

// Stops at the first failing step, so false can still leave VersionString written without
// MajorVersion.
bool WriteVersion(const Version& version) {
    reg::Key key;
    return reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, "SOFTWARE\\Microsoft\\InetStp",
                                  reg::Access::kWrite, &key)) &&
           reg::Ok(key.SetString("VersionString", version.text)) &&
           reg::Ok(key.SetDword("MajorVersion", version.major));
}

// The anonymous web account "IUSR_<HOST>", with a password nobody knows.
bool EnsureAnonymousAccount() {
    const std::optional<std::string> name = LocalAnonymousAccountName();
    if (!name) return false;
    // An account that is already there is kept with its password, so running the set-up again does
    // not change it.
    if (FindAccount(*name)) return true;
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1) return false;
    // The 16 random bytes become a password of 32 hexadecimal digits.
    return AddAccount({*name, detail::Hex(bytes, sizeof(bytes)), "Internet guest account",
                       kFlagScript, Privilege::kGuest}) == AccountStatus::kOk;
}

}  // namespace

// Outcome code 1 means an unknown version, found before anything is written; 2 means a step
// failed, and the steps before it stay done; 0 means all of them succeeded.
AdminOutcome InstallIisStandin() {
    // Stays in force when the settings key cannot be opened.
    std::string wanted = "10";
    reg::Key settings;
    if (reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSetupKey, reg::Access::kRead, &settings)))
        reg::ReadNonEmptyString(settings, "StandinIisVersion", &wanted);
    const Version* version = nullptr;
    for (const Version& v : kVersions) {
        // The text must match exactly: "7.5" is found, "7.50" is not.
        if (wanted == v.setting) version = &v;
    }
    if (version == nullptr) return {1, "StandinIisVersion " + wanted + " is not an IIS version"};
    if (!WriteVersion(*version)) return {2, "cannot write the IIS version"};
    for (const char* name : kServices) {
        // Storing replaces the earlier record, so a service that was stopped or disabled is
        // running and automatic again after a new run.
        if (DefineService({name, ServiceState::kRunning, StartType::kAuto}) != ServiceStatus::kOk)
            return {2, std::string("cannot define the service ") + name};
    }
    if (!EnsureAnonymousAccount()) return {2, "cannot make the anonymous account"};
    for (const Container& c : kContainers) {
        if (EnsureMetaObject(c.path, c.class_name) != MetaStatus::kOk)
            return {2, std::string("cannot make ") + c.path};
    }
    return {0, std::string("IIS ") + wanted + " prepared"};
}

}  // namespace crest::iis
