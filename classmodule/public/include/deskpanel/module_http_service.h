#pragma once
// The class module's HTTP client: the shared CHttpService in its plain build
// (no time-outs unless a setting gives some, no operation-log records for a
// plain GET), with the module's two extra requests.

#include <chrono>
#include <string>

#include "common/http/http_service.h"

namespace deskpanel {

// The settings every client of the module is made with: HttpServiceSettings::Plain()
// unless SetModuleHttpSettings gave others (tests give short time-outs).
crest::http::HttpServiceSettings ModuleHttpSettings();
void SetModuleHttpSettings(const crest::http::HttpServiceSettings& settings);
void ResetModuleHttpSettings();

class ModuleHttpService : public crest::http::CHttpService {
  public:
    ModuleHttpService();
    explicit ModuleHttpService(crest::http::HttpServiceSettings settings);

    // GET with the header "Authorization:X-Token=<token>" before the usual
    // ones and "Content-Type: application/json;charset=utf-8". The body holds
    // the answer's bytes as received (any status). 0 done, 2 timed out, 1 any
    // other failure (an address that is not http or https included); a
    // failure is recorded as "dwError = N" in the host's operation log.
    int SendTokenGetRequest(const std::string& url, const std::string& token, std::string& body);

    // POST of a JSON text (UTF-8) with "Content-Type: application/json;charset=utf-8";
    // results as above, without the operation-log record.
    int SendJsonPost(const std::string& url, const std::string& json, std::string& body);
};

}  // namespace deskpanel
