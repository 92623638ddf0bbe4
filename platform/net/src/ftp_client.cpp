#include "platform/net/ftp_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/net/http_client.h"
#include "platform/text/codepage.h"

namespace crest::net {
namespace {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool HasLineBreak(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The path in the server's encoding with '/' separators; `absolute` tells
// whether it began with a separator. Empty pieces are dropped.
struct WirePath {
    bool ok = true;
    bool absolute = false;
    std::vector<std::string> pieces;
};

WirePath ToWire(const std::string& path, const std::string& encoding) {
    WirePath wire;
    wire.absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    std::string piece;
    auto flush = [&] {
        if (piece.empty()) return;
        if (encoding.empty() || encoding == "UTF-8" || encoding == "utf-8") {
            wire.pieces.push_back(piece);
        } else if (auto converted = crest::text::Convert(piece, "UTF-8", encoding.c_str())) {
            wire.pieces.push_back(*converted);
        } else {
            wire.ok = false;
        }
        piece.clear();
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            flush();
        } else {
            piece += c;
        }
    }
    flush();
    return wire;
}

// The path as a command argument ("MKD a/b", "DELE /x").
std::string CommandPath(const WirePath& wire) {
    std::string out = wire.absolute ? "/" : "";
    for (std::size_t i = 0; i < wire.pieces.size(); ++i) {
        if (i > 0) out += '/';
        out += wire.pieces[i];
    }
    return out;
}

std::string FromWire(const std::string& name, const std::string& encoding) {
    if (encoding.empty() || encoding == "UTF-8" || encoding == "utf-8") return name;
    auto converted = crest::text::Convert(name, encoding.c_str(), "UTF-8");
    return converted ? *converted : crest::text::AnsiToUtf8(name);
}

FtpResult Fail(FtpStatus status, std::string message) { return {status, std::move(message)}; }

// One libcurl session against the account.
class Session {
  public:
    Session(const FtpAccount& account, const FtpSettings& settings)
        : account_(account), settings_(settings), handle_(curl_easy_init()) {}

    CURL* handle() const { return handle_.get(); }

    // ftp://host:port/ followed by the path, percent-encoded; a folder URL
    // ends with '/'.
    std::string Url(const WirePath& wire, bool folder) const {
        std::string url = "ftp://";
        const bool v6 = account_.host.find(':') != std::string::npos;
        url += v6 ? "[" + account_.host + "]" : account_.host;
        url += ":" + std::to_string(account_.port > 0 ? account_.port : 21) + "/";
        if (wire.absolute) url += "%2F";
        for (std::size_t i = 0; i < wire.pieces.size(); ++i) {
            if (i > 0) url += '/';
            char* escaped = curl_easy_escape(handle(), wire.pieces[i].data(),
                                             static_cast<int>(wire.pieces[i].size()));
            url += escaped != nullptr ? escaped : "";
            curl_free(escaped);
        }
        if (folder && !wire.pieces.empty()) url += '/';
        return url;
    }

