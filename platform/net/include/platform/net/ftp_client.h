#pragma once
// FTP transport over libcurl in place of WinINet's FTP functions: passive,
// binary transfers, file size, listing, folders and deletion. Each call is one
// blocking, self-contained session: it connects, logs in, does its job and
// disconnects. Nothing here logs; the account is handed to libcurl only, and
// where a result message quotes the server, its user name and password are
// masked there.
//
// Remote paths use '/' or '\' as separators. A path that begins with a
// separator is taken from the server's root, any other from the login folder.
// Names out of a listing are valid UTF-8 and name the same remote file when
// handed back in: wire bytes that do not decode in the path encoding, and a
// backslash inside a name, come out as the private-use characters U+F700 +
// byte, which paths handed in turn back into those bytes.
//
//   crest::net::FtpClient ftp({"127.0.0.1", 21, "user", "secret"});
//   if (auto r = ftp.Upload("/tmp/a.ppt", "/Teacher/a.ppt"); !r) LOG(ERROR) << r.message;

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crest::net {

struct FtpAccount {
    std::string host;
    int port = 21;  // 0 also means 21
    std::string user;
    std::string password;
};

struct FtpSettings {
    std::chrono::milliseconds connect_timeout{3000};
    // Connection attempts after the first one failed to connect.
    int connect_retries = 2;
    // A transfer or a server answer that moves no byte for this long fails
    // (timed from the last byte, checked every 50 ms).
    std::chrono::milliseconds stall_timeout{30000};
    bool passive = true;
    // Encoding of path names on the wire ("UTF-8" or, for Windows servers,
    // "GBK"); paths in and out of this API are UTF-8.
    std::string path_encoding = "UTF-8";
    // Upload: create missing folders of the remote path.
    bool create_missing_folders = false;
};

enum class FtpStatus {
    kOk,
    kBadArgument,     // empty host, a path with a line break, an unusable name
    kConnectFailed,   // the server could not be reached
    kLoginFailed,     // the server refused the account
    kNotFound,        // no such remote file or folder
    kRefused,         // the server refused the command (rights, exists, not empty)
    kLocalFileError,  // the local file could not be read or written
    kTimeout,         // a time-out passed, or nothing moved for the stall time-out
    kBadReply,        // the server's answer could not be read (a size that is no byte count)
    kAborted,         // the progress callback asked to stop
    kTransferFailed,  // anything else
};

struct FtpResult {
    FtpStatus status = FtpStatus::kTransferFailed;
    std::string message;  // why it failed, for logs; empty on success

    bool ok() const { return status == FtpStatus::kOk; }
    explicit operator bool() const { return ok(); }
};

// One entry of a folder listing.
struct FtpEntry {
    std::string name;
    bool is_folder = false;
    std::uint64_t size = 0;
};

// Called during transfers with the bytes done and the total (0 when not
// known); return false to abort the transfer.
using FtpProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

class FtpClient {
  public:
    explicit FtpClient(FtpAccount account, FtpSettings settings = {});

    // Sends a local file to the remote path (replacing a remote file).
    FtpResult Upload(const std::string& local_path, const std::string& remote_path,
                     const FtpProgress& progress = {}) const;
    // Fetches the remote file into the local path (created or truncated). When
    // the server announced the size (a sound SIZE answer, or the byte count of
    // its transfer reply), a transfer that ends short or runs long fails. A
    // failed download leaves no local file behind.
    FtpResult Download(const std::string& remote_path, const std::string& local_path,
                       const FtpProgress& progress = {}) const;
    // The size of a remote file in bytes, from a "213 <digits>" answer within
    // 64 bits; any other 213 answer is kBadReply, a 550 kNotFound.
    FtpResult Size(const std::string& remote_path, std::uint64_t& size) const;
    // The names in a remote folder, without "." and "..".
    FtpResult ListNames(const std::string& remote_folder, std::vector<std::string>& names) const;
    // The entries of a remote folder, with their kind and size.
    FtpResult List(const std::string& remote_folder, std::vector<FtpEntry>& entries) const;
    FtpResult MakeFolder(const std::string& remote_folder) const;
    FtpResult RemoveFolder(const std::string& remote_folder) const;
    FtpResult Delete(const std::string& remote_path) const;
    // True when the remote file exists and its size reads soundly.
    bool Exists(const std::string& remote_path) const;

    const FtpSettings& settings() const { return settings_; }

  private:
    FtpAccount account_;
    FtpSettings settings_;
};

// Parses one line of a LIST answer (Unix "ls -l" or MS-DOS style); false for
// lines that hold no entry ("total 12", ".", "..", garbage).
bool ParseFtpListLine(const std::string& line, FtpEntry& entry);

// A whole listing as the server sent it, split into lines (LF or CR LF),
// its names converted from the wire `encoding` (ftp_names.h): the entries of
// a LIST answer, and the names of a name-only answer (each without the path
// in front of its last '/', ".", ".." and empty lines left out).
std::vector<FtpEntry> ParseFtpListing(const std::string& text, const std::string& encoding);
std::vector<std::string> ParseFtpNameListing(const std::string& text, const std::string& encoding);

}  // namespace crest::net
