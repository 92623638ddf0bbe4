/*
 * Creates, changes and deletes IIS sites and virtual directories, looks for site numbers and ports
 * in use, and tests whether a TCP port can be bound. A numeric code picks a SiteKind, whose path
 * and class names let the same steps serve both FTP and web. Changes are collected with Put and
 * stored by SetInfo, so the order open, Put, SetInfo matters. A site has to be stored before it
 * gets its root directory, and it is started last.
 */
#include "siteprobe/sites.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "platform/iis/metabase.h"

namespace siteprobe {
namespace {

using crest::iis::IsMetaName;
using crest::iis::MetaObject;
using crest::iis::MetaStatus;
using crest::iis::PropertyValue;

constexpr SiteKind kFtp{"IIS://localhost/MSFTPSVC", "IIsFtpServer", "IIsFtpVirtualDir", false};
constexpr SiteKind kWeb{"IIS://localhost/w3svc", "IIsWebServer", "IIsWebVirtualDir", true};
// IIS tries default documents in the order of this list.
constexpr const char* kDocuments = "Default.aspx,Default.htm,Default.asp,index.htm";

PropertyValue Text(std::string text) { return PropertyValue(std::move(text)); }
PropertyValue Number(std::int32_t n) { return PropertyValue(n); }
PropertyValue Flag(bool b) { return PropertyValue(b); }

// Each object is opened from the one before it, so a filled `root` means that `site` and `service`
// are filled too.
struct Opened {
    std::optional<MetaObject> service;
    std::optional<MetaObject> site;
    std::optional<MetaObject> root;
};

// The service, the site of that key and its "Root", as far as they open.
Opened OpenSite(const SiteKind& kind, const std::string& key, bool with_root) {
    Opened opened;
    if (!IsMetaName(key)) return opened;
    opened.service = MetaObject::Open(kind.service_path);
    if (opened.service) opened.site = opened.service->GetObject(kind.site_class, key);
    if (opened.site && with_root) opened.root = opened.site->GetObject(kind.dir_class, "Root");
    return opened;
}

}  // namespace

std::string BindingPort(const std::string& binding) {
    const std::size_t first = binding.find(':');
    if (first == std::string::npos) return {};
    const std::size_t second = binding.find(':', first + 1);
    return binding.substr(first + 1,
                          second == std::string::npos ? std::string::npos : second - first - 1);
}

// The result points to a constant that lives as long as the program, so callers keep it freely and
// must not delete it. Codes other than 1 and 2 give null.
const SiteKind* FindSiteKind(int kind) {
    if (kind == 1) return &kFtp;
    if (kind == 2) return &kWeb;
    return nullptr;
}

// The caller's document goes in front, so "main.aspx" gives
// "main.aspx,Default.aspx,Default.htm,Default.asp,index.htm".
std::string DefaultDocuments(const std::optional<std::string>& first) {
    return first ? *first + "," + kDocuments : std::string(kDocuments);
}

// Works in two stages: the site is stored first, then fetched again to receive its "Root". A 0
// from the second stage leaves the stored site in place, and the caller has to call DeleteSite if
// it should go.
int CreateSite(int code, const SiteSpec& spec) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr || !IsMetaName(spec.key)) return 0;
    auto service = MetaObject::Open(kind->service_path);
    if (!service) return 0;
    auto site = service->Create(kind->site_class, spec.key);
    if (!site) return 0;
    site->Put("ServerSize", Number(1));
    site->Put("ServerComment", Text(spec.comment));
    // The spec carries address and port only; the added colon ends the binding with an empty host
    // name. Thus ":8080" becomes ":8080:", from which BindingPort reads "8080" again.
    site->Put("ServerBindings", Text(spec.binding + ":"));
    site->Put("ServerAutoStart", Flag(true));
    // FTP sites are created without anonymous logon.
    if (!kind->web) {
        site->Put("AnonymousPasswordSync", Flag(true));
        site->Put("AllowAnonymous", Flag(false));
    }
    site->Put("LogFileLocaltimeRollover", Flag(true));
    if (kind->web && spec.log_type) site->Put("LogType", Text(*spec.log_type));
    site->Put("LogFileDirectory", Text(spec.log_folder));
    if (site->SetInfo() != MetaStatus::kOk) return 0;

    auto stored = service->GetObject(kind->site_class, spec.key);
    if (!stored) return 0;
    auto root = stored->Create(kind->dir_class, "Root");
    if (!root) return 0;
    root->Put("AccessRead", Flag(true));
    if (kind->web) {
        root->Put("AccessScript", Flag(true));
        root->Put("Path", Text(spec.root));
        root->Put("EnableDirBrowsing", Flag(true));
        root->Put("AppFriendlyName", Text(spec.comment));
        // Optional values are written only when given, so that otherwise the setting inherited
        // from the levels above applies.
        if (spec.app_pool) root->Put("AppPoolId", Text(*spec.app_pool));
        if (spec.default_doc) root->Put("DefaultDoc", Text(*spec.default_doc));
        // Only web roots become applications; the FTP branch has no such step.
        root->AppCreate(true);
    } else {
        root->Put("AccessWrite", Flag(true));
        root->Put("AccessScript", Flag(true));
        root->Put("Path", Text(spec.root));
    }
    if (root->SetInfo() != MetaStatus::kOk) return 0;
    // Started only now that the root is stored. The outcome of the start does not change the
    // result.
    stored->Start();
    return 1;
}

