#pragma once
// The process-wide inputs of the platform client: whether the program runs in
// group teaching, this PC's MAC address (both set at start-up) and the
// settings of the HTTP service the base services and the web API go through.

#include <string>

#include "common/http/http_service.h"

namespace lectern {

struct WebClientContext {
    bool group_teach = false;  // group teaching: product "D32", else "D00"
    std::string local_mac;     // this PC's MAC address, as the platform knows it
};

WebClientContext GetWebClientContext();
void SetWebClientContext(WebClientContext context);

// "D32" in group teaching, else "D00".
std::string RunningProductCode();

// The settings of every CHttpService the calls build (tests shorten the time-outs).
crest::http::HttpServiceSettings GetWebHttpSettings();
void SetWebHttpSettings(crest::http::HttpServiceSettings settings);

}  // namespace lectern
