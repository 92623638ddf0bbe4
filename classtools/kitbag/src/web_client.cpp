/*
 * Creates an HTTP service with the library's plain settings; the caller owns it.
 */
#include "kitbag/web_client.h"

namespace kitbag {

std::unique_ptr<crest::http::CHttpService> MakeWebClient() {
    return std::make_unique<crest::http::CHttpService>(crest::http::HttpServiceSettings::Plain());
}

}  // namespace kitbag
