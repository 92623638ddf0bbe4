/*
 * Picks the libcurl request function that fits a RestRequest; LoggedRest wraps SendRest with an
 * address line before the transfer and one outcome line after it, and the answer text is logged
 * either way.
 */
#include "rest_call.h"

#include "web_log.h"
#include "webservices/curl_request.h"

namespace lectern {

bool SendRest(const RestRequest& request, std::string& answer) {
    switch (request.method) {
        case RestMethod::kGet:
            return HttpGet(request.url, answer);
        case RestMethod::kGetWithHeader:
            return HttpGetWithHeader(request.url, "", answer);
        case RestMethod::kPost:
            return HttpPost(request.url, request.body, answer);
    }
    // Reached only by a method value outside the enumerators; answer then stays as it was.
    return false;
}

bool LoggedRest(const std::string& label, const RestRequest& request, std::string& answer) {
    WebLogInfo(label + " address：" + request.url + request.address_suffix);
    if (!SendRest(request, answer)) {
        WebLogError(label + " failed return:" + answer);
        return false;
    }
    WebLogInfo(label + " success return:" + answer);
    return true;
}

}  // namespace lectern
