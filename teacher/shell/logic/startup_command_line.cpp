#include "shell/startup_command_line.h"

#include <glog/logging.h>

#include <cstdlib>

#include "base/text_helpers.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

constexpr const char* kPlatformUrlVariable = "CRESTHALL_PLATFORM_URL";

void ReadWebStart(const std::vector<std::string>& parts, StartArguments& out) {
    const std::vector<std::string> first = SplitString(parts[0], '/');
    if (first.size() == 3) out.token = first[2];

    // "http:", "", "host:port", "path"
    const std::vector<std::string> url = SplitString(parts[1], '/');
    if (url.size() == 4) {
        const std::vector<std::string> host = SplitString(url[2], ':');
        if (host.size() == 2) {
            out.platform_ip = host[0];
            out.platform_port = host[1];
        }
    }

    const std::vector<std::string> mode = SplitString(parts[2], '/');
    if (mode.size() == 2 && mode[0] == "2") {
        out.group_teach = true;
        out.group_teach_mode = 2;
    }
}

}  // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments out;
    if (args.size() < 2) return out;
    const std::string& argument = args[1];
    const std::vector<std::string> parts = SplitString(argument, '$');
    if (parts.size() == 3) {
        out.form = StartArguments::Form::kWebStart;
        ReadWebStart(parts, out);
    } else if (argument == "groupteach:mode1" || argument == "groupteach:mode2") {
        out.form = StartArguments::Form::kGroupTeach;
        out.group_teach = true;
        out.group_teach_mode = argument.back() == '1' ? 1 : 2;
    } else if (parts.size() == 1) {
        out.form = StartArguments::Form::kLocal;
    } else {
        out.form = StartArguments::Form::kOther;
    }
    return out;
}

std::string MaskStartArgument(std::string_view argument) {
    const std::size_t dollar = argument.find('$');
    if (dollar == std::string_view::npos) return std::string(argument);
    const std::string_view first = argument.substr(0, dollar);
    const std::size_t slash1 = first.find('/');
    const std::size_t slash2 =
        slash1 == std::string_view::npos ? std::string_view::npos : first.find('/', slash1 + 1);
    std::string masked;
    if (slash2 == std::string_view::npos) {
        // No third piece: nothing there is a token, but a lone first part
        // may still be one; keep none of it.
        masked = first.empty() ? "" : "***";
    } else {
        masked = std::string(first.substr(0, slash2 + 1)) + "***";
    }
    return masked + std::string(argument.substr(dollar));
}

StartArguments ParseCommandLine(const std::vector<std::string>& args) {
    g_strWebToken.clear();
    if (args.size() < 2) {
        LOG(INFO) << "Aulora启动参数为空！";
        return {};
    }
    LOG(INFO) << "Aulora启动参数：" << args[0] << "  " << MaskStartArgument(args[1]);

    StartArguments parsed = ParseStartArguments(args);
    g_strWebToken = parsed.token;
    if (!parsed.platform_ip.empty()) {
        WriteRegString(kWebServiceKey, "WebServiceIP", parsed.platform_ip);
        WriteRegString(kWebServiceKey, "WebServicePort", parsed.platform_port);
    }
    if (parsed.group_teach) {
        g_nGroupTeach = 1;
        g_nGroupTeachMode = parsed.group_teach_mode;
    }
    if (parsed.form == StartArguments::Form::kWebStart) {
        LOG(INFO) << "Aulora启动：网页！";
    } else if (parsed.form == StartArguments::Form::kLocal) {
        LOG(INFO) << "Aulora启动：本地资料！";
    }
    return parsed;
}

bool PlatformAddressFromUrl(std::string_view url, std::string& ip, std::string& port) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    rest = rest.substr(0, rest.find('/'));
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view host = rest.substr(0, colon);
    const std::string_view digits = rest.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return false;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    if (host.find_first_of(" \t:@") != std::string_view::npos) return false;
    ip = std::string(host);
    port = std::string(digits);
    return true;
}

bool ApplyPlatformUrlFromEnvironment() {
    const char* url = std::getenv(kPlatformUrlVariable);
    if (url == nullptr || *url == '\0') return false;
    std::string ip, port;
    if (!PlatformAddressFromUrl(url, ip, port)) {
        LOG(ERROR) << kPlatformUrlVariable
                   << " is not a platform address (http://host:port): " << url;
        return false;
    }
    WriteRegString(kWebServiceKey, "WebServiceIP", ip);
    WriteRegString(kWebServiceKey, "WebServicePort", port);
    LOG(INFO) << "Platform address from " << kPlatformUrlVariable << ": " << ip << ":" << port;
    return true;
}

}  // namespace lectern
