/*
 * Runs a single-threaded HTTP server on libevent that answers from two sources: answers set by
 * tests, then the table of built-in handlers. Each libevent request is turned into a plain
 * Request, logged, matched and sent back through Reply, at once or from a timer when the response
 * has a delay. Paths under the control prefix branch off before logging and let a test set
 * answers, read the log, list the endpoints or reset the state. Listen must succeed before Run,
 * which blocks until SIGTERM or SIGINT.
 */
#include "peer_server.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <json/reader.h>
#include <json/writer.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "query_string.h"
#include "teacher_status.h"

namespace crest::peer {
namespace {

constexpr const char* kControlPrefix = "/__peer/";

const char* MethodName(evhttp_cmd_type cmd) {
    switch (cmd) {
        case EVHTTP_REQ_GET:
            return "GET";
        case EVHTTP_REQ_POST:
            return "POST";
        case EVHTTP_REQ_HEAD:
            return "HEAD";
        case EVHTTP_REQ_PUT:
            return "PUT";
        case EVHTTP_REQ_DELETE:
            return "DELETE";
        case EVHTTP_REQ_OPTIONS:
            return "OPTIONS";
        case EVHTTP_REQ_TRACE:
            return "TRACE";
        case EVHTTP_REQ_CONNECT:
            return "CONNECT";
        case EVHTTP_REQ_PATCH:
            return "PATCH";
    }
    return "UNKNOWN";
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be as plain char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The 0 keeps '+' as a plus sign, since it stands for a space only in queries. libevent allocates
// the result with malloc, so it is released with free. If decoding fails, the raw path is used.
std::string DecodePath(const std::string& raw) {
    char* decoded = evhttp_uridecode(raw.c_str(), 0, nullptr);
    if (!decoded) return raw;
    std::string out = decoded;
    std::free(decoded);
    return out;
}

Request ToRequest(evhttp_request* req) {
    Request r;
    r.method = MethodName(evhttp_request_get_command(req));
    std::string uri = evhttp_request_get_uri(req);
    // Absolute form ("http://host/path") from proxies-style clients.
    if (uri.rfind("http://", 0) == 0) {
        std::size_t slash = uri.find('/', 7);
        uri = slash == std::string::npos ? "/" : uri.substr(slash);
    }
    std::size_t hash = uri.find('#');
    if (hash != std::string::npos) uri.erase(hash);
    std::size_t q = uri.find('?');
    // Split first, decode second: an encoded "%3F" in the path then stays part of the path. The
    // query is also kept raw, for handlers that must split it before decoding. Without a '?', q is
    // npos and substr takes the whole text.
    r.path = DecodePath(uri.substr(0, q));
    if (q != std::string::npos) r.raw_query = uri.substr(q + 1);
    r.query = ParseQuery(r.raw_query);
    evkeyvalq* headers = evhttp_request_get_input_headers(req);
    for (evkeyval* h = headers->tqh_first; h; h = h->next.tqe_next) {
        // Names are stored in lower case, so handlers must look them up that way. A header sent
        // twice is joined in order of arrival: "a" and "b" give "a, b".
        std::string name = Lower(h->key);
        auto it = r.headers.find(name);
        if (it == r.headers.end()) {
            r.headers[name] = h->value;
        } else {
            it->second += std::string(", ") + h->value;
        }
    }
    evbuffer* in = evhttp_request_get_input_buffer(req);
    std::size_t len = evbuffer_get_length(in);
    r.body.resize(len);
    // Copies the body without draining libevent's buffer.
    if (len) evbuffer_copyout(in, r.body.data(), len);
    return r;
}

std::string Compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    return Json::writeString(w, v);
}

Response JsonAnswer(int status, const Json::Value& v) {
    Response r;
    r.status = status;
    r.body = Compact(v);
    return r;
}

Response ErrorAnswer(int status, const std::string& message) {
    Json::Value v(Json::objectValue);
    v["error"] = message;
    return JsonAnswer(status, v);
}

// What a postponed reply needs once Handle has returned. The response is a copy because the
// original is a local variable there. The timer callback owns and deletes the object.
struct Delayed {
    PeerServer* server;
    evhttp_request* req;
    Response response;
    void (*send)(PeerServer*, evhttp_request*, const Response&);
};

void OnSignal(evutil_socket_t, short, void* base) {
    event_base_loopbreak(static_cast<event_base*>(base));
}

}  // namespace

PeerServer::PeerServer(EndpointTable table, AnswerStore answers, RequestLog log)
    : table_(std::move(table)), answers_(std::move(answers)), log_(std::move(log)) {
    base_ = event_base_new();
    http_ = evhttp_new(base_);
    // libevent's default set lacks OPTIONS and PATCH, so the mask names them. Methods outside it,
    // such as TRACE, are refused by libevent and don't reach Handle.
    evhttp_set_allowed_methods(http_, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD |
                                          EVHTTP_REQ_PUT | EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS |
                                          EVHTTP_REQ_PATCH);
    evhttp_set_gencb(http_, &PeerServer::OnRequest, this);
}

PeerServer::~PeerServer() {
    // The HTTP server goes first because its events belong to the base.
    if (http_) evhttp_free(http_);
    if (base_) event_base_free(base_);
}

bool PeerServer::Listen(int port, std::string& error) {
    evhttp_bound_socket* bound =
        evhttp_bind_socket_with_handle(http_, "127.0.0.1", static_cast<ev_uint16_t>(port));
    if (!bound) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    // Port 0 lets the system choose, so the real port is read back from the socket. It comes in
    // network byte order, hence ntohs.
    getsockname(evhttp_bound_socket_get_fd(bound), reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return true;
}

// The signals are events of the same loop, so OnSignal runs as an ordinary callback and not in
// signal context. The events are freed only after the loop has ended.
void PeerServer::Run() {
    event* term = evsignal_new(base_, SIGTERM, OnSignal, base_);
    event* intr = evsignal_new(base_, SIGINT, OnSignal, base_);
    event_add(term, nullptr);
    event_add(intr, nullptr);
    event_base_dispatch(base_);
    event_free(term);
    event_free(intr);
}

void PeerServer::OnRequest(evhttp_request* req, void* self) {
    static_cast<PeerServer*>(self)->Handle(req);
}

void PeerServer::Handle(evhttp_request* req) {
    Request request = ToRequest(req);
    Response response;
    // Control requests are handled before logging and matching, so a test's own calls neither show
    // up in its request log nor use up a set answer.
    if (request.path.rfind(kControlPrefix, 0) == 0) {
        Reply(req, Control(request));
        return;
    }
    // Logged before an answer is looked up, so a request that ends in 404 is recorded too.
    log_.Add(request);
    // An answer set by a test wins over the built-in handler for the same request.
    if (auto set = answers_.Take(request)) {
        response = *set;
    } else if (const Handler* handler = table_.Find(request.method, request.path)) {
        response = (*handler)(request);
    } else {
        response = ErrorAnswer(404, "no answer for " + request.method + " " + request.path);
    }
    std::fprintf(
        stderr, "%s %s -> %d%s\n", request.method.c_str(), request.path.c_str(), response.status,
        response.delay_ms ? (" after " + std::to_string(response.delay_ms) + " ms").c_str() : "");
    if (response.delay_ms <= 0) {
        Reply(req, response);
        return;
    }
    // Not replying yet is enough to keep the request open, and the loop serves other clients
    // meanwhile.
    auto* later = new Delayed{
        this, req, response,
        [](PeerServer* s, evhttp_request* r, const Response& resp) { s->Reply(r, resp); }};
    // The microseconds must stay below one million, so the delay is split: 2500 ms gives 2 s and
    // 500000 us.
    timeval tv{response.delay_ms / 1000, (response.delay_ms % 1000) * 1000};
    event_base_once(
        base_, -1, EV_TIMEOUT,
        [](evutil_socket_t, short, void* arg) {
            // Takes back ownership from the void pointer, so the object is deleted once the reply
            // is sent.
            std::unique_ptr<Delayed> d(static_cast<Delayed*>(arg));
            d->send(d->server, d->req, d->response);
        },
        later, &tv);
}

Response PeerServer::Control(const Request& request) {
    const std::string what = request.path.substr(std::string(kControlPrefix).size());
    if (what == "answer" && request.method == "POST") {
        Json::Value json;
        Json::CharReaderBuilder rb;
        std::string parse_error;
        std::istringstream in(request.body);
        if (!Json::parseFromStream(rb, in, &json, &parse_error)) {
            return ErrorAnswer(400, "answer is not JSON: " + parse_error);
        }
        // A single object is treated as a list of one, so both forms take the same path below.
        Json::Value list = json.isArray() ? json : Json::Value(Json::arrayValue);
        if (!json.isArray()) list.append(json);
        std::vector<AnswerStore::Answer> parsed;
        for (const auto& item : list) {
            std::string error;
            auto answer = AnswerStore::FromJson(item, ".", error);
            if (!answer) return ErrorAnswer(400, error);
            parsed.push_back(std::move(*answer));
        }
        // Added only after every item has parsed, so one bad item in a list leaves the stored
        // answers unchanged.
        for (auto& a : parsed) answers_.Add(std::move(a));
        Json::Value ok(Json::objectValue);
        ok["ok"] = true;
        ok["answers"] = static_cast<Json::UInt64>(answers_.size());
        return JsonAnswer(200, ok);
    }
    if (what == "requests" && request.method == "GET") return JsonAnswer(200, log_.ToJson());
    if (what == "reset" && request.method == "POST") {
        // Empties the set answers, the log and the saved lesson records; the endpoint table stays
        // as it is.
        answers_.Clear();
        log_.Clear();
        ClearTeacherStatuses();
        Json::Value ok(Json::objectValue);
        ok["ok"] = true;
        return JsonAnswer(200, ok);
    }
    if (what == "endpoints" && request.method == "GET") {
        Json::Value list(Json::arrayValue);
        for (const auto& line : table_.Describe()) list.append(line);
        return JsonAnswer(200, list);
    }
    return ErrorAnswer(404, "unknown control request " + request.method + " " + request.path);
}

void PeerServer::Reply(evhttp_request* req, const Response& response) {
    evkeyvalq* out = evhttp_request_get_output_headers(req);
    if (!response.content_type.empty()) {
        evhttp_add_header(out, "Content-Type", response.content_type.c_str());
    }
    for (const auto& [name, value] : response.headers) {
        // Adding alone would append a second header of the same name. Removing first lets a
        // response's own "Content-Type" replace the one set above.
        evhttp_remove_header(out, name.c_str());
        evhttp_add_header(out, name.c_str(), value.c_str());
    }
    evbuffer* body = evbuffer_new();
    // The explicit size keeps zero bytes in the body, as in the GIF of the picture page.
    evbuffer_add(body, response.body.data(), response.body.size());
    // Sending moves the contents out of the buffer, so it can be freed right after.
    evhttp_send_reply(req, response.status, Reason(response.status), body);
    evbuffer_free(body);
}

}  // namespace crest::peer
