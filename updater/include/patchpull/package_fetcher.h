#pragma once
// Fetches a package and its signature from the FTP server the last
// PS_FtpInfo order named. One call is one attempt; the retries are the
// caller's.

#include <chrono>
#include <functional>
#include <string>

namespace patchpull {

struct FtpCredentials {
    std::string url_prefix;  // scheme "//" host ":" port "/" folder "/"
    std::string user;
    std::string password;
};

struct FetchSettings {
    std::chrono::milliseconds connect_timeout{3000};
    int connect_retries = 2;
    std::chrono::milliseconds stall_timeout{30000};
};

enum class FetchStatus {
    kOk,
    kNotFound,  // the server has no such file
    kFailed,    // anything else: a bad URL, connection, login or transfer failure
};

class PackageFetcher {
  public:
    using LogFn = std::function<void(const std::string& line)>;

    PackageFetcher(FetchSettings settings, LogFn log);

    // Makes `local_path` hold the file at `remote_url`: when a file of the
    // server's size already lies there (a regular file of ours with one
    // name, not a link) it is kept, else it is downloaded
    // (a broken transfer leaves no partial file). Logs each step.
    FetchStatus FetchFile(const std::string& remote_url, const FtpCredentials& account,
                          const std::string& local_path) const;

    // Downloads a small file (the signature) afresh into `bytes`, never
    // reusing what lies on disk; a file over `max_bytes` gives empty bytes.
    FetchStatus FetchSmall(const std::string& remote_url, const FtpCredentials& account,
                           const std::string& scratch_path, std::string* bytes,
                           std::size_t max_bytes = 4096) const;

  private:
    void LogError(const std::string& message, const FtpCredentials& account) const;

    FetchSettings settings_;
    LogFn log_;
};

}  // namespace patchpull
