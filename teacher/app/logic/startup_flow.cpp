#include "app/startup_flow.h"

#include <glog/logging.h>

#include "platform/registry/store.h"
#include "shell/local_address.h"
#include "shell/registry_config.h"
#include "shell/startup_command_line.h"
#include "shell/startup_globals.h"
#include "shell/startup_prompts.h"
#include "webservices/basic_server.h"
#include "webservices/web_client_context.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

constexpr int kDefaultPackageVersion = 5101;
constexpr int kTokenCheckVersion = 5300;  // above it a web start's token is checked

std::string ReadWebService(const char* value) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, value);
}

bool GroupTeach() { return g_nGroupTeach == 1; }

}  // namespace

StartupFlow::StartupFlow(StartupUi& ui, StartupOptions options)
    : ui_(ui), options_(std::move(options)) {}

void StartupFlow::RunStartupLogin() {
    const bool first_run = runs_++ == 0;
    ParseCommandLine(options_.args);
    EnsureRegistryDefaults();
    // The run command's platform address counts once: a new address saved in
    // the server-setting window must not be overwritten by the next run. It
    // is written after the defaults, so that writing it does not make the
    // product key look present.
    if (first_run && options_.platform_url_from_environment) ApplyPlatformUrlFromEnvironment();
    TellOfARenewedStore();

    const std::string ip = ReadWebService("WebServiceIP");
    const std::string port = ReadWebService("WebServicePort");
    Probe probe;
    ui_.RunBlocking([&] { probe = ProbePlatform(ip, port); });
    if (probe.no_local_address) ui_.ShowPrompt(kNoLocalAddressText);
    OpenStartWindow(probe.kind);
}

void StartupFlow::TellOfARenewedStore() {
    const std::optional<crest::registry::StoreRenewal> renewal =
        crest::registry::TakeStoreRenewal();
    if (!renewal) return;
    LOG(ERROR) << "The settings store " << renewal->path << " could not be read ("
               << renewal->reason << "); it was moved to " << renewal->moved_to
               << " and made anew with the default settings";
    ui_.ShowPrompt(StoreRenewedText(renewal->path, renewal->moved_to));
}

StartupFlow::Probe StartupFlow::ProbePlatform(const std::string& ip, const std::string& port) {
    Probe probe;
    WebClientContext context = GetWebClientContext();
    context.group_teach = GroupTeach();
    SetWebClientContext(context);
    if (ip.empty() || port.empty()) {
        LOG(INFO) << "No platform address set: the server-setting window opens";
        return probe;
    }
    std::string address, base;
    if (!GetSubSystemServerInfo(ip, port, "D00", "", address, base)) {
        LOG(ERROR) << "The platform at " << ip << ":" << port
                   << " did not answer: the server-setting window opens";
        return probe;
    }
    probe.kind = kStartMainWindow;
    const bool found = GetLocalIpAndMac();
    context.local_mac = g_strLocalMac;
    SetWebClientContext(context);
    if (!found) {
        probe.no_local_address = true;
        probe.kind = kStartServerSetting;
    }
    return probe;
}

bool StartupFlow::CheckWebToken() {
    const std::string ip = ReadWebService("WebServiceIP");
    const std::string port = ReadWebService("WebServicePort");
    std::string address, base;
    GetSubSystemServerInfo(ip, port, "D00", "", address, base);

    int version = kDefaultPackageVersion;
    WebServer::GetPackageVersion(base, version);
    if (version <= kTokenCheckVersion) return true;

    const bool group = GroupTeach();
    bool preset = false;
    WebServer::GetTokenIdentity(base, g_strWebToken, group ? "D32001" : "D00001",
                                group ? "D32" : "D00", preset);
    if (preset) return true;

    UserInfo user;
    if (WS_UserMgr_G_GetUserInfo(ip, port, g_strWebToken, group ? "D32" : "D00", user)) {
        LOG(INFO) << "自动登录：SUCCESS!";
    } else {
        LOG(ERROR) << "自动登录：FAILED!";
    }
    return user.UserType == 0 || user.UserType == 6;
}

void StartupFlow::OpenStartWindow(int kind) {
    ui_.CloseWaitingWindow();
    if (kind == kStartMainWindow) {
        if (!g_strWebToken.empty()) {
            bool allowed = true;
            ui_.RunBlocking([&] { allowed = CheckWebToken(); });
            if (!allowed) {
                ui_.CloseWaitingWindow();
                ui_.ShowPrompt(kNoPermissionText);
                ui_.EndProgram();
                return;
            }
        }
        WriteRegString(kVersionKey, "Working", GroupTeach() ? kGroupWorking : kBroadcastWorking);
        ui_.OpenMainWindow();
    } else if (kind == kStartServerSetting) {
        ui_.OpenServerSetWindow();
    }
}

}  // namespace lectern
