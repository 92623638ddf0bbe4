/*
 * Makes one HTTP request through libcurl's easy interface and answers with a response object, in
 * which a failure becomes an error kind and a message. HttpPerform sets libcurl up once, then
 * Perform creates a handle for this call alone. While curl_easy_perform blocks, libcurl calls
 * OnProgress and OnBody; they end a transfer through their return value and leave the reason in a
 * StallWatch and a BodyTarget on Perform's stack. ErrorKind and the message chain read those flags
 * afterwards, because libcurl's code alone cannot tell a cancel from a stall.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace crest::net {
namespace {

using Clock = std::chrono::steady_clock;

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Watches a transfer for stalls: libcurl only knows a total time-out, while
// the send and receive time-outs limit the wait without progress.
struct StallWatch {
    CURL* handle = nullptr;
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
    bool connected = false;
    bool timed_out = false;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
    // -1 is a count libcurl never reports, so the first look after connecting counts as progress
    // even at 0 bytes.
    curl_off_t last_up = -1;
    curl_off_t last_down = -1;
    Clock::time_point last_progress = Clock::now();
};

// libcurl calls this often while data moves and about once a second when nothing does, so a cancel
// or a stall is noticed at the next call, not at once. Returning 1 makes curl_easy_perform end
// with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t down_total, curl_off_t down_now, curl_off_t up_total,
               curl_off_t up_now) {
    auto* watch = static_cast<StallWatch*>(user);
    if (watch->cancel != nullptr && watch->cancel->load()) {
        watch->cancelled = true;
        return 1;  // aborts the transfer
    }
    const auto now = Clock::now();
    if (!watch->connected) {
        curl_off_t connect_time = 0;
        curl_easy_getinfo(watch->handle, CURLINFO_CONNECT_TIME_T, &connect_time);
        if (connect_time <= 0) return 0;  // still connecting: the connect time-out applies
        watch->connected = true;
        watch->last_progress = now;
    }
    if (down_now != watch->last_down || up_now != watch->last_up) {
        watch->last_down = down_now;
        watch->last_up = up_now;
        watch->last_progress = now;
        return 0;
    }
    // The upload decides which limit applies: with 60 of 100 bytes sent it is the send limit; at
    // 100 of 100, or without a body, the wait is for the answer and the receive limit holds.
    const bool sending = up_total > 0 && up_now < up_total;
    const auto limit = sending ? watch->send : watch->receive;
    if (limit.count() > 0 && now - watch->last_progress > limit) {
        watch->timed_out = true;
        return 1;  // aborts the transfer
    }
    (void)down_total;
    return 0;
}

// Where the body goes, and what it has taken so far.
struct BodyTarget {
    std::string* body = nullptr;
    const HttpBodySink* sink = nullptr;
    std::size_t max_bytes = 0;
    std::size_t taken = 0;
    bool too_large = false;
    bool stopped = false;  // the sink said stop, or memory ran out
};

// Called by libcurl, a C library: nothing may be thrown through it.
size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
    auto* target = static_cast<BodyTarget*>(user);
    const std::size_t n = size * count;
    // taken never exceeds max_bytes, so this subtraction cannot wrap, whereas taken + n could.
    // With a cap of 100 and 90 taken, a piece of 10 fits and one of 11 ends the transfer with none
    // of it passed on.
    if (n > target->max_bytes - target->taken) {
        target->too_large = true;
        return 0;  // aborts the transfer
    }
    try {
        // With a sink set, the pieces go to it alone and the body string stays empty; pieces it
        // took before a later failure are not taken back.
        if (*target->sink) {
            if (!(*target->sink)(std::string_view(data, n))) {
                target->stopped = true;
                return 0;
            }
        } else {
            target->body->append(data, n);
        }
    } catch (...) {
        target->stopped = true;
        return 0;
    }
    target->taken += n;
    return n;
}

// The flags decide where one libcurl code has several causes: an abort by callback is a time-out
// only if the stall check asked for it, and a write error means too large only if the cap was hit.
HttpError ErrorKind(CURLcode code, const StallWatch& watch, const BodyTarget& target) {
    if (watch.cancelled) return HttpError::kCancelled;
    switch (code) {
        case CURLE_OK:
            return HttpError::kNone;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::kRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return watch.timed_out ? HttpError::kTimeout : HttpError::kOther;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::kTooLarge;
        case CURLE_WRITE_ERROR:
            return target.too_large ? HttpError::kTooLarge : HttpError::kOther;
        default:
            return HttpError::kOther;
    }
}

long Millis(std::chrono::milliseconds ms) { return static_cast<long>(ms.count()); }

}  // namespace

// Must run before the first handle is created. Threads that arrive together wait in call_once
// until the one setup is done, since curl_global_init is not thread-safe in every libcurl build.
void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string UrlScheme(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

namespace {

// libcurl keeps pointers to the error buffer, the header list, the request's body and both
// callback structs, so these must stay in place until curl_easy_perform returns.
HttpResponse Perform(const HttpRequest& request) {
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.message = "cannot create a libcurl handle";
        return response;
    }
    CURL* h = handle.get();
    char error_text[CURL_ERROR_SIZE] = {0};
    StallWatch watch;
    watch.handle = h;
    watch.send = request.timeouts.send;
    watch.receive = request.timeouts.receive;
    watch.cancel = request.cancel;

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& line : request.headers) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    const bool with_body = request.send_body || !request.body.empty();
    if (with_body) {
        // No "Expect: 100-continue" round trip before larger bodies.
        headers.reset(curl_slist_append(headers.release(), "Expect:"));
    }

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    // Keeps libcurl from using signals for its time-outs, which do not mix with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (with_body) {
        // With the size given, the body may hold zero bytes; libcurl would otherwise measure it
        // with strlen.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (!request.user_agent.empty()) {
        curl_easy_setopt(h, CURLOPT_USERAGENT, request.user_agent.c_str());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.timeouts.connect));
    // libcurl reads 0 as "no limit": every transfer has one.
    std::chrono::milliseconds total = request.timeouts.total.value_or(kDefaultHttpTotalTimeout);
    if (total.count() <= 0) total = kDefaultHttpTotalTimeout;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Millis(total));
    // An answer that announces more than the cap is refused before its body.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
    // Progress calls are off by default: without this line OnProgress never runs, and neither the
    // cancel flag nor the stall limits work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    BodyTarget target;
    target.body = &response.body;
    target.sink = &request.body_sink;
    // The same cap again, for answers that announce no length and so pass the check above.
    target.max_bytes = request.max_body_bytes;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &target);

    const CURLcode code = curl_easy_perform(h);
    response.curl_code = static_cast<int>(code);
    response.error = ErrorKind(code, watch, target);
    // CURLE_OK means that an answer arrived whole, not that it was a good one: a 404 also returns
    // here, with its status set and its body kept.
    if (code == CURLE_OK) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }
    std::string().swap(response.body);  // a failed answer keeps no memory
    if (watch.cancelled) {
        response.message = "cancelled";
    } else if (watch.timed_out) {
        response.message = "no progress within the time-out";
    } else if (response.error == HttpError::kTooLarge) {
        response.message =
            "the answer is longer than " + std::to_string(request.max_body_bytes) + " bytes";
    } else if (target.stopped) {
        response.message = "the answer could not be taken";
    } else if (code == CURLE_OPERATION_TIMEDOUT && watch.connected) {
        response.message = "the answer did not end within " + std::to_string(total.count()) + " ms";
    } else {
        response.message = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    }
    return response;
}

}  // namespace

HttpResponse HttpPerform(const HttpRequest& request) {
    try {
        EnsureCurlReady();
        return Perform(request);
    } catch (...) {
        // Out of memory (or any other throw) is a failed request, never an exception.
        HttpResponse response;
        response.message = "the request could not be made (no memory)";
        return response;
    }
}

}  // namespace crest::net