// Replaces a directory of the same name instead of failing on it. The success line is written only
// after SetInfo has succeeded, so a 0 adds nothing to the results.
int CreateVirtualDir(int code, const DirSpec& spec, const char* success_line,
                     const ResultsFile& results) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr || !IsMetaName(spec.name)) return 0;
    Opened opened = OpenSite(*kind, spec.key, true);
    if (!opened.root) return 0;
    // Create does not accept a name in use, so the old entry goes first. The status is ignored
    // because there is often nothing to delete. From here on a failure leaves the name without its
    // former directory.
    opened.root->Delete(kind->dir_class, spec.name);
    auto dir = opened.root->Create(kind->dir_class, spec.name);
    if (!dir) return 0;
    dir->Put("AccessRead", Text("True"));
    // Write access is given to FTP directories but not to web directories.
    dir->Put("AccessWrite", Text(kind->web ? "False" : "True"));
    dir->Put("Path", Text(spec.path));
    if (kind->web) {
        dir->Put("AccessScript", Text("True"));
        dir->Put("AppFriendlyName", Text(spec.name));
        dir->Put("AspEnableParentPaths", Text("True"));
        if (spec.default_doc) dir->Put("DefaultDoc", Text(*spec.default_doc));
        dir->AppCreate(true);
    }
    if (dir->SetInfo() != MetaStatus::kOk) return 0;
    results.Append(success_line);
    return 1;
}

int DeleteVirtualDir(int code, const std::string& key, const std::string& name,
                     const char* success_line, const ResultsFile& results) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr || !IsMetaName(name)) return 0;
    Opened opened = OpenSite(*kind, key, true);
    // Here the status of the delete does matter: without a successful one there is no success
    // line.
    if (!opened.root || opened.root->Delete(kind->dir_class, name) != MetaStatus::kOk) return 0;
    results.Append(success_line);
    return 1;
}

int DeleteSite(int code, const std::string& key) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr || !IsMetaName(key)) return 0;
    auto service = MetaObject::Open(kind->service_path);
    return service && service->Delete(kind->site_class, key) == MetaStatus::kOk ? 1 : 0;
}

// The new binding takes the place of the whole ServerBindings value, so other bindings of the site
// are lost. The result 1 means that the site was opened; the outcomes of SetInfo and Start are not
// part of it.
int ModifySiteIp(int code, const std::string& key, const std::string& binding) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr) return 0;
    Opened opened = OpenSite(*kind, key, false);
    if (!opened.site) return 0;
    opened.site->Put("ServerBindings", Text(binding + ":"));
    opened.site->SetInfo();
    opened.site->Start();
    return 1;
}

int SetDefaultFtpSite(const std::string& key) {
    Opened opened = OpenSite(kFtp, key, false);
    if (!opened.site) return 0;
    opened.site->Put("AllowAnonymous", Text("False"));
    opened.site->SetInfo();
    return 1;
}

// Writes to the service itself, the level from which web sites inherit. Sites with a
// LogFileDirectory of their own, as CreateSite gives them, keep it.
int SetWebSiteLog(const std::string& folder) {
    auto service = MetaObject::Open(kWeb.service_path);
    if (!service) return 0;
    service->Put("LogFileDirectory", Text(folder));
    service->SetInfo();
    return 1;
}

// Returns 1 for a number in use, 0 for a free one, -1 when the code is unknown or the service does
// not open, and -2 when its children cannot be listed. Callers must not treat the result as a
// plain yes or no.
int ScanSiteId(int code, int number) {
    const SiteKind* kind = FindSiteKind(code);
    auto service = kind != nullptr ? MetaObject::Open(kind->service_path) : std::nullopt;
    if (!service) return -1;
    std::vector<MetaObject> children;
    if (!service->ListChildren(&children)) return -2;
    const std::string wanted = std::to_string(number);
    for (const MetaObject& child : children)
        if (child.name() == wanted) return 1;
    return 0;
}

// Uses the same result codes as ScanSiteId. The site state is not read, so a stopped site still
// occupies its port.
int ScanSitePort(int code, int port) {
    const SiteKind* kind = FindSiteKind(code);
    auto service = kind != nullptr ? MetaObject::Open(kind->service_path) : std::nullopt;
    if (!service) {
        std::printf("Error in get web3svc object \n");
        return -1;
    }
    std::vector<MetaObject> children;
    if (!service->ListChildren(&children)) return -2;
    const std::string wanted = std::to_string(port);
    for (const MetaObject& child : children) {
        const auto bindings = child.Get("ServerBindings");
        const auto* list = bindings ? std::get_if<crest::iis::TextList>(&*bindings) : nullptr;
        // Children without a binding list, which includes those that are not sites, are passed
        // over.
        if (list == nullptr) continue;
        for (const std::string& binding : *list)
            if (BindingPort(binding) == wanted) return 1;
    }
    return 0;
}

// Returns 1 when the port can be bound, the opposite sense to ScanSitePort, where 1 means taken.
// The 0 also covers a port out of range and a bind refused for lack of rights. Port 0 asks the
// system for a port of its choice, so it says nothing about a particular one.
int ListenPort(int port) {
    if (port < 0 || port > 65535) return 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    // Connections that are closing do not count; a program bound to the port does.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // With the wildcard address, a program listening on just one local address also makes the bind
    // fail.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    // The socket is already closed, so the answer describes a past moment and another program may
    // take the port next.
    return bound ? 1 : 0;
}

}  // namespace siteprobe
