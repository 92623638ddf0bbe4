/*
 * Runs FTP requests through one libcurl easy handle and turns the outcome into an FtpResult.
 * ToWire splits a path into converted pieces, Url or CommandPath joins them again, and Prepare
 * loads the URL and shared options into the handle. Perform then loops over Attempt, which drives
 * the transfer and ends it when no byte moves for too long. During an attempt OnDebug records
 * activity times and server replies in the members that Attempt, ReplyTo and Map read. Prepare has
 * to come before Perform, as it installs that callback.
 */
#include "ftp_session.h"

#include <algorithm>

#include "ftp_names.h"
#include "ftp_replies.h"

namespace crest::net {
namespace {

// Longest wait between two looks at a transfer's progress.
constexpr std::chrono::milliseconds kProgressLook{50};

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// libcurl fails the transfer when a header callback reports fewer bytes than it was given, so the
// full count is returned.
size_t DiscardHeader(char*, size_t size, size_t count, void*) { return size * count; }

// The debug callback's data is not null-terminated, hence the explicit size.
std::string Trimmed(const char* data, size_t size) {
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

WirePath ToWire(const std::string& path, const std::string& encoding) {
    WirePath wire;
    wire.absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    std::size_t start = 0;
    // `start` may equal the size, which covers an empty path or a trailing separator; the step to
    // end + 1 then ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (auto piece =
                    NameToWire(std::string_view(path).substr(start, end - start), encoding)) {
                wire.pieces.push_back(std::move(*piece));
            } else {
                // The loop goes on without the failed piece, so `pieces` no longer spells the
                // given path and is meaningful only while `ok` is true.
                wire.ok = false;
            }
        }
        start = end + 1;
    }
    return wire;
}

// Joins the raw wire bytes with no percent-encoding, unlike Url. The root gives "/" and an empty
// relative path gives "".
std::string CommandPath(const WirePath& wire) {
    std::string out = wire.absolute ? "/" : "";
    for (std::size_t i = 0; i < wire.pieces.size(); ++i) {
        if (i > 0) out += '/';
        out += wire.pieces[i];
    }
    return out;
}

FtpResult Fail(FtpStatus status, std::string message) { return {status, std::move(message)}; }

// The account and settings are held by reference, so both must outlive the session.
FtpSession::FtpSession(const FtpAccount& account, const FtpSettings& settings)
    : account_(account), settings_(settings), handle_(curl_easy_init()) {}

FtpSession::~FtpSession() = default;

std::string FtpSession::Url(const WirePath& wire, bool folder) const {
    std::string url = "ftp://";
    const bool v6 = account_.host.find(':') != std::string::npos;
    url += v6 ? "[" + account_.host + "]" : account_.host;
    url += ":" + std::to_string(account_.port > 0 ? account_.port : 21) + "/";
    // The slash after the port only separates host and path, and the path is relative to the login
    // directory. An encoded slash makes it absolute: "/pub/a b" ends as "/%2Fpub/a%20b".
    if (wire.absolute) url += "%2F";
    for (std::size_t i = 0; i < wire.pieces.size(); ++i) {
        if (i > 0) url += '/';
        // Each piece is escaped on its own so the separators between pieces stay literal. ToWire
        // drops empty pieces, which matters because libcurl takes a length of 0 to mean "measure
        // the string".
        char* escaped = curl_easy_escape(handle(), wire.pieces[i].data(),
                                         static_cast<int>(wire.pieces[i].size()));
        url += escaped != nullptr ? escaped : "";
        curl_free(escaped);
    }
    // The trailing slash tells libcurl that the URL names a directory, not a file.
    if (folder && !wire.pieces.empty()) url += '/';
    return url;
}

void FtpSession::Prepare(const std::string& url) {
    CURL* h = handle();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, account_.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, account_.password.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes here while the transfer runs, so the buffer is a member and not a local.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connect_timeout.count()));
    // The stall check of Attempt times transfers and replies from the last
    // byte; libcurl's own reply time-out (whole seconds, from the command)
    // only bounds what runs outside it, such as the goodbye at the end.
    const long stall =
        std::max<long>(1, static_cast<long>((settings_.stall_timeout.count() + 999) / 1000));
    // Whole seconds are rounded up and kept at 1 or more: 1500 ms gives 2, and 0 ms gives 1.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
    // Commands carry the full path and no directory change is sent first.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // Active mode: the server connects back, and "-" lets libcurl choose the local address.
    if (!settings_.passive) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    // Keeps the server's replies (never our commands, which hold the
    // password) for failure messages, and sees every byte that moves.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &FtpSession::OnDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    // libcurl calls the debug function only in verbose mode. Without it no byte would count as
    // activity and no reply would be kept.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    // libcurl reports FTP facts (size, ranges) as header lines: not wanted.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &DiscardHeader);
}

