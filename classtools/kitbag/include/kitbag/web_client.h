#pragma once
// Kitbag's web client: the suite's CHttpService in the build that the
// subject tools carry (the browser agent text, no time-outs, no log records).
// Every web call makes its own client on the calling thread.

#include <memory>

#include "common/http/http_service.h"

namespace kitbag {

std::unique_ptr<crest::http::CHttpService> MakeWebClient();

}  // namespace kitbag
