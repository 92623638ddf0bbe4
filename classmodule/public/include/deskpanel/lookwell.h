#pragma once
// The digital resource library's FTP account comes from an outside component
// of the platform's maker, "Lookwell". The module asks it through this
// interface; LookwellLibrary loads the component by file name each time.

#include <cstddef>
#include <memory>
#include <string>

#include "deskpanel/module_state.h"

namespace deskpanel {

class FtpAccountSource {
  public:
    virtual ~FtpAccountSource() = default;
    // The account the service at `service_address` reports; false when the
    // source could not be asked.
    virtual bool GetFtpServerInfo(const std::string& service_address,
                                  DigitalResourceFtpInfo* account) = 0;
};

// The component's export "GetFtpServerInfo": the service address (UTF-8) and
// four buffers of `capacity` bytes each that it fills with terminated UTF-8
// texts: host, port, user name, password. Its result is not read.
extern "C" {
typedef int LookwellGetFtpServerInfoFn(const char* service_address, char* host, char* port,
                                       char* user, char* password, std::size_t capacity);
}

// "liblookwell.so" of the program folder (or a library by its absolute
// path), loaded for each call and let go again; never from the loader's
// search path.
class LookwellLibrary : public FtpAccountSource {
  public:
    explicit LookwellLibrary(std::string library = "liblookwell.so");
    bool GetFtpServerInfo(const std::string& service_address,
                          DigitalResourceFtpInfo* account) override;

  private:
    std::string library_;
};

// Asks `source` for the account of the library at `library_address` (its
// service "SearchStatisticalInfo.asmx") and stores it as DigitalResourceFtp().
// When the source cannot be asked the stored account stays as it was.
bool FillDigitalResourceFtp(FtpAccountSource& source, const std::string& library_address);

}  // namespace deskpanel