    void Prepare(const std::string& url) {
        CURL* h = handle();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_USERNAME, account_.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, account_.password.c_str());
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(settings_.connect_timeout.count()));
        const long stall =
            std::max<long>(1, static_cast<long>((settings_.stall_timeout.count() + 999) / 1000));
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall);
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        if (!settings_.passive) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
        // Keeps the server's replies (never our commands, which hold the
        // password) for failure messages.
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Session::OnDebug);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
        // libcurl reports FTP facts (size, ranges) as header lines: not wanted.
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Session::DiscardHeader);
    }

    void SetProgress(const FtpProgress* progress, bool upload) {
        if (progress == nullptr || !*progress) return;
        progress_ = progress;
        upload_ = upload;
        curl_easy_setopt(handle(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle(), CURLOPT_XFERINFOFUNCTION, &Session::OnProgress);
        curl_easy_setopt(handle(), CURLOPT_XFERINFODATA, this);
    }

    // Performs, with the connect retries of the settings.
    FtpResult Perform(const std::function<void()>& before_attempt = {}) {
        const int attempts = 1 + std::max(0, settings_.connect_retries);
        FtpResult result;
        for (int i = 0; i < attempts; ++i) {
            if (before_attempt) before_attempt();
            error_[0] = '\0';
            last_reply_.clear();
            const CURLcode code = curl_easy_perform(handle());
            result = Map(code);
            if (!ConnectFailed(code)) break;
        }
        return result;
    }

  private:
    // True when the attempt never got a connection: refused, or the connect
    // time-out passed. Only those are tried again.
    bool ConnectFailed(CURLcode code) const {
        if (code == CURLE_COULDNT_CONNECT) return true;
        if (code != CURLE_OPERATION_TIMEDOUT) return false;
        curl_off_t connect_time = 0;
        curl_easy_getinfo(handle(), CURLINFO_CONNECT_TIME_T, &connect_time);
        return connect_time <= 0;
    }

    static size_t DiscardHeader(char*, size_t size, size_t count, void*) { return size * count; }

    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        if (type != CURLINFO_HEADER_IN) return 0;
        auto* self = static_cast<Session*>(user);
        std::string line(data, size);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) self->last_reply_ = line;
        return 0;
    }

    static int OnProgress(void* user, curl_off_t down_total, curl_off_t down_now,
                          curl_off_t up_total, curl_off_t up_now) {
        auto* self = static_cast<Session*>(user);
        const auto done = static_cast<std::uint64_t>(self->upload_ ? up_now : down_now);
        const auto total = static_cast<std::uint64_t>(self->upload_ ? up_total : down_total);
        if (!(*self->progress_)(done, total)) {
            self->aborted_ = true;
            return 1;
        }
        return 0;
    }

    FtpResult Map(CURLcode code) const {
        if (code == CURLE_OK) return {FtpStatus::kOk, {}};
        std::string message = error_[0] != '\0' ? error_ : curl_easy_strerror(code);
        if (!last_reply_.empty()) message += " (server: " + last_reply_ + ")";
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
            case CURLE_READ_ERROR:
            case CURLE_WRITE_ERROR:
                return Fail(FtpStatus::kLocalFileError, message);
            case CURLE_ABORTED_BY_CALLBACK:
                return Fail(aborted_ ? FtpStatus::kAborted : FtpStatus::kTransferFailed, message);
            default:
                return Fail(FtpStatus::kTransferFailed, message);
        }
    }

    const FtpAccount& account_;
    const FtpSettings& settings_;
    std::unique_ptr<CURL, CurlDeleter> handle_;
    char error_[CURL_ERROR_SIZE] = {0};
    std::string last_reply_;
    const FtpProgress* progress_ = nullptr;
    bool upload_ = false;
    bool aborted_ = false;
};

// For requests without a body: libcurl hands the size lines of FTP's
// "no body" requests to the write function, which must not be stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

size_t AppendText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

size_t ReadFile(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<std::FILE*>(user);
    const size_t n = std::fread(data, size, count, file) * size;
    if (n == 0 && std::ferror(file) != 0) return CURL_READFUNC_ABORT;
    return n;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Fields split at blanks, with the offset where each begins.
std::vector<std::pair<std::size_t, std::string>> Fields(const std::string& line) {
    std::vector<std::pair<std::size_t, std::string>> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        fields.emplace_back(start, line.substr(start, i - start));
    }
    return fields;
}

