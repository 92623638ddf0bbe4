#include "shell/local_address.h"

#include <glog/logging.h>

#include "base/text_helpers.h"
#include "shell/comm_log.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

bool UsableMask(const std::string& mask) {
    const std::vector<std::string> parts = SplitString(mask, '.');
    return parts.size() == 4 && parts[0] == "255" && parts[3] != "255";
}

bool UsableAddress(const std::string& ip) {
    if (ip == "0.0.0.0" || ip == "127.0.0.1") return false;
    const std::vector<std::string> parts = SplitString(ip, '.');
    if (parts.size() != 4) return false;
    return !(parts[0] == "169" && parts[1] == "254");
}

}  // namespace

AdapterInfo ToAdapterInfo(const crest::net::Adapter& adapter) {
    AdapterInfo info;
    info.AdapterName = adapter.name;
    info.Description = adapter.description;
    info.MacText = crest::net::MacText(adapter.mac, '-', true);
    for (const crest::net::AdapterAddress& address : adapter.addresses) {
        info.IpAddresses.push_back(address.ip);
        info.IpMasks.push_back(address.mask);
        info.Gateways.push_back(adapter.gateway);
    }
    return info;
}

LocalAddress ChooseLocalAddress(const std::vector<AdapterInfo>& adapters) {
    for (const AdapterInfo& adapter : adapters) {
        bool mask_ok = false;
        for (const std::string& mask : adapter.IpMasks) mask_ok = mask_ok || UsableMask(mask);
        for (const std::string& ip : adapter.IpAddresses) {
            if (!UsableAddress(ip)) continue;
            if (mask_ok) return {ip, adapter.MacText};
        }
    }
    return {};
}

void GetAdapterList(std::vector<AdapterInfo>& adapters) {
    adapters.clear();
    for (const crest::net::Adapter& adapter : crest::net::ListAdapters())
        adapters.push_back(ToAdapterInfo(adapter));

    int number = 0;
    for (const AdapterInfo& adapter : adapters) {
        ++number;
        LOG(INFO) << "网卡 " << number << " 名称：" << adapter.AdapterName;
        LOG(INFO) << "网卡 " << number << " 描述：" << adapter.Description;
        LOG(INFO) << "网卡 " << number << " MAC地址：" << adapter.MacText;
        for (std::size_t i = 0; i < adapter.IpAddresses.size(); ++i)
            LOG(INFO) << "网卡 " << number << " IP地址 " << i + 1 << "：" << adapter.IpAddresses[i];
        for (std::size_t i = 0; i < adapter.IpMasks.size(); ++i)
            LOG(INFO) << "网卡 " << number << " 子网掩码 " << i + 1 << "：" << adapter.IpMasks[i];
    }

    const LocalAddress chosen = ChooseLocalAddress(adapters);
    LOG(INFO) << "网络通信MAC地址：" << chosen.mac;
    LOG(INFO) << "网络通信IP地址：" << chosen.ip;
    WriteCommLog("网络通信MAC地址：", chosen.mac);
    WriteCommLog("网络通信IP地址：", chosen.ip);
    g_strLocalIP = chosen.ip;
    g_strLocalMac = chosen.mac;
}

bool GetLocalIpAndMac() {
    std::vector<AdapterInfo> adapters;
    GetAdapterList(adapters);
    return !g_strLocalIP.empty() && !g_strLocalMac.empty();
}

}  // namespace lectern
