// appcmd's forms on the metabase stand-in: application pool settings, MIME
// types, request filtering and FTP authorization rules of a site or one of
// its virtual directories, and the site list, creation and deletion that the
// stand-in's scripts use.

#include <optional>
#include <string>
#include <string_view>

#include "admin_forms.h"
#include "database.h"
#include "platform/iis/metabase.h"

namespace crest::iis::detail {
namespace {

// appcmd's failures, in its own words.
AdminOutcome ToolFailed(const std::string& message) {
    return detail::Failed("ERROR ( message:" + message + " )");
}

// Compares without regard to case but leaves the text alone, so callers can cut the head off by
// its length and keep the value's own case.
bool StartsWith(std::string_view s, std::string_view head) {
    return s.size() >= head.size() && Fold(s.substr(0, head.size())) == Fold(head);
}

// What differs between the web and the FTP service: the container's metabase path, the classes of
// its sites and directories, and the protocol written in listed bindings. The forms below take one
// of these instead of repeating their code for each service.
struct Service {
    const char* path;
    const char* site_class;
    const char* dir_class;
    const char* protocol;
};
constexpr Service kWeb{"W3SVC", "IIsWebServer", "IIsWebVirtualDir", "http"};
constexpr Service kFtp{"MSFTPSVC", "IIsFtpServer", "IIsFtpVirtualDir", "ftp"};
// The order counts: "list site" prints web sites before FTP sites.
constexpr const Service* kServices[] = {&kWeb, &kFtp};

// The sites of a service whose name ("ServerComment") is `name`.
std::vector<MetaObject> SitesNamed(const Service& service, std::string_view name) {
    // Site names are not keys in the metabase, where a site's key is its number, so several sites
    // can match. A service that is not there gives an empty list, the same as no match.
    std::vector<MetaObject> found;
    const auto container = MetaObject::Open(service.path);
    if (!container) return found;
    for (MetaObject& site : container->Children()) {
        // The class test is needed because a container also holds children that are not sites,
        // such as "AppPools" below W3SVC.
        if (IsWord(site.class_name(), service.site_class) &&
            IsWord(site.GetText("ServerComment"), name))
            found.push_back(std::move(site));
    }
    return found;
}

// "SITE" or "SITE/DIR" of the service: the site itself, or the directory
// below its "Root".
std::optional<MetaObject> OpenConfigPath(const Service& service, const std::string& path) {
    // "Main/CrFtp" splits into the site "Main" and the directory "CrFtp" below its Root. "Main"
    // and "Main/" both mean the site itself. When several sites share the name, the first one made
    // is used.
    const std::size_t slash = path.find('/');
    const std::string site_name = path.substr(0, slash);
    const auto sites = SitesNamed(service, site_name);
    if (sites.empty()) return std::nullopt;
    if (slash == std::string::npos || slash + 1 == path.size()) return sites.front();
    auto root = sites.front().GetObject(service.dir_class, "Root");
    if (!root) return std::nullopt;
    // All that follows the first '/' is looked up as one child name, so only directories directly
    // below Root can be reached.
    return root->GetObject(service.dir_class, path.substr(slash + 1));
}

// Writes everything staged on the object in one transaction. Until this call a form has changed
// nothing in the store, so it can still give up halfway without leaving a trace.
AdminOutcome Commit(MetaObject& object, const std::string& what) {
    if (object.SetInfo() != MetaStatus::kOk) return ToolFailed("cannot store " + what);
    return Done("CONFIG object \"" + object.path() + "\" changed");
}

// "name='value'" pairs of "[a='1',b='2,3']"; nullopt when the text is not
// of that form.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseEntry(std::string_view text) {
    // For "[a='1',b='2,3']" the brackets go first. The "='" at 1 and the closing quote at 4 give a
    // = "1"; the comma is skipped and b = "2,3" follows. A comma inside quotes is part of the
    // value, but a quote cannot be. "[]" gives an empty list, not nullopt.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        const std::size_t eq = text.find("='");
        if (eq == std::string_view::npos) return std::nullopt;
        const std::size_t close = text.find('\'', eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        pairs.emplace_back(std::string(text.substr(0, eq)),
                           std::string(text.substr(eq + 2, close - eq - 2)));
        text = text.substr(close + 1);
        if (!text.empty()) {
            if (text.front() != ',') return std::nullopt;
            text = text.substr(1);
        }
    }
    return pairs;
}

// The first pair of that name wins. A missing field and an empty one both give "", so callers test
// required fields with empty().
std::string Field(const std::vector<std::pair<std::string, std::string>>& pairs,
                  std::string_view name) {
    for (const auto& [key, value] : pairs) {
        if (IsWord(key, name)) return value;
    }
    return {};
}

// set apppool /apppool.name: POOL /NAME:VALUE ...  (also "/apppool.name:POOL")
std::optional<AdminOutcome> SetAppPool(const Args& a) {
    if (a.size() < 4 || !IsWord(a[1], "set") || !IsWord(a[2], "apppool")) return std::nullopt;
    std::size_t next = 3;
    std::string pool;
    // When the pool's name is an argument of its own, the settings begin at index 5; when it is
    // joined to the 14 characters of "/apppool.name:", they begin at index 4.
    if (IsWord(a[3], "/apppool.name:")) {
        if (a.size() < 5) return std::nullopt;
        pool = a[4];
        next = 5;
    } else if (StartsWith(a[3], "/apppool.name:")) {
        pool = a[3].substr(14);
        next = 4;
    } else {
        return std::nullopt;
    }
    auto pools = MetaObject::Open("W3SVC/AppPools");
    std::optional<MetaObject> object;
    // An empty name or one with a slash cannot be a child's name, so it is not looked up and is
    // reported as a pool that was not found.
    if (pools && IsMetaName(pool)) object = pools->GetObject("IIsApplicationPool", pool);
    if (!object) return ToolFailed("Cannot find APPPOOL object with identifier \"" + pool + "\".");
    for (std::size_t i = next; i < a.size(); ++i) {
        // Only the first colon separates, so a value may hold colons itself: "/NAME:1:30" sets
        // NAME to "1:30". A colon at index 1 means an empty property name.
        const std::size_t colon = a[i].find(':');
        if (a[i].empty() || a[i][0] != '/' || colon == std::string::npos || colon == 1)
            return std::nullopt;
        // The value is handed over as text, and Put converts it or refuses it. Settings are only
        // staged here, so one bad argument leaves the stored pool as it was, even after good ones.
        if (object->Put(a[i].substr(1, colon - 1), a[i].substr(colon + 1)) != MetaStatus::kOk)
            return ToolFailed("the value of " + a[i] + " is not valid");
    }
    return Commit(*object, "the application pool");
}

// A property is replaced as a whole, so the present map is read, extended and put back. A missing
// map, or a value of another type, counts as empty.
AdminOutcome AddMimeType(MetaObject& dir, const std::string& entry_text) {
    const auto entry = ParseEntry(entry_text);
    const std::string extension = entry ? Field(*entry, "fileExtension") : "";
    const std::string type = entry ? Field(*entry, "mimeType") : "";
    // Text that ParseEntry rejects arrives here as two empty fields, so it gets the same message
    // as an entry that lacks a field.
    if (extension.empty() || type.empty())
        return ToolFailed("Unknown attribute \"" + entry_text + "\"");
    MimeMap map;
    if (auto value = dir.Get("MimeMap"); value && std::holds_alternative<MimeMap>(*value))
        map = std::get<MimeMap>(*value);
    // The extension alone is the key, without regard to case: ".RM" is refused when ".rm" is
    // there, whatever its type.
    for (const MimeEntry& existing : map) {
        if (IsWord(existing.extension, extension))
            return ToolFailed(
                "Cannot add duplicate collection entry of type 'mimeMap' with unique key "
                "attribute 'fileExtension' set to '" +
                extension + "'");
    }
    map.push_back({extension, type});
    dir.Put("MimeMap", map);
    return Commit(dir, "the MIME types");
}

AdminOutcome AddAuthorizationRule(MetaObject& object, const std::string& entry_text) {
    const auto entry = ParseEntry(entry_text);
    const std::string access = entry ? Field(*entry, "accessType") : "";
    const std::string users = entry ? Field(*entry, "users") : "";
    const std::string permissions = entry ? Field(*entry, "permissions") : "";
    if (access.empty() || users.empty())
        return ToolFailed("Unknown attribute \"" + entry_text + "\"");
    // A rule is stored as one text, such as "Allow|USER|Read,Write". The permissions may be empty,
    // which leaves the last part blank.
    const std::string rule = access + "|" + users + "|" + permissions;
    TextList rules;
    if (auto value = object.Get("FtpAuthorization");
        value && std::holds_alternative<TextList>(*value))
        rules = std::get<TextList>(*value);
    for (const std::string& existing : rules) {
        // The whole rule is compared, so the same user with other permissions is a new rule and is
        // added beside the old one.
        if (IsWord(existing, rule))
            return ToolFailed(
                "Cannot add duplicate collection entry of type 'add' with combined key "
                "attributes 'users, roles, permissions'");
    }
    rules.push_back(rule);
    object.Put("FtpAuthorization", rules);
    return Commit(object, "the authorization rules");
}

constexpr const char* kStaticContent = "system.webServer/staticContent";
constexpr const char* kRequestFiltering = "system.webServer/security/requestFiltering";
constexpr const char* kFtpAuthorization = "system.ftpserver/security/authorization";

// The section argument ("-section:X" or "/section:X"); "" when it is none.
std::string Section(const std::string& word) {
    // Both spellings of the head are 9 characters long. An empty result means "not a section
    // argument", and the callers refuse the command for it.
    if (StartsWith(word, "-section:") || StartsWith(word, "/section:")) return word.substr(9);
    return {};
}

// set config PATH SECTION CHANGE [/commit:apphost]
std::optional<AdminOutcome> SetConfig(const Args& a) {
    if (a.size() < 6 || !IsWord(a[1], "set") || !IsWord(a[2], "config")) return std::nullopt;
    const std::string section = Section(a[4]);
    const bool commit_ok = a.size() == 6 || (a.size() == 7 && IsWord(a[6], "/commit:apphost"));
    if (section.empty() || !commit_ok) return std::nullopt;
    // The section decides which service's tree is searched, since a web site and an FTP site may
    // bear the same name.
    const Service& service = IsWord(section, kFtpAuthorization) ? kFtp : kWeb;
    // A missing site is not reported yet: each branch below first makes sure that the form is a
    // known one, so an unknown form is refused and never answered with "Cannot find SITE".
    auto object = OpenConfigPath(service, a[3]);
    const std::string& change = a[5];
    if (IsWord(section, kStaticContent) && StartsWith(change, "/+")) {
        if (!object) return ToolFailed("Cannot find SITE object with identifier \"" + a[3] + "\"");
        return AddMimeType(*object, change.substr(2));
    }
    if (IsWord(section, kRequestFiltering) && StartsWith(change, "-allowDoubleEscaping:")) {
        if (!object) return ToolFailed("Cannot find SITE object with identifier \"" + a[3] + "\"");
        // 21 is the length of "-allowDoubleEscaping:"; what follows it, such as "True", goes to
        // Put as text.
        if (object->Put("AllowDoubleEscaping", change.substr(21)) != MetaStatus::kOk)
            return ToolFailed("the value of allowDoubleEscaping is not valid");
        return Commit(*object, "the request filtering");
    }
    if (IsWord(section, kFtpAuthorization) && StartsWith(change, "/+")) {
        if (!object) return ToolFailed("Cannot find SITE object with identifier \"" + a[3] + "\"");
        return AddAuthorizationRule(*object, change.substr(2));
    }
    return std::nullopt;
}

// clear config PATH /section:system.ftpserver/security/authorization [/commit:apphost]
std::optional<AdminOutcome> ClearConfig(const Args& a) {
    if (a.size() < 5 || !IsWord(a[1], "clear") || !IsWord(a[2], "config")) return std::nullopt;
    const bool commit_ok = a.size() == 5 || (a.size() == 6 && IsWord(a[5], "/commit:apphost"));
    if (!IsWord(Section(a[4]), kFtpAuthorization) || !commit_ok) return std::nullopt;
    auto object = OpenConfigPath(kFtp, a[3]);
    if (!object) return ToolFailed("Cannot find SITE object with identifier \"" + a[3] + "\"");
    // Stages an empty list in place of the old rules, so the next AddAuthorizationRule on this
    // object starts from nothing. The change is stored even when there were no rules before.
    object->Put("FtpAuthorization", TextList{});
    return Commit(*object, "the authorization rules");
}

// The site's bindings as appcmd writes them: "http/*:80:" for ":80:",
// several joined by ','.
std::string ListedBindings(const Service& service, const MetaObject& site) {
    TextList bindings;
    // The value may be a list or a single text, and both are brought to one list. A site without
    // bindings gives an empty text.
    if (auto value = site.Get("ServerBindings")) {
        if (auto* list = std::get_if<TextList>(&*value)) bindings = *list;
        if (auto* text = std::get_if<std::string>(&*value)) bindings = {*text};
    }
    std::string listed;
    for (const std::string& binding : bindings) {
        const std::size_t colon = binding.find(':');
        const std::string ip = binding.substr(0, colon);
        const std::string rest = colon == std::string::npos ? ":" : binding.substr(colon);
        if (!listed.empty()) listed += ",";
        listed += std::string(service.protocol) + "/" + (ip.empty() ? "*" : ip) + rest;
    }
    return listed;
}

// list site: one line a site, as appcmd lists them:
//   SITE "name" (id:N,bindings:http/*:80:,state:Started)
std::optional<AdminOutcome> ListSites(const Args& a) {
    if (a.size() != 3 || !IsWord(a[1], "list") || !IsWord(a[2], "site")) return std::nullopt;
    std::string listing;
    for (const Service* service : kServices) {
        const auto container = MetaObject::Open(service->path);
        if (!container) continue;
        for (const MetaObject& site : container->Children()) {
            if (!IsWord(site.class_name(), service->site_class)) continue;
            const auto state = site.Get("ServerState");
            // Only the stopped value is listed as Stopped; a site with no ServerState, or with one
            // of another type, is listed as Started.
            const bool stopped = state && std::holds_alternative<std::int32_t>(*state) &&
                                 std::get<std::int32_t>(*state) == kServerStopped;
            listing += "SITE \"" + site.GetText("ServerComment") + "\" (id:" + site.name() +
                       ",bindings:" + ListedBindings(*service, site) +
                       ",state:" + (stopped ? "Stopped" : "Started") + ")\n";
        }
    }
    // Takes off the last line break. The test is needed because pop_back on an empty string is
    // undefined; with no sites the command still succeeds, with empty text.
    if (!listing.empty()) listing.pop_back();
    return Done(listing);
}

// The lowest site number from 1 that the service does not use.
std::string FreeSiteNumber(const MetaObject& container) {
    // With children "1" and "3" the result is "2". Children of every class are compared, since the
    // key must be unused in the whole container. The loop ends because the container holds a
    // finite number of names.
    for (int n = 1;; ++n) {
        const std::string key = std::to_string(n);
        bool used = false;
        for (const MetaObject& child : container.Children())
            used = used || IsWord(child.name(), key);
        if (!used) return key;
    }
}

// add site /name:NAME /bindings:ftp://*:PORT /physicalPath:FOLDER (FTP sites)
std::optional<AdminOutcome> AddSite(const Args& a) {
    if (a.size() != 6 || !IsWord(a[1], "add") || !IsWord(a[2], "site")) return std::nullopt;
    // The arguments are accepted in this order only. The lengths cut off below, 6, 16 and 14, are
    // those of the three heads tested here and must change with them.
    if (!StartsWith(a[3], "/name:") || !StartsWith(a[4], "/bindings:ftp://") ||
        !StartsWith(a[5], "/physicalPath:"))
        return std::nullopt;
    const std::string name = a[3].substr(6);
    const std::string address = a[4].substr(16);  // "*:PORT"
    const std::string folder = a[5].substr(14);
    const std::size_t colon = address.find(':');
    if (name.empty() || colon == std::string::npos || folder.empty())
        return ToolFailed("the site's name, binding or folder is missing");
    const std::string ip = address.substr(0, colon) == "*" ? "" : address.substr(0, colon);
    // Only FTP sites are searched, so a web site of the same name does not stand in the way.
    if (!SitesNamed(kFtp, name).empty())
        return ToolFailed(
            "Cannot add duplicate collection entry of type 'site' with unique key "
            "attribute 'name' set to '" +
            name + "'");
    auto container = MetaObject::Open(kFtp.path);
    if (!container) return ToolFailed("the FTP service is not installed");
    const std::string key = FreeSiteNumber(*container);
    auto site = container->Create(kFtp.site_class, key);
    if (!site) return ToolFailed("cannot create the site");
    site->Put("ServerComment", name);
    site->Put("ServerBindings", ip + ":" + address.substr(colon + 1) + ":");
    site->Put("ServerAutoStart", true);
    site->Put("ServerState", kServerStarted);
    // The site is stored before its Root is made, because a child refers to its parent's id and an
    // object has none until SetInfo has run.
    if (site->SetInfo() != MetaStatus::kOk) return ToolFailed("cannot store the site");
    // "Root" is the name under which OpenConfigPath looks for a site's directories, and it holds
    // the folder and the access rights.
    auto root = site->Create(kFtp.dir_class, "Root");
    if (!root) return ToolFailed("cannot create the site's root");
    root->Put("Path", folder);
    root->Put("AccessRead", true);
    root->Put("AccessWrite", true);
    if (root->SetInfo() != MetaStatus::kOk) return ToolFailed("cannot store the site's root");
    return Done("SITE object \"" + name + "\" added");
}

// delete site NAME: every site of that name, web or FTP.
std::optional<AdminOutcome> DeleteSite(const Args& a) {
    if (a.size() != 4 || !IsWord(a[1], "delete") || !IsWord(a[2], "site")) return std::nullopt;
    int deleted = 0;
    for (const Service* service : kServices) {
        auto container = MetaObject::Open(service->path);
        if (!container) continue;
        // SitesNamed returns its own list, so deleting from the container does not disturb the
        // loop. Delete takes the site's number, not the name the user gave. The first failure ends
        // the command.
        for (const MetaObject& site : SitesNamed(*service, a[3])) {
            if (container->Delete(service->site_class, site.name()) != MetaStatus::kOk)
                return ToolFailed("cannot delete the site \"" + a[3] + "\"");
            ++deleted;
        }
    }
    // A name that matches nothing in either service is a failure of the command, not a refusal of
    // its form.
    if (deleted == 0) return ToolFailed("Cannot find SITE object with identifier \"" + a[3] + "\"");
    return Done("SITE object \"" + a[3] + "\" deleted");
}

using Form = std::optional<AdminOutcome> (*)(const Args&);
// Each form tests its own pair of words after the tool's name and no two share a pair, so their
// order does not affect the result.
constexpr Form kForms[] = {SetAppPool, SetConfig, ClearConfig, ListSites, AddSite, DeleteSite};

}  // namespace

std::optional<AdminOutcome> ApplyAppcmd(const Args& arguments) {
    // The forms do not test the tool's name themselves, so this check must come first. For another
    // tool nullopt lets ApplyAdminCommand go on to its next form; after the loop it means that no
    // appcmd form fits, and the command ends up refused.
    if (arguments.empty() || !IsTool(arguments[0], "appcmd")) return std::nullopt;
    for (Form form : kForms) {
        if (auto outcome = form(arguments)) return outcome;
    }
    return std::nullopt;
}

}  // namespace crest::iis::detail