void FtpSession::SetProgress(const FtpProgress* progress, bool upload) {
    if (progress == nullptr || !*progress) return;
    // Only the pointer is kept, so the caller's function must stay alive until Perform returns.
    progress_ = progress;
    upload_ = upload;
    curl_easy_setopt(handle(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle(), CURLOPT_XFERINFOFUNCTION, &FtpSession::OnProgress);
    curl_easy_setopt(handle(), CURLOPT_XFERINFODATA, this);
}

// Empty both for a verb not registered with KeepReplyTo and for one that has had no reply in the
// latest attempt.
std::string FtpSession::ReplyTo(const std::string& verb) const {
    const auto it = replies_.find(verb);
    return it != replies_.end() ? it->second : std::string();
}

std::string FtpSession::Masked(std::string text) const {
    return MaskSecretsIn(std::move(text), {account_.password, account_.user});
}

FtpResult FtpSession::Perform(const std::function<void()>& before_attempt) {
    // A negative retry count is treated as 0; 2 retries allow up to 3 attempts.
    const int attempts = 1 + std::max(0, settings_.connect_retries);
    FtpResult result;
    for (int i = 0; i < attempts; ++i) {
        if (before_attempt) before_attempt();
        error_[0] = '\0';
        last_reply_.clear();
        // Clears the texts but leaves the keys, because the keys are what mark a verb as one to
        // keep.
        for (auto& [verb, reply] : replies_) reply.clear();
        awaiting_.clear();
        bool stalled = false;
        const CURLcode code = Attempt(&stalled);
        // Has to be tested before the code, which Attempt leaves at CURLE_OK when it stops a
        // stalled transfer. A stall is reported at once and not retried.
        if (stalled) {
            std::string message =
                "no progress for " + std::to_string(settings_.stall_timeout.count()) + " ms";
            if (!last_reply_.empty()) message += " (server: " + last_reply_ + ")";
            return Fail(FtpStatus::kTimeout, Masked(std::move(message)));
        }
        result = Map(code);
        if (!ConnectFailed(code)) break;
    }
    return result;
}

CURLcode FtpSession::Attempt(bool* stalled) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    CURL* h = handle();
    if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) return CURLE_FAILED_INIT;
    // With a stall time of 0 the test idle >= stall would hold at the first look after connecting,
    // so at least 1 ms is used.
    const auto stall = std::max(settings_.stall_timeout, std::chrono::milliseconds(1));
    last_activity_ = Clock::now();
    moved_ = false;
    bool connected = false;
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // Starts as a failure so that a run which ends without a DONE message for this handle
            // is not taken for success.
            code = CURLE_FAILED_INIT;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
                    code = message->data.result;
                }
            }
            break;
        }
        const auto now = Clock::now();
        // Until the connection stands, the connect time-out applies.
        if (!connected) {
            curl_off_t connect_time = 0;
            curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connect_time);
            // A byte seen in either direction also proves the connection, even while the connect
            // time still reads 0.
            if (connect_time > 0 || moved_) {
                connected = true;
                // Restarts the idle clock so connecting is not counted as a stall. After an 8 s
                // connect with a 5 s limit, the test below would otherwise fire immediately.
                if (!moved_) last_activity_ = now;
            }
        }
        auto wait = kProgressLook;
        if (connected) {
            const auto idle =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last_activity_);
            if (idle >= stall) {
                *stalled = true;
                break;
            }
            // Shortens the last wait to meet the limit on time: with a limit of 5000 ms and 4980
            // ms idle, it waits 20 ms instead of 50.
            wait = std::min(wait, stall - idle);
        }
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::max<long>(1, wait.count())),
                        nullptr);
    }
    // A transfer still running is cut off here; libcurl then drops its
    // connection without waiting for the server.
    curl_multi_remove_handle(multi.get(), h);
    return code;
}

