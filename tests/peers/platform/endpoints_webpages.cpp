// Web pages for the board's page capture: bands of known colours and
// heights, the same under a path holding "res", a page whose picture never
// arrives (so its load never ends), and a page whose script makes it huge.
//
//   GET /pages/bands?bands=ff0000:300,00ff00:300&width=600
//   GET /pages/resources/bands?...   the same page
//   GET /pages/slow?ms=20000         one red band and a picture sent after ms
//   GET /pages/huge?height=1000000   a script sets the body's height
//   GET /pages/picture?ms=T          a 1 x 1 GIF after T ms
#include <charconv>
#include <sstream>
#include <string>

#include "endpoint_table.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

int Number(const Request& req, const std::string& name, int fallback) {
    const std::string text = req.Param(name);
    int value = fallback;
    if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Response Html(const std::string& body) {
    Response r;
    r.content_type = "text/html; charset=utf-8";
    r.body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0}"
        "div{display:block}</style></head><body>" +
        body + "</body></html>";
    return r;
}

// "rrggbb:height,..." as stacked blocks of that colour and height.
Response Bands(const Request& req) {
    const int width = Number(req, "width", 600);
    std::ostringstream out;
    std::istringstream list(req.Param("bands", "ff0000:300"));
    std::string band;
    while (std::getline(list, band, ',')) {
        const std::size_t colon = band.find(':');
        if (colon == std::string::npos) continue;
        out << "<div style=\"width:" << width << "px;height:" << band.substr(colon + 1)
            << "px;background:#" << band.substr(0, colon) << "\"></div>";
    }
    return Html(out.str());
}

}  // namespace

PEER_ENDPOINT_GROUP(webpages) {
    table.add("GET", "/pages/bands", Bands);
    table.add("GET", "/pages/resources/bands", Bands);
    table.add("GET", "/pages/slow", [](const Request& req) {
        return Html(
            "<div style=\"width:600px;height:200px;background:#ff0000\"></div>"
            "<img src=\"/pages/picture?ms=" +
            std::to_string(Number(req, "ms", 20000)) + "\">");
    });
    table.add("GET", "/pages/huge", [](const Request& req) {
        return Html(
            "<div style=\"width:600px;height:100px;background:#00ff00\"></div><script>"
            "document.body.style.height='" +
            std::to_string(Number(req, "height", 1000000)) + "px';</script>");
    });
    table.add("GET", "/pages/picture", [](const Request& req) {
        Response r;
        r.content_type = "image/gif";
        r.body = std::string(
            "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04"
            "\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
            "D\x01\x00;",
            43);
        r.delay_ms = Number(req, "ms", 0);
        return r;
    });
}
