#include "rigwizard/app_paths.h"

#include "platform/registry/registry.h"

namespace rigwizard {

namespace reg = crest::registry;

bool WriteAppPaths(const std::string& ftp_path, const std::string& ftp_port,
                   const std::string& http_port) {
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kAppPathsKey, reg::Access::kAll, &key)) &&
        !reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, kAppPathsKey, reg::Access::kWrite, &key)))
        return false;
    return reg::Ok(key.SetString("FtpPath", ftp_path)) &&
           reg::Ok(key.SetString("FtpPort", ftp_port)) &&
           reg::Ok(key.SetString("HttpPort", http_port));
}

}  // namespace rigwizard