// Decides whether Perform tries again. A time-out counts only when the connect time is still 0, so
// a request that had reached the server is not repeated. A failed host lookup is not retried
// either.
bool FtpSession::ConnectFailed(CURLcode code) const {
    if (code == CURLE_COULDNT_CONNECT) return true;
    if (code != CURLE_OPERATION_TIMEDOUT) return false;
    curl_off_t connect_time = 0;
    curl_easy_getinfo(handle(), CURLINFO_CONNECT_TIME_T, &connect_time);
    return connect_time <= 0;
}

int FtpSession::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* self = static_cast<FtpSession*>(user);
    switch (type) {
        case CURLINFO_HEADER_IN: {
            self->last_activity_ = Clock::now();
            self->moved_ = true;
            std::string line = Trimmed(data, size);
            if (line.empty()) break;
            // ReplyCode gives 0 for the continued lines of a multi-line reply, so the wait lasts
            // until a line with a full code. For RETR that is the 150 line, and the later 226 goes
            // only to `last_reply_`.
            if (!self->awaiting_.empty() && ReplyCode(line) != 0) {
                self->replies_[self->awaiting_] = line;
                self->awaiting_.clear();
            }
            self->last_reply_ = std::move(line);
            break;
        }
        case CURLINFO_HEADER_OUT: {
            self->last_activity_ = Clock::now();
            self->moved_ = true;
            // Only the verb is looked at: the PASS command holds the password.
            const std::string_view command(data, size);
            const std::string verb(command.substr(0, command.find_first_of(" \r\n")));
            // A verb that is not kept clears the wait, so its reply cannot be stored under an
            // earlier command.
            self->awaiting_ = self->replies_.count(verb) != 0 ? verb : std::string();
            break;
        }
        case CURLINFO_DATA_IN:
        case CURLINFO_DATA_OUT:
            self->last_activity_ = Clock::now();
            self->moved_ = true;
            break;
        // libcurl's own messages and TLS data do not count as activity.
        default:
            break;
    }
    return 0;
}

int FtpSession::OnProgress(void* user, curl_off_t down_total, curl_off_t down_now,
                           curl_off_t up_total, curl_off_t up_now) {
    auto* self = static_cast<FtpSession*>(user);
    const auto done = static_cast<std::uint64_t>(self->upload_ ? up_now : down_now);
    std::uint64_t total = static_cast<std::uint64_t>(self->upload_ ? up_total : down_total);
    // A total set by the caller wins, since libcurl reports 0 when it does not know the size.
    if (self->progress_total_) total = *self->progress_total_;
    if (!(*self->progress_)(done, total)) {
        // The non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK; this flag lets Map
        // report that as the caller's abort.
        self->aborted_ = true;
        return 1;
    }
    return 0;
}

FtpResult FtpSession::Map(CURLcode code) const {
    if (code == CURLE_OK) return {FtpStatus::kOk, {}};
    // libcurl does not fill the buffer for every error, and Perform empties it before each
    // attempt, so the generic text stands in.
    std::string message = error_[0] != '\0' ? error_ : curl_easy_strerror(code);
    if (!last_reply_.empty()) message += " (server: " + last_reply_ + ")";
    // Masked after the reply is appended, because a server may repeat the user name in its answer.
    message = Masked(std::move(message));
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Fail(FtpStatus::kConnectFailed, message);
        case CURLE_LOGIN_DENIED:
            return Fail(FtpStatus::kLoginFailed, message);
        case CURLE_OPERATION_TIMEDOUT:
            return Fail(FtpStatus::kTimeout, message);
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return Fail(FtpStatus::kNotFound, message);
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
            return Fail(FtpStatus::kRefused, message);
        // Read and write errors concern the local end of the transfer, not the server.
        case CURLE_READ_ERROR:
        case CURLE_WRITE_ERROR:
            return Fail(FtpStatus::kLocalFileError, message);
        case CURLE_ABORTED_BY_CALLBACK:
            return Fail(aborted_ ? FtpStatus::kAborted : FtpStatus::kTransferFailed, message);
        default:
            return Fail(FtpStatus::kTransferFailed, message);
    }
}

}  // namespace crest::net
