// Web transfers of the drawing control: uploads of board pictures and
// drawing documents, whose bodies are kept by name (the request log has them
// too), and downloads of what was kept, with answers that misbehave.
//
//   POST /transfer/upload?name=N   keeps the body as file N; "OK"
//   GET  /transfer/file?name=N     file N; 404 when there is none
//   GET  /transfer/short?name=N    file N announced 1024 bytes longer than
//                                  it is; the connection ends after it
//   *    /transfer/stall?name=N&ms=T  file N (or nothing) after T ms
//
// Any other query pairs (a download's "time") are ignored.
#include <charconv>
#include <map>
#include <string>

#include "endpoint_table.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

// The files kept, by name (the peer runs one thread).
std::map<std::string, std::string>& Files() {
    static std::map<std::string, std::string> files;
    return files;
}

Response Octets(const std::string& body) {
    Response r;
    r.body = body;
    r.content_type = "application/octet-stream";
    return r;
}

Response NotFound(const std::string& name) {
    Response r;
    r.status = 404;
    r.content_type = "text/plain";
    r.body = "no file " + name;
    return r;
}

const std::string* Find(const Request& req) {
    const auto it = Files().find(req.Param("name"));
    return it == Files().end() ? nullptr : &it->second;
}

}  // namespace

PEER_ENDPOINT_GROUP(transfers) {
    table.add("POST", "/transfer/upload", [](const Request& req) {
        Files()[req.Param("name", "upload")] = req.body;
        Response r;
        r.content_type = "text/plain";
        r.body = "OK";
        return r;
    });
    table.add("GET", "/transfer/file", [](const Request& req) {
        const std::string* file = Find(req);
        return file ? Octets(*file) : NotFound(req.Param("name"));
    });
    table.add("GET", "/transfer/short", [](const Request& req) {
        const std::string* file = Find(req);
        if (file == nullptr) return NotFound(req.Param("name"));
        Response r = Octets(*file);
        r.headers["Content-Length"] = std::to_string(file->size() + 1024);
        r.headers["Connection"] = "close";
        return r;
    });
    table.add("*", "/transfer/stall", [](const Request& req) {
        const std::string* file = Find(req);
        Response r = Octets(file ? *file : std::string());
        const std::string ms = req.Param("ms", "0");
        std::from_chars(ms.data(), ms.data() + ms.size(), r.delay_ms);
        return r;
    });
}
