#include "platform_get.h"

#include "common/http/http_service.h"
#include "common/log/mask.h"
#include "guarded_call.h"
#include "platform/text/codepage.h"
#include "web_log.h"
#include "webservices/web_client_context.h"

namespace lectern {

namespace {

int Get(const std::string& url, const PlatformGetLog& log, std::string& body, AnswerUse use) {
    const std::string& shown = log.logged_url.empty() ? url : log.logged_url;
    if (!log.address.empty()) WebLogInfo(log.address + shown);
    crest::http::HttpServiceSettings settings = GetWebHttpSettings();
    // A URL that hides more than the masking finds also stands in the
    // operation log's record in place of the real one.
    const bool own_record = !log.logged_url.empty() && settings.log_failures;
    if (own_record) settings.log_failures = false;
    auto operation_log = settings.operation_log;
    crest::http::CHttpService service(std::move(settings));
    std::string ansi;
    const int code = service.GetResponse(url, ansi);
    if (code != crest::http::kHttpOk) {
        if (own_record && operation_log) {
            operation_log->Writef("dwError = %d (%s)", code,
                                  crest::log::MaskSecrets(shown).c_str());
        }
        body.clear();
        return code;
    }
    // Every caller parses the answer: an error page is no data, however
    // well-formed its body is.
    if (use == AnswerUse::kParsed && (service.last_status() < 200 || service.last_status() > 299)) {
        WebLogError("HTTP status " + std::to_string(service.last_status()) + " from " +
                    crest::log::MaskSecrets(shown));
        body.clear();
        return crest::http::kHttpFailed;
    }
    body = crest::text::AnsiToUtf8(ansi);
    if (!log.answer.empty()) WebLogInfo(log.answer + body);
    return code;
}

}  // namespace

int PlatformGet(const std::string& url, const PlatformGetLog& log, std::string& body,
                AnswerUse use) {
    return Guarded("PlatformGet", static_cast<int>(crest::http::kHttpFailed),
                   [&] { return Get(url, log, body, use); });
}

PlatformGetLog LabelledLog(const std::string& label) {
    return {label + " address : ", label + " return : ", {}};
}

}  // namespace lectern
