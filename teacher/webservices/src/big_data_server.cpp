/*
 * Looks up a subsystem's base address and derives the event post URL, host and port text from it.
 * The three outputs are cleared first, so a failed lookup leaves them empty.
 */
#include "webservices/big_data_server.h"

#include "webservices/basic_server.h"

namespace lectern {

bool GetBigDataServerUrl(const std::string& ip, const std::string& port,
                         const std::string& system_id, std::string& post_url, std::string& host,
                         std::string& server_port) {
    post_url.clear();
    host.clear();
    server_port.clear();
    std::string address;
    std::string base;
    if (!GetSubSystemServerInfo(ip, port, system_id, "", address, base)) return false;
    post_url = base + kBigDataPostPath;
    // "http://host:port/...": the host runs up to the last ':', the port from
    // there to the last '/'.
    const std::size_t scheme = base.find("://");
    const std::size_t host_start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t colon = base.rfind(':');
    const std::size_t slash = base.rfind('/');
    if (colon != std::string::npos && colon >= host_start) {
        host = base.substr(host_start, colon - host_start);
        if (slash != std::string::npos && slash > colon) {
            server_port = base.substr(colon + 1, slash - colon - 1);
        }
    } else {
        host = base.substr(host_start, slash == std::string::npos || slash < host_start
                                           ? std::string::npos
                                           : slash - host_start);
    }
    return true;
}

}  // namespace lectern
