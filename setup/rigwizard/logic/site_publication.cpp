// The installer's two publishing steps: the FTP site "LecternFtp" and the web
// site "LecternHttp" over the school's FTP folder, on the first free ports,
// with the FTP account's authorization, the classic application pool and the
// MIME types of the lesson media.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/iis/admin.h"
#include "platform/iis/metabase.h"
#include "rigwizard/rigwizard_dlg.h"
#include "siteprobe/siteprobe.h"
#include "tool_start.h"

namespace rigwizard {
namespace {

namespace iis = crest::iis;

constexpr int kLastPort = 65535;
constexpr const char* kFallbackFtpPort = "8031";
constexpr const char* kFirstDocument = "index.aspx";
constexpr const char* kAppPool = "DefaultAppPool";

struct Mime {
    const char* extension;
    const char* type;
};

// Through the command-line tool on IIS 7, 7.5 and 10; position 8 turns on
// double escaping in place of a type.
constexpr Mime kAppcmdTypes[] = {
    {".da", "da"},
    {".dat", "video/mpeg"},
    {".mkv", "video/mpeg"},
    {".mpga", "video/mpeg"},
    {".rmvb", "application/vnd.rn-realmedia"},
    {".rm", "application/vnd.rn-realmedia"},
    {".wlg", "wlg"},
    {".*", "application/octet-stream"},
    {"", ""},
};

// Into the metabase on IIS 6.
constexpr Mime kMetabaseTypes[] = {
    {".da", "da"},   {".dat", "dat"},   {".inf", "inf"},
    {".mkv", "mkv"}, {".mpga", "mpga"}, {".rmvb", "rmvb"},
    {".wlg", "wlg"}, {".rm", "rm"},     {".*", "application/octet-stream"},
};

std::string Format(const char* pattern, const std::string& name) {
    const std::string marker = "%s";
    std::string text = pattern;
    text.replace(text.find(marker), marker.size(), name);
    return text;
}

// The FTP user stands inside the authorization rule's own syntax: only
// letters, digits, '_', '-' and '.' are let through.
bool IsPlainUserName(const std::string& user) {
    if (user.empty()) return false;
    for (unsigned char c : user) {
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The `index`th (from 0) of the `separator`-separated fields of `text`;
// nullopt when it has fewer.
std::optional<std::string> NthField(const std::string& text, char separator, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find(separator, start);
        if (start == std::string::npos) return std::nullopt;
        ++start;
    }
    return text.substr(start, text.find(separator, start) - start);
}

}  // namespace

std::string CRigwizardDlg::SiteListPath() const {
    return settings_.windows_folder + "/SiteList.log";
}

std::string CRigwizardDlg::IisToolFolder() const {
    return settings_.windows_folder + "/system32/inetsrv";
}

void CRigwizardDlg::PublishFtpSite(int v, const std::string& directory, const std::string& path,
                                   const std::string& site_name, const std::string& user) {
    ftp_port_ = std::to_string(settings_.test_ftp_port);
    ftp_path_ = path;
    const std::string failed = Format("%sFTP站点发布失败！", site_name);
    if (v == 75 || v == 10) {
        if (!IsPlainUserName(user)) Abandon(failed);
        StartTool(exe_folder_ + "/outSiteList.sh", {IisToolFolder(), SiteListPath()});
        host_.Pause(settings_.site_list_pause);
        for (int port = settings_.first_ftp_port; port <= kLastPort; ++port) {
            ftp_port_ = kFallbackFtpPort;
            if (IsPortFreeInSiteList(std::to_string(port))) {
                ftp_port_ = std::to_string(port);
                break;
            }
        }
        auto script = StartTool(exe_folder_ + "/addftp3.sh", {site_name, ftp_port_, ftp_path_});
        host_.Pause(settings_.add_ftp_pause);
        Log("授权开始", user);
        AuthorizeFtpUser(site_name, user);
        Log("授权成功", user);
        if (script && script->Running()) script->Terminate();
    } else if (v == 6 || v == 7) {
        for (int port = settings_.first_ftp_port; port <= kLastPort; ++port) {
            if (ScanSitePort(1, port) != 1 && ListenPort(port) == 1) {
                ftp_port_ = std::to_string(port);
                break;
            }
        }
        DeleteSitesNamed(1, site_name, failed, false);
        const std::string key = FreeSiteKey(1);
        const std::string binding = ":" + ftp_port_;
        if (CreateFtpSite(key.c_str(), binding.c_str(), site_name.c_str(),
                          settings_.ftp_root.c_str(), site_log_folder_.c_str()) != 1)
            Abandon(failed);
        if (CreateFtpVirtualDirection(key.c_str(), directory.c_str(), ftp_path_.c_str()) != 1)
            Abandon(Format("%sFTP虚拟目录发布失败！", directory));
    }
}

void CRigwizardDlg::DeleteSitesNamed(int kind, const std::string& site_name,
                                     const std::string& message, bool log_keys) {
    std::string key = Text(GetIDByName(kind, site_name.c_str()));
    if (log_keys) Log("ID:", key);
    while (!key.empty()) {
        if (DeleteSite(kind, key.c_str()) != 1) Abandon(message);
        const std::string next = Text(GetIDByName(kind, site_name.c_str()));
        if (log_keys) Log("ID:", next);
        if (next == key) Abandon(message);
        key = next;
    }
}

bool CRigwizardDlg::IsPortFreeInSiteList(const std::string& port) const {
    std::ifstream list(SiteListPath());
    if (!list) return false;
    std::string line;
    while (std::getline(list, line)) {
        // The port of a site's first binding: "SITE "x" (id:1,bindings:ftp/*:8221:,...)".
        const auto bindings = NthField(line, ',', 1);
        const auto listed = bindings ? NthField(*bindings, ':', 2) : std::nullopt;
        if (listed && *listed == port) return false;
    }
    return true;
}

void CRigwizardDlg::AuthorizeFtpUser(const std::string& site_name, const std::string& user) {
    const std::string tool = IisToolFolder() + "/appcmd.exe";
    const std::string section = "/section:system.ftpserver/security/authorization";
    const std::string commit = "/commit:apphost";
    const std::vector<std::string> allow = {
        tool,      "set",   "config",
        site_name, section, "/+[accessType='Allow',users='" + user + "',permissions='Read,Write']",
        commit};
    auto run = [this](const std::vector<std::string>& command) {
        Log(std::to_string(iis::StartAdminCommand(command) ? 1 : 0));
    };
    run({tool, "clear", "config", site_name + "/crftp", section, commit});
    run({tool, "clear", "config", site_name, section, commit});
    run(allow);
    host_.Pause(settings_.authorize_pause);
    run(allow);
    host_.Pause(settings_.authorize_pause);
    run(allow);
}

void CRigwizardDlg::PublishHttpSite(int v, const std::string& directory, const std::string& path,
                                    const std::string& site_name) {
    if (directory.empty() || path.empty() || site_name.empty())
        Abandon("资源HTTP站点发布失败：站点（虚拟目录）名称或文件路径存在空值！", kProgramTitle);
    const std::string failed = Format("%sHTTP站点发布失败！", site_name);
    http_port_ = std::to_string(settings_.test_http_port);
    DeleteSitesNamed(2, site_name, failed, true);
    host_.Pause(settings_.web_site_pause);
    for (int port = settings_.first_http_port; port <= kLastPort; ++port) {
        Log(std::to_string(port));
        if (ScanSitePort(2, port) != 1) {
            http_port_ = std::to_string(port);
            Log("HttpPort:", http_port_);
            break;
        }
    }
    if (v == 7 || v == 75 || v == 10) SetAppPoolClassic(kAppPool);

    std::string key = FreeSiteKey(2);
    auto create = [&] {
        const std::string binding = ":" + http_port_;
        return CreateWebSite(key.c_str(), binding.c_str(), site_name.c_str(),
                             settings_.web_root.c_str(), site_log_folder_.c_str(), nullptr);
    };
    if (create() != 1) Abandon(failed);
    Log("开始创建网站");
    for (int tries = 0;; ++tries) {
        const std::string found = Text(GetIDByName(2, site_name.c_str()));
        Log(site_name + "网站ID:", found);
        if (!found.empty()) break;
        if (tries >= settings_.http_site_tries) Abandon(failed);
        host_.Pause(settings_.web_site_pause);
        for (int port = settings_.retry_http_port; port <= kLastPort; ++port) {
            if (ScanSitePort(2, port) != 1) {
                http_port_ = std::to_string(port);
                Log("HttpPort:", http_port_);
                break;
            }
        }
        key = FreeSiteKey(2);
        create();
    }

    const std::string dir_failed = Format("%sHTTP虚拟目录发布失败！", directory);
    if (CreateWebDir(key.c_str(), directory.c_str(), path.c_str(), kFirstDocument) != 1)
        Abandon(dir_failed);
    // The FTP account writes into this folder: the web directory over it
    // must not run what is uploaded.
    auto dir = iis::MetaObject::Open("IIS://localhost/w3svc/" + key + "/Root/" + directory);
    if (!dir || dir->Put("AccessScript", false) != iis::MetaStatus::kOk ||
        dir->SetInfo() != iis::MetaStatus::kOk)
        Abandon(dir_failed);

    if (v == 7 || v == 75 || v == 10) {
        const std::string config_path = site_name + "/" + directory;
        int position = 0;
        for (const Mime& mime : kAppcmdTypes) {
            AddMimeTypeByAppcmd(config_path, mime.extension, mime.type, position++);
        }
    } else if (v == 6) {
        for (const Mime& mime : kMetabaseTypes) {
            AddMimeMapByAdsi(key, directory, mime.extension, mime.type);
        }
    }
}

void CRigwizardDlg::SetAppPoolClassic(const std::string& pool) {
    iis::StartAdminCommand({IisToolFolder() + "/appcmd.exe", "set", "apppool",
                            "/apppool.name:", pool, "/managedPipelineMode:Classic",
                            "/processModel.loadUserProfile:true"});
    iis::StartAdminCommand({"cscript", settings_.admin_scripts + "/adsutil.vbs", "set",
                            "w3svc/AppPools/" + pool + "/Enable32bitAppOnWin64", "1"});
}

void CRigwizardDlg::AddMimeTypeByAppcmd(const std::string& path, const std::string& extension,
                                        const std::string& type, int position) {
    const std::string wow = settings_.windows_folder + "/SysWOW64";
    const std::string folder =
        std::filesystem::is_directory(wow) ? wow : settings_.windows_folder + "/System32";
    std::vector<std::string> command = {folder + "/inetsrv/appcmd.exe", "set", "config", path};
    if (position < 8) {
        command.push_back("-section:system.webServer/staticContent");
        command.push_back("/+[fileExtension='" + extension + "',mimeType='" + type + "']");
    } else {
        command.push_back("-section:system.webServer/security/requestFiltering");
        command.push_back("-allowDoubleEscaping:True");
    }
    iis::StartAdminCommand(command);
    host_.Pause(settings_.mime_pause);
}

int CRigwizardDlg::AddMimeMapByAdsi(const std::string& site_key, const std::string& directory,
                                    const std::string& extension, const std::string& type) {
    auto service = iis::MetaObject::Open("IIS://localhost/w3svc");
    if (!service) return 1;
    auto site = service->GetObject("IIsWebServer", site_key);
    if (!site) return 2;
    auto root = site->GetObject("IIsWebVirtualDir", "Root");
    if (!root) return 3;
    auto dir = root->GetObject("IIsWebVirtualDir", directory);
    if (!dir) return 4;
    // A directory without a map of its own starts from an empty one.
    iis::MimeMap old_map;
    if (auto value = dir->Get("MimeMap")) {
        if (!std::holds_alternative<iis::MimeMap>(*value)) return 5;
        old_map = std::get<iis::MimeMap>(*value);
    }
    iis::MimeMap map;
    for (const iis::MimeEntry& entry : old_map) {
        if (entry.extension != extension) map.push_back(entry);
    }
    map.push_back({extension, type});
    if (dir->Put("MimeMap", map) != iis::MetaStatus::kOk) return 6;
    return dir->SetInfo() == iis::MetaStatus::kOk ? 0 : 7;
}

}  // namespace rigwizard
