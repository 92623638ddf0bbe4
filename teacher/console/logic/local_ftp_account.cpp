#include "console/local_ftp_account.h"

#include "common/log/mask.h"
#include "shell/registry_config.h"

namespace lectern {

LocalFtpAccount LoadLocalFtpAccount() {
    LocalFtpAccount account;
    const auto value = [](const char* name) {
        return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLocalFtpKey, name);
    };
    if (std::string user = value("User"); !user.empty()) account.user = std::move(user);
    account.password = value("Password");
    crest::log::AddSecretValue(account.password);
    return account;
}

}  // namespace lectern
