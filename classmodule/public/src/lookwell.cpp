#include "deskpanel/lookwell.h"

#include <cstring>
#include <vector>

#include "deskpanel/routine_log.h"
#include "platform/dl/library.h"
#include "platform/proc/folders.h"

namespace deskpanel {
namespace {

constexpr std::size_t kFieldCapacity = 260;

std::string Field(const std::vector<char>& buffer) {
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

LookwellLibrary::LookwellLibrary(std::string library) : library_(std::move(library)) {}

bool LookwellLibrary::GetFtpServerInfo(const std::string& service_address,
                                       DigitalResourceFtpInfo* account) {
    std::unique_ptr<crest::dl::Library> library;
    if (library_.find('/') == std::string::npos) {
        library = crest::dl::Library::Load(crest::proc::ProgramFolder() + "/" + library_);
    }
    if (!library) library = crest::dl::Library::Load(library_);
    if (!library) return false;
    auto* get = library->FindAs<LookwellGetFtpServerInfoFn>("GetFtpServerInfo");
    if (!get) return false;
    std::vector<char> host(kFieldCapacity, '\0');
    std::vector<char> port(kFieldCapacity, '\0');
    std::vector<char> user(kFieldCapacity, '\0');
    std::vector<char> password(kFieldCapacity, '\0');
    get(service_address.c_str(), host.data(), port.data(), user.data(), password.data(),
        kFieldCapacity);
    account->host = Field(host);
    account->port = Field(port);
    account->user = Field(user);
    account->password = Field(password);
    return true;
}

bool FillDigitalResourceFtp(FtpAccountSource& source, const std::string& library_address) {
    DigitalResourceFtpInfo account;
    if (!source.GetFtpServerInfo(library_address + "SearchStatisticalInfo.asmx", &account)) {
        return false;
    }
    SetDigitalResourceFtp(std::move(account));
    return true;
}

}  // namespace deskpanel