// A listing's size field: decimal digits only, within 64 bits; anything
// else (a sign, a letter, a number too large) makes the line unreadable.
bool ParseListSize(const std::string& s, std::uint64_t& size) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), size);
    return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool ParseFtpListLine(const std::string& line, FtpEntry& entry) {
    const auto fields = Fields(line);
    if (fields.size() < 4) return false;
    std::string name;
    FtpEntry parsed;
    const std::string& first = fields[0].second;
    if (first.size() >= 10 && std::string("-dlcbps").find(first[0]) != std::string::npos) {
        // Unix: perms links owner group size month day time-or-year name...
        if (fields.size() < 9 || !ParseListSize(fields[4].second, parsed.size)) return false;
        parsed.is_folder = first[0] == 'd';
        name = line.substr(fields[8].first);
        if (first[0] == 'l') {
            const std::size_t arrow = name.find(" -> ");
            if (arrow != std::string::npos) name.resize(arrow);
        }
    } else if (first.size() >= 8 && first[2] == '-' && first[5] == '-') {
        // MS-DOS: date time <DIR>|size name...
        if (fields[2].second == "<DIR>") {
            parsed.is_folder = true;
        } else if (!ParseListSize(fields[2].second, parsed.size)) {
            return false;
        }
        name = line.substr(fields[3].first);
    } else {
        return false;
    }
    if (name.empty() || name == "." || name == "..") return false;
    parsed.name = name;
    entry = parsed;
    return true;
}

FtpClient::FtpClient(FtpAccount account, FtpSettings settings)
    : account_(std::move(account)), settings_(std::move(settings)) {
    EnsureCurlReady();
}

namespace {

// Checks what every call needs; kOk when the call may go on.
FtpResult CheckArguments(const FtpAccount& account, const std::string& path, const WirePath& wire) {
    if (account.host.empty()) return Fail(FtpStatus::kBadArgument, "no FTP host");
    if (HasLineBreak(path) || HasLineBreak(account.user) || HasLineBreak(account.password)) {
        return Fail(FtpStatus::kBadArgument, "line break in a path or the account");
    }
    if (!wire.ok) return Fail(FtpStatus::kBadArgument, "path not representable on the server");
    return {FtpStatus::kOk, {}};
}

}  // namespace

FtpResult FtpClient::Upload(const std::string& local_path, const std::string& remote_path,
                            const FtpProgress& progress) const {
    const WirePath wire = ToWire(remote_path, settings_.path_encoding);
    if (auto r = CheckArguments(account_, remote_path, wire); !r) return r;
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote file name");
    FilePtr file(std::fopen(local_path.c_str(), "rb"));
    std::error_code ec;
    if (!file || std::filesystem::is_directory(local_path, ec)) {
        return Fail(FtpStatus::kLocalFileError, "cannot read " + local_path);
    }
    const auto size = std::filesystem::file_size(local_path, ec);
    Session session(account_, settings_);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    CURL* h = session.handle();
    session.Prepare(session.Url(wire, false));
    session.SetProgress(&progress, true);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadFile);
    curl_easy_setopt(h, CURLOPT_READDATA, file.get());
    if (!ec) curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // Each level of the remote folder is made first; "*" lets a level that
    // exists already pass.
    std::unique_ptr<curl_slist, SlistDeleter> make_folders;
    if (settings_.create_missing_folders) {
        WirePath level = wire;
        level.pieces.clear();
        for (std::size_t i = 0; i + 1 < wire.pieces.size(); ++i) {
            level.pieces.push_back(wire.pieces[i]);
            const std::string command = "*MKD " + CommandPath(level);
            make_folders.reset(curl_slist_append(make_folders.release(), command.c_str()));
        }
        if (make_folders) curl_easy_setopt(h, CURLOPT_QUOTE, make_folders.get());
    }
    return session.Perform([&] { std::rewind(file.get()); });
}

FtpResult FtpClient::Download(const std::string& remote_path, const std::string& local_path,
                              const FtpProgress& progress) const {
    const WirePath wire = ToWire(remote_path, settings_.path_encoding);
    if (auto r = CheckArguments(account_, remote_path, wire); !r) return r;
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote file name");
    // The file arrives under a temporary name, so a broken transfer neither
    // leaves a partial file nor spoils one that was there.
    const std::string part = local_path + ".part";
    FtpResult result;
    {
        FilePtr file(std::fopen(part.c_str(), "wb"));
        if (!file) return Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
        Session session(account_, settings_);
        if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
        CURL* h = session.handle();
        session.Prepare(session.Url(wire, false));
        session.SetProgress(&progress, false);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, file.get());
        result = session.Perform([&] {
            std::fflush(file.get());
            std::rewind(file.get());
            // A failed truncation only leaves stale bytes that the next writes cover.
            [[maybe_unused]] const int rc = ::ftruncate(::fileno(file.get()), 0);
        });
        if (result && std::fflush(file.get()) != 0) {
            result = Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
        }
    }
    std::error_code ec;
    if (result) {
        std::filesystem::rename(part, local_path, ec);
        if (ec) result = Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
    }
    if (!result) std::filesystem::remove(part, ec);
    return result;
}

