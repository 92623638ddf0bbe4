#pragma once
// One libcurl FTP session against an account: the URL of a remote path, the
// common options, the transfer driven with a stall check timed from the last
// byte moved, the server's final replies to chosen commands, and failures
// mapped to FtpResult with the account masked in their text.

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/ftp_client.h"

namespace crest::net {

// A remote path in the server's encoding with '/' separators; `absolute` tells
// whether it began with a separator. Empty pieces are dropped.
struct WirePath {
    bool ok = true;
    bool absolute = false;
    std::vector<std::string> pieces;
};

WirePath ToWire(const std::string& path, const std::string& encoding);

// The path as a command argument ("MKD a/b", "DELE /x").
std::string CommandPath(const WirePath& wire);

FtpResult Fail(FtpStatus status, std::string message);

class FtpSession {
  public:
    FtpSession(const FtpAccount& account, const FtpSettings& settings);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    CURL* handle() const { return handle_.get(); }

    // ftp://host:port/ followed by the path, percent-encoded; a folder URL
    // ends with '/'.
    std::string Url(const WirePath& wire, bool folder) const;

    // Sets the URL, the account and the options every request shares.
    void Prepare(const std::string& url);
    // Progress for the caller; `total` overrides libcurl's total when set.
    void SetProgress(const FtpProgress* progress, bool upload);
    void SetProgressTotal(std::optional<std::uint64_t> total) { progress_total_ = total; }

    // Keeps the final reply to each command that begins with `verb` ("SIZE",
    // "RETR"); read it with ReplyTo after (or during) Perform.
    void KeepReplyTo(const std::string& verb) { replies_[verb]; }
    std::string ReplyTo(const std::string& verb) const;

    // Performs, with the connect retries of the settings; `before_attempt`
    // runs before each attempt.
    FtpResult Perform(const std::function<void()>& before_attempt = {});

    // `text` with the account's user name and password masked.
    std::string Masked(std::string text) const;

  private:
    using Clock = std::chrono::steady_clock;
    struct CurlDeleter {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };

    // One attempt; `stalled` is set when it was ended for lack of progress.
    CURLcode Attempt(bool* stalled);
    bool ConnectFailed(CURLcode code) const;
    FtpResult Map(CURLcode code) const;
    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user);
    static int OnProgress(void* user, curl_off_t down_total, curl_off_t down_now,
                          curl_off_t up_total, curl_off_t up_now);

    const FtpAccount& account_;
    const FtpSettings& settings_;
    std::unique_ptr<CURL, CurlDeleter> handle_;
    char error_[CURL_ERROR_SIZE] = {0};
    std::string last_reply_;
    // Final replies kept by verb, and the verb of the command last sent when
    // it is one of them (empty otherwise).
    std::map<std::string, std::string> replies_;
    std::string awaiting_;
    Clock::time_point last_activity_;
    bool moved_ = false;  // a byte went either way in this attempt
    const FtpProgress* progress_ = nullptr;
    std::optional<std::uint64_t> progress_total_;
    bool upload_ = false;
    bool aborted_ = false;
};

}  // namespace crest::net
