/*
 * Asks a shared library, loaded afresh for each call, for the host, port, user and password of an
 * FTP account. LookwellLibrary::GetFtpServerInfo does the loading and the call, while
 * FillDigitalResourceFtp forms the service address, takes the answer from an FtpAccountSource and
 * stores it through SetDigitalResourceFtp. A false result on this path leaves the stored account
 * as it was.
 */
#include "deskpanel/lookwell.h"

#include <cstring>
#include <vector>

#include "deskpanel/routine_log.h"
#include "platform/dl/library.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"

namespace deskpanel {
namespace {

constexpr std::size_t kFieldCapacity = 260;

// Stops at the first NUL, or at the buffer's end when there is none, so a field filled to all 260
// characters is still read within bounds.
std::string Field(const std::vector<char>& buffer) {
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

LookwellLibrary::LookwellLibrary(std::string library) : library_(std::move(library)) {}

bool LookwellLibrary::GetFtpServerInfo(const std::string& service_address,
                                       DigitalResourceFtpInfo* account) {
    // By its absolute path only: a library of that name found on the
    // loader's search path could answer with an account of its own.
    const std::string path =
        !library_.empty() && library_.front() == '/'
            ? library_
            : crest::proc::ProgramFolder() + "/" + crest::text::WinBaseName(library_);
    // The handle stays in this local until the return, because the entry point found through it is
    // called below.
    const std::unique_ptr<crest::dl::Library> library = crest::dl::Library::Load(path);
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
    // The two parts are joined as they stand, so library_address has to bring its own trailing
    // '/'.
    if (!source.GetFtpServerInfo(library_address + "SearchStatisticalInfo.asmx", &account)) {
        return false;
    }
    SetDigitalResourceFtp(std::move(account));
    return true;
}

}  // namespace deskpanel