FtpResult FtpClient::Size(const std::string& remote_path, std::uint64_t& size) const {
    const WirePath wire = ToWire(remote_path, settings_.path_encoding);
    if (auto r = CheckArguments(account_, remote_path, wire); !r) return r;
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote file name");
    Session session(account_, settings_);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    session.Prepare(session.Url(wire, false));
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &DiscardBody);
    FtpResult result = session.Perform();
    if (!result) return result;
    curl_off_t length = -1;
    curl_easy_getinfo(session.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) return Fail(FtpStatus::kNotFound, "the server gave no size");
    size = static_cast<std::uint64_t>(length);
    return result;
}

bool FtpClient::Exists(const std::string& remote_path) const {
    std::uint64_t size = 0;
    return Size(remote_path, size).ok();
}

namespace {

FtpResult ListText(const FtpAccount& account, const FtpSettings& settings,
                   const std::string& folder, bool names_only, std::string& text) {
    const WirePath wire = ToWire(folder, settings.path_encoding);
    if (auto r = CheckArguments(account, folder, wire); !r) return r;
    Session session(account, settings);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    session.Prepare(session.Url(wire, true));
    if (names_only) curl_easy_setopt(session.handle(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &AppendText);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEDATA, &text);
    return session.Perform([&] { text.clear(); });
}

}  // namespace

FtpResult FtpClient::ListNames(const std::string& remote_folder,
                               std::vector<std::string>& names) const {
    std::string text;
    FtpResult result = ListText(account_, settings_, remote_folder, true, text);
    if (!result) return result;
    names.clear();
    for (std::string line : SplitLines(text)) {
        const std::size_t slash = line.find_last_of('/');
        if (slash != std::string::npos) line.erase(0, slash + 1);
        if (line.empty() || line == "." || line == "..") continue;
        names.push_back(FromWire(line, settings_.path_encoding));
    }
    return result;
}

FtpResult FtpClient::List(const std::string& remote_folder, std::vector<FtpEntry>& entries) const {
    std::string text;
    FtpResult result = ListText(account_, settings_, remote_folder, false, text);
    if (!result) return result;
    entries.clear();
    for (const std::string& line : SplitLines(text)) {
        FtpEntry entry;
        if (!ParseFtpListLine(line, entry)) continue;
        entry.name = FromWire(entry.name, settings_.path_encoding);
        entries.push_back(std::move(entry));
    }
    return result;
}

namespace {

FtpResult Command(const FtpAccount& account, const FtpSettings& settings, const char* verb,
                  const std::string& path) {
    const WirePath wire = ToWire(path, settings.path_encoding);
    if (auto r = CheckArguments(account, path, wire); !r) return r;
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote path");
    Session session(account, settings);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    const std::string command = std::string(verb) + " " + CommandPath(wire);
    std::unique_ptr<curl_slist, SlistDeleter> quote(curl_slist_append(nullptr, command.c_str()));
    session.Prepare(session.Url(WirePath{}, true));
    curl_easy_setopt(session.handle(), CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &DiscardBody);
    return session.Perform();
}

}  // namespace

FtpResult FtpClient::MakeFolder(const std::string& remote_folder) const {
    return Command(account_, settings_, "MKD", remote_folder);
}

FtpResult FtpClient::RemoveFolder(const std::string& remote_folder) const {
    return Command(account_, settings_, "RMD", remote_folder);
}

FtpResult FtpClient::Delete(const std::string& remote_path) const {
    return Command(account_, settings_, "DELE", remote_path);
}

}  // namespace crest::net
