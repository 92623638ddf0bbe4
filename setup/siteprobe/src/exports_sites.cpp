// Exports of the sites, virtual directories, port checks, site queries,
// application pools and account replacement.

#include <optional>

#include "export_guard.h"
#include "siteprobe/local_users.h"
#include "siteprobe/site_queries.h"
#include "siteprobe/siteprobe.h"
#include "siteprobe/sites.h"

using siteprobe::Arg;
using siteprobe::Guarded;
using siteprobe::KeepText;
using siteprobe::ResultsFile;

namespace {

std::optional<std::string> Maybe(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

int CreateSite(int kind, const char* key, const char* binding, const char* comment,
               const char* root_folder, const char* log_folder, const char* app_pool,
               std::optional<std::string> documents, const char* log_type) {
    if (key == nullptr || binding == nullptr || comment == nullptr || root_folder == nullptr)
        return 0;
    return Guarded(0, [&] {
        siteprobe::SiteSpec spec{key,
                                 binding,
                                 comment,
                                 root_folder,
                                 Arg(log_folder),
                                 Maybe(app_pool),
                                 std::move(documents),
                                 Maybe(log_type)};
        return siteprobe::CreateSite(kind, spec);
    });
}

int CreateDir(int kind, const char* key, const char* name, const char* path,
              std::optional<std::string> documents, const char* line) {
    if (key == nullptr || name == nullptr) return 0;
    return Guarded(0, [&] {
        return siteprobe::CreateVirtualDir(kind, {key, name, Arg(path), std::move(documents)}, line,
                                           ResultsFile::Default());
    });
}

int DeleteDir(int kind, const char* key, const char* name, const char* line) {
    if (key == nullptr || name == nullptr) return 0;
    return Guarded(0, [&] {
        return siteprobe::DeleteVirtualDir(kind, key, name, line, ResultsFile::Default());
    });
}

}  // namespace

int CreateWebSiteEx(const char* key, const char* binding, const char* comment,
                    const char* root_folder, const char* log_folder, const char* app_pool,
                    const char* first_document, const char* log_type) {
    const bool plain = first_document == nullptr || *first_document == '\0';
    return CreateSite(2, key, binding, comment, root_folder, log_folder, app_pool,
                      siteprobe::DefaultDocuments(plain ? std::nullopt : Maybe(first_document)),
                      log_type);
}

int CreateWebSiteEx(const char* key, const char* binding, const char* comment,
                    const char* root_folder, const char* log_folder, const char* app_pool,
                    const char* first_document) {
    return CreateSite(2, key, binding, comment, root_folder, log_folder, app_pool,
                      siteprobe::DefaultDocuments(Arg(first_document)), nullptr);
}

extern "C" {

int CreateFtpSite(const char* key, const char* binding, const char* comment,
                  const char* root_folder, const char* log_folder) {
    return CreateSite(1, key, binding, comment, root_folder, log_folder, nullptr, std::nullopt,
                      nullptr);
}

int CreateWebSite(const char* key, const char* binding, const char* comment,
                  const char* root_folder, const char* log_folder, const char* app_pool) {
    return CreateSite(2, key, binding, comment, root_folder, log_folder, app_pool, std::nullopt,
                      nullptr);
}

int DeleteSite(int kind, const char* key) {
    return Guarded(0, [&] { return siteprobe::DeleteSite(kind, Arg(key)); });
}

int ModifySiteIP(int kind, const char* key, const char* binding) {
    if (binding == nullptr) return 0;
    return Guarded(0, [&] { return siteprobe::ModifySiteIp(kind, Arg(key), binding); });
}

int SetDefaultFtpSite(const char* key) {
    return Guarded(0, [&] { return siteprobe::SetDefaultFtpSite(Arg(key)); });
}

int SetWebSiteLog(const char* log_folder) {
    return Guarded(0, [&] { return siteprobe::SetWebSiteLog(Arg(log_folder)); });
}

int CreateFtpVirtualDirection(const char* key, const char* name, const char* path) {
    return CreateDir(1, key, name, path, std::nullopt, "创建Ftp虚拟目录成功！\n\n");
}

int DeletFtpVirtualDirection(const char* key, const char* name) {
    return DeleteDir(1, key, name, "删除Ftp虚拟目录成功！\n\n");
}

int CreateWebVirtualDir(const char* key, const char* name, const char* path) {
    return CreateDir(2, key, name, path, std::nullopt, "创建测试用的Web虚拟目录成功！\n");
}

int CreateWebDir(const char* key, const char* name, const char* path, const char* first_document) {
    return CreateDir(2, key, name, path, siteprobe::DefaultDocuments(Maybe(first_document)),
                     "创建Web虚拟目录成功！\n");
}

int CreateWebDirEx(const char* key, const char* name, const char* path, const char* documents) {
    return CreateDir(2, key, name, path, Arg(documents), "创建Web虚拟目录成功！\n");
}

int DeleteWebDir(const char* key, const char* name) {
    return DeleteDir(2, key, name, "删除测试用的Web虚拟目录成功！\n");
}

int ScanSiteID(int kind, int number) {
    return Guarded(-3, [&] { return siteprobe::ScanSiteId(kind, number); });
}

int ScanSitePort(int kind, int port) {
    return Guarded(-3, [&] { return siteprobe::ScanSitePort(kind, port); });
}

int ListenPort(int port) {
    return Guarded(0, [&] { return siteprobe::ListenPort(port); });
}

const char* GetVirtualDir(int kind, const char* key, const char* name) {
    static std::string slot;
    return KeepText(slot, Guarded(std::string(), [&] {
                        return siteprobe::GetVirtualDir(kind, Arg(key), Arg(name));
                    }));
}

const char* GetSiteDir(int kind, const char* key) {
    static std::string slot;
    return KeepText(slot,
                    Guarded(std::string(), [&] { return siteprobe::GetSiteDir(kind, Arg(key)); }));
}

const char* GetSitePort(int kind, const char* key) {
    static std::string slot;
    return KeepText(slot,
                    Guarded(std::string(), [&] { return siteprobe::GetSitePort(kind, Arg(key)); }));
}

const char* GetSiteName(int kind, const char* port) {
    static std::string slot;
    return KeepText(
        slot, Guarded(std::string("1"), [&] { return siteprobe::GetSiteName(kind, Arg(port)); }));
}

const char* GetIDByName(int kind, const char* display_name) {
    static std::string slot;
    return KeepText(slot, Guarded(std::string(),
                                  [&] { return siteprobe::GetIdByName(kind, Arg(display_name)); }));
}

int GetSiteState(int kind, const char* port) {
    return Guarded(0, [&] { return siteprobe::GetSiteState(kind, Arg(port)); });
}

int CheckVirtualDir(int kind, const char* key, const char* name) {
    return Guarded(0, [&] { return siteprobe::CheckVirtualDir(kind, Arg(key), Arg(name)); });
}

int StartSite(int kind, const char* key) {
    return Guarded(0, [&] { return siteprobe::StartSite(kind, Arg(key)); });
}

int CreateAppPool(const char* pool_name) {
    return Guarded(0, [&] { return siteprobe::CreateAppPool(Arg(pool_name)); });
}

int ModifyUserNamePwd(const char* old_name, const char* new_name, const char* password) {
    return Guarded(
        0, [&] { return siteprobe::ReplaceAccount(Arg(old_name), Arg(new_name), Arg(password)); });
}
}
