// The resource sub-system ("300", base "/Res/"): its base information with
// the resource HTTP root that the teaching-plan download addresses stand on,
// "/res/" on this peer. Plan files under the root are answers a test sets.
#include "endpoint_table.h"

namespace {

crest::peer::Response BaseInfo(const crest::peer::Request& req) {
    auto it = req.headers.find("host");
    const std::string host = it == req.headers.end() ? "127.0.0.1" : it->second;
    crest::peer::Response r;
    r.body = R"({"code":0,"Data":{"ResHttpServerRootUrl":"http://)" + host + R"(/res/"}})";
    return r;
}

}  // namespace

PEER_ENDPOINT_GROUP(resources) { table.add("GET", "/Res/Global/GetBaseInfo", BaseInfo); }
