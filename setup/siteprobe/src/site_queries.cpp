/*
 * Answers questions about the FTP and web sites in the IIS metabase, and also starts sites and
 * sets up application pools. Questions by port or comment walk the sites of a service in
 * enumeration order, while questions by key open the site object directly. Each query opens the
 * service anew, so no state is shared between calls. Failures come back as ordinary values such as
 * an empty text or 0, not as errors.
 */
#include "siteprobe/site_queries.h"

#include <cctype>
#include <functional>
#include <optional>

#include "platform/iis/metabase.h"
#include "siteprobe/sites.h"

namespace siteprobe {
namespace {

namespace iis = crest::iis;
using iis::MetaObject;

constexpr const char* kPools = "IIS://localhost/W3SVC/AppPools";
constexpr const char* kPoolClass = "IISApplicationPool";

// The upper-case service paths of the queries; the same objects.
const char* QueryPath(const SiteKind& kind) {
    return kind.web ? "IIS://LOCALHOST/W3SVC" : "IIS://LOCALHOST/MSFTPSVC";
}

// Compares without regard to letter case. The length test comes first because the loop indexes
// both texts with the same `i`.
bool SameClass(const std::string& a, const char* b) {
    const std::string_view other(b);
    if (a.size() != other.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// Calls `visit` for each site of the kind in enumeration order until it
// returns false.
void WalkSites(int code, const std::function<bool(const MetaObject&)>& visit) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr) return;
    const auto service = MetaObject::Open(QueryPath(*kind));
    if (!service) return;
    for (const MetaObject& child : service->Children()) {
        // A service can have children that are not sites, such as the AppPools node below W3SVC.
        if (!SameClass(child.class_name(), kind->site_class)) continue;
        if (!visit(child)) return;
    }
}

// A missing property or one that is not a list gives an empty list, so such a site matches no
// port.
iis::TextList Bindings(const MetaObject& site) {
    const auto value = site.Get("ServerBindings");
    const auto* list = value ? std::get_if<iis::TextList>(&*value) : nullptr;
    return list != nullptr ? *list : iis::TextList{};
}

// A site that is still starting counts as running; one without a readable state does not.
bool Running(const MetaObject& site) {
    const auto value = site.Get("ServerState");
    const auto* state = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return state != nullptr && (*state == iis::kServerStarting || *state == iis::kServerStarted);
}

// Sets `dir_class` before the site is looked up, so it is valid whenever a site is returned. After
// an early failure it keeps the caller's value.
std::optional<MetaObject> FindSite(int code, const std::string& key, const char** dir_class) {
    const SiteKind* kind = FindSiteKind(code);
    if (kind == nullptr || !iis::IsMetaName(key)) return std::nullopt;
    const auto service = MetaObject::Open(QueryPath(*kind));
    if (!service) return std::nullopt;
    *dir_class = kind->dir_class;
    return service->GetObject(kind->site_class, key);
}

// Hands `dir_class` on to the caller because the directories below "Root" are of the same class as
// the root itself.
std::optional<MetaObject> FindRoot(int code, const std::string& key, const char** dir_class) {
    const auto site = FindSite(code, key, dir_class);
    if (!site) return std::nullopt;
    return site->GetObject(*dir_class, "Root");
}

}  // namespace

std::string GetVirtualDir(int kind, const std::string& key, const std::string& name) {
    const char* dir_class = nullptr;
    const auto root = FindRoot(kind, key, &dir_class);
    if (!root || !iis::IsMetaName(name)) return {};
    const auto dir = root->GetObject(dir_class, name);
    return dir ? dir->GetText("Path") : std::string();
}

std::string GetSiteDir(int kind, const std::string& key) {
    const char* dir_class = nullptr;
    const auto root = FindRoot(kind, key, &dir_class);
    return root ? root->GetText("Path") : std::string();
}

// Returns the key of the site bound to the port, not its comment. A running site wins at once;
// otherwise the last match counts. If sites 3 and 5 are both stopped on port 80 the result is "5",
// but if 3 runs it is "3". With no match the result is "1", which looks the same as finding site
// 1.
std::string GetSiteName(int kind, const std::string& port) {
    std::string result = "1";
    WalkSites(kind, [&](const MetaObject& site) {
        for (const std::string& binding : Bindings(site)) {
            if (BindingPort(binding) != port) continue;
            result = site.name();
            if (Running(site)) return false;
        }
        return true;
    });
    return result;
}

// Looks at the first binding of each site and accepts its port only if GetSiteName maps that port
// back to the key. If sites 1 and 2 both have port 80 and only 2 runs, key "2" gives "80" and key
// "1" gives an empty text.
std::string GetSitePort(int kind, const std::string& key) {
    std::string result;
    WalkSites(kind, [&](const MetaObject& site) {
        const iis::TextList bindings = Bindings(site);
        if (bindings.empty()) return true;
        const std::string port = BindingPort(bindings.front());
        // This starts a second walk inside the first, so the cost grows with the square of the
        // number of sites.
        if (GetSiteName(kind, port) == key) result = port;
        return true;
    });
    return result;
}

// Returns the key of the first site whose comment matches exactly, letter case included.
std::string GetIdByName(int kind, const std::string& name) {
    std::string result;
    WalkSites(kind, [&](const MetaObject& site) {
        if (site.GetText("ServerComment") != name) return true;
        result = site.name();
        return false;
    });
    return result;
}

// The first site with the port decides, whether it runs or not: a stopped site ahead of a running
// one on the same port gives 0.
int GetSiteState(int kind, const std::string& port) {
    int result = 0;
    WalkSites(kind, [&](const MetaObject& site) {
        bool matched = false;
        for (const std::string& binding : Bindings(site)) {
            if (BindingPort(binding) != port) continue;
            matched = true;
            if (Running(site)) {
                result = 1;
                return false;
            }
        }
        return !matched;
    });
    return result;
}

// Learns that a name is taken from the kExists status of a trial Create. The 0 result also covers
// a missing site and other failures. A `kind` other than 1 is treated as web.
int CheckVirtualDir(int kind, const std::string& key, const std::string& name) {
    const char* dir_class = nullptr;
    const auto root = FindRoot(kind == 1 ? 1 : 2, key, &dir_class);
    if (!root) return 0;
    iis::MetaStatus status = iis::MetaStatus::kOk;
    // The probe is never stored, so accepting it changes nothing.
    const auto probe = root->Create(dir_class, name, &status);
    return probe ? 0 : (status == iis::MetaStatus::kExists ? 1 : 0);
}

// The result 1 says that the site was found and asked to start, not that it runs.
int StartSite(int kind, const std::string& key) {
    const char* dir_class = nullptr;
    auto site = FindSite(kind, key, &dir_class);
    if (!site) return 0;
    site->Start();
    return 1;
}

int CreateAppPool(const std::string& name) {
    const auto pools = MetaObject::Open(kPools);
    if (!pools || !iis::IsMetaName(name)) return 0;
    // An existing pool is reused, and the settings below replace its own.
    auto pool = MetaObject::Open(std::string(kPools) + "/" + name);
    if (!pool) pool = pools->Create(kPoolClass, name);
    if (!pool) return 0;
    pool->Put("IdleTimeout", iis::PropertyValue(std::int32_t{1440}));
    // The daily time is the only scheduled recycling, since a PeriodicRestartTime of 0 turns off
    // recycling by interval.
    pool->Put("PeriodicRestartSchedule", iis::PropertyValue(std::string("03:00")));
    pool->Put("PeriodicRestartTime", iis::PropertyValue(std::int32_t{0}));
    pool->Put("managedRuntimeVersion", iis::PropertyValue(std::string("v2.0")));
    return pool->SetInfo() == iis::MetaStatus::kOk ? 1 : 0;
}

}  // namespace siteprobe
