/*
 * Runs each FTP operation as its own libcurl session and turns the outcome into an FtpResult. A
 * call converts its path to wire form, checks the arguments, sets options on a fresh FtpSession
 * and lets Perform do the work. Uploads and downloads stream through the file callbacks, single
 * commands share Command, and listings are gathered as text by ListText and then parsed. The
 * command lists, files and sinks given to libcurl belong to the calling function and must stay
 * alive until Perform returns. Calls share nothing but the account and settings, which they only
 * read.
 */
#include "platform/net/ftp_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "ftp_names.h"
#include "ftp_replies.h"
#include "ftp_session.h"
#include "platform/net/http_client.h"

namespace crest::net {
namespace {

// libcurl does not copy a list given as an option, so its owner must outlive the transfer.
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    // The result of fclose is dropped here, so Download flushes and checks the file itself before
    // it renames it.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool HasLineBreak(const std::string& s) {
    // The length 3 puts the zero byte into the set; a plain C string would end before it. CR or LF
    // would end an FTP command early.
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// For requests without a body: libcurl hands the size lines of FTP's
// "no body" requests to the write function, which must not be stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Claims every byte handed over; libcurl takes a smaller count as a failed write.
size_t AppendText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t ReadFile(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<std::FILE*>(user);
    const size_t n = std::fread(data, size, count, file) * size;
    // Zero alone means end of file to libcurl, so a read error has to be told apart or a cut-off
    // upload would pass as complete. An error after some bytes shows on the next call.
    if (n == 0 && std::ferror(file) != 0) return CURL_READFUNC_ABORT;
    return n;
}

// "a\r\nb" gives "a" and "b": the last line counts without a line feed. Empty lines in between are
// kept, and the parsers drop them.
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
    // The offsets let the parser cut a name out of the original line, with the blanks inside it
    // intact.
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
    // The whole field must be used up: "4096" passes, "12K" stops at the K, and
    // 18446744073709551616 is out of range.
    return error == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Tells the two styles apart by the first field. `entry` is written only when the whole line was
// understood, so a refused line leaves it unchanged.
bool ParseFtpListLine(const std::string& line, FtpEntry& entry) {
    const auto fields = Fields(line);
    if (fields.size() < 4) return false;
    std::string name;
    FtpEntry parsed;
    const std::string& first = fields[0].second;
    // Ten characters are the kind letter and nine rights. In "-rw-r--r-- 1 u g 4096 Jan 5 10:00 my
    // file.txt" field 4 is the size, and the name runs from field 8 to the end of the line.
    if (first.size() >= 10 && std::string("-dlcbps").find(first[0]) != std::string::npos) {
        // Unix: perms links owner group size month day time-or-year name...
        if (fields.size() < 9 || !ParseListSize(fields[4].second, parsed.size)) return false;
        parsed.is_folder = first[0] == 'd';
        name = line.substr(fields[8].first);
        if (first[0] == 'l') {
            // A link "cur -> /data" is listed as "cur". It is not marked as a folder, even if it
            // points to one.
            const std::size_t arrow = name.find(" -> ");
            if (arrow != std::string::npos) name.resize(arrow);
        }
    } else if (first.size() >= 8 && first[2] == '-' && first[5] == '-') {
        // MS-DOS: date time <DIR>|size name...
        if (fields[2].second == "<DIR>") {
            // "01-05-24 10:00AM <DIR> docs" gives the folder "docs" with size 0; a file has its
            // byte count in this column.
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

std::vector<std::string> ParseFtpNameListing(const std::string& text, const std::string& encoding) {
    std::vector<std::string> names;
    for (std::string line : SplitLines(text)) {
        // Some servers put the folder before each name: "docs/a.txt" becomes "a.txt". A line
        // ending in '/' becomes empty and is dropped.
        const std::size_t slash = line.find_last_of('/');
        if (slash != std::string::npos) line.erase(0, slash + 1);
        if (line.empty() || line == "." || line == "..") continue;
        names.push_back(NameFromWire(line, encoding));
    }
    return names;
}

std::vector<FtpEntry> ParseFtpListing(const std::string& text, const std::string& encoding) {
    std::vector<FtpEntry> entries;
    for (const std::string& line : SplitLines(text)) {
        FtpEntry entry;
        if (!ParseFtpListLine(line, entry)) continue;
        // Converted only after parsing, so the field offsets and the " -> " search work on the
        // bytes as the server sent them.
        entry.name = NameFromWire(entry.name, encoding);
        entries.push_back(std::move(entry));
    }
    return entries;
}

FtpClient::FtpClient(FtpAccount account, FtpSettings settings)
    : account_(std::move(account)), settings_(std::move(settings)) {
    // libcurl's global set-up has to come before the first session makes a handle.
    EnsureCurlReady();
}

namespace {

// Checks what every call needs; kOk when the call may go on.
FtpResult CheckArguments(const FtpAccount& account, const std::string& path, const WirePath& wire) {
    if (account.host.empty()) return Fail(FtpStatus::kBadArgument, "no FTP host");
    // The user name and password are checked as well, since they too are sent as FTP command
    // lines.
    if (HasLineBreak(path) || HasLineBreak(account.user) || HasLineBreak(account.password)) {
        return Fail(FtpStatus::kBadArgument, "line break in a path or the account");
    }
    if (!wire.ok) return Fail(FtpStatus::kBadArgument, "path not representable on the server");
    return {FtpStatus::kOk, {}};
}

// The size a download must come to: a sound answer to SIZE, else the byte
// count the transfer reply announced; nullopt when neither is known.
std::optional<std::uint64_t> AnnouncedSize(const FtpSession& session) {
    // The SIZE answer takes precedence; the transfer reply counts only when SIZE gave nothing
    // usable.
    if (auto size = SizeFromReply(session.ReplyTo("SIZE"))) return size;
    return SizeFromTransferReply(session.ReplyTo("RETR"));
}

// The local side of a download: bytes written, checked against the announced
// size as soon as the transfer starts.
struct DownloadSink {
    // The sink owns neither the file nor the session; both must outlive the transfer.
    std::FILE* file = nullptr;
    FtpSession* session = nullptr;
    std::uint64_t written = 0;
    std::optional<std::uint64_t> expected;
    bool sized = false;     // expected was looked up
    bool too_long = false;  // the server sent more than it announced

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<DownloadSink*>(user);
        const size_t bytes = size * count;
        // Looked up on the first piece of data, when the replies to SIZE and RETR have already
        // come in. The progress total is set from the same value.
        if (!self->sized) {
            self->sized = true;
            self->expected = AnnouncedSize(*self->session);
            self->session->SetProgressTotal(self->expected);
        }
        // With 100 bytes announced and 90 written, a piece of 20 would reach 110. None of it is
        // written, and returning 0 makes libcurl stop.
        if (self->expected && self->written + bytes > *self->expected) {
            self->too_long = true;
            return 0;
        }
        // A short write, as on a full disk, returns fewer bytes than were offered, which also ends
        // the transfer.
        const size_t put = std::fwrite(data, 1, bytes, self->file);
        self->written += put;
        return put;
    }
};

}  // namespace

FtpResult FtpClient::Upload(const std::string& local_path, const std::string& remote_path,
                            const FtpProgress& progress) const {
    const WirePath wire = ToWire(remote_path, settings_.path_encoding);
    if (auto r = CheckArguments(account_, remote_path, wire); !r) return r;
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote file name");
    FilePtr file(std::fopen(local_path.c_str(), "rb"));
    std::error_code ec;
    // On Linux fopen can open a folder for reading and only the reads fail, so folders are caught
    // before a connection is made.
    if (!file || std::filesystem::is_directory(local_path, ec)) {
        return Fail(FtpStatus::kLocalFileError, "cannot read " + local_path);
    }
    const auto size = std::filesystem::file_size(local_path, ec);
    FtpSession session(account_, settings_);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    CURL* h = session.handle();
    session.Prepare(session.Url(wire, false));
    session.SetProgress(&progress, true);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadFile);
    curl_easy_setopt(h, CURLOPT_READDATA, file.get());
    // If the size could not be read, libcurl is not told one and the upload runs to the end of the
    // file.
    if (!ec) curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    // Each level of the remote folder is made first; "*" lets a level that
    // exists already pass.
    std::unique_ptr<curl_slist, SlistDeleter> make_folders;
    if (settings_.create_missing_folders) {
        // Copying the whole path and clearing only its pieces keeps whatever else it carries, so
        // the folders are named from the same starting point as the file.
        WirePath level = wire;
        level.pieces.clear();
        // The last piece is the file name and is left out: "/a/b/c.txt" makes a, then a/b. Parents
        // come first because MKD makes one level at a time.
        for (std::size_t i = 0; i + 1 < wire.pieces.size(); ++i) {
            level.pieces.push_back(wire.pieces[i]);
            const std::string command = "*MKD " + CommandPath(level);
            // The list is released first because the returned head still leads to the old nodes;
            // resetting without that would free them while in use.
            make_folders.reset(curl_slist_append(make_folders.release(), command.c_str()));
        }
        if (make_folders) curl_easy_setopt(h, CURLOPT_QUOTE, make_folders.get());
    }
    // Moves the reading position back to the start, so an attempt that follows a broken one sends
    // the whole file.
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
        // The inner block closes the file and ends the session before the part file is renamed or
        // removed.
        FilePtr file(std::fopen(part.c_str(), "wb"));
        if (!file) return Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
        FtpSession session(account_, settings_);
        if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
        CURL* h = session.handle();
        session.Prepare(session.Url(wire, false));
        session.SetProgress(&progress, false);
        // The size is asked for here and read strictly (libcurl would take
        // the digits at the end of any answer, "213 -1" as 1); "*" lets a
        // server without SIZE go on to the transfer.
        const std::string size_command = "*SIZE " + CommandPath(wire);
        std::unique_ptr<curl_slist, SlistDeleter> ask_size(
            curl_slist_append(nullptr, size_command.c_str()));
        // Prequote commands go out after the transfer type is set, so the size is given for the
        // mode in which the file is sent.
        curl_easy_setopt(h, CURLOPT_PREQUOTE, ask_size.get());
        curl_easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // Both replies are registered before Perform because the sink reads them while the
        // transfer is still running.
        session.KeepReplyTo("SIZE");
        session.KeepReplyTo("RETR");
        DownloadSink sink;
        sink.file = file.get();
        sink.session = &session;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadSink::Write);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
        result = session.Perform([&] {
            // Flushed before the truncation, so bytes still buffered from the earlier attempt
            // cannot land in the emptied file afterwards.
            std::fflush(file.get());
            std::rewind(file.get());
            // A failed truncation only leaves stale bytes that the next writes cover.
            [[maybe_unused]] const int rc = ::ftruncate(::fileno(file.get()), 0);
            // A fresh sink also forgets the old size, so a new attempt counts from zero and looks
            // up its own announcement.
            sink = DownloadSink();
            sink.file = file.get();
            sink.session = &session;
        });
        // Without any data the sink is never called, so the size is looked up here. An announced 0
        // then passes, while an announced 10 is reported as a short transfer.
        const auto expected = sink.sized ? sink.expected : AnnouncedSize(session);
        // Comes first because the stopped write has already made Perform fail with a less telling
        // reason. `expected` holds a value here, since the sink sets too_long only with a known
        // size.
        if (sink.too_long) {
            result = Fail(FtpStatus::kTransferFailed, "the server sent more than the " +
                                                          std::to_string(*expected) +
                                                          " bytes it announced");
        } else if (result && expected && sink.written != *expected) {
            result = Fail(FtpStatus::kTransferFailed, "the transfer ended after " +
                                                          std::to_string(sink.written) + " of " +
                                                          std::to_string(*expected) + " bytes");
        }
        // The last bytes may still sit in the stdio buffer, so a full disk can show up only now.
        if (result && std::fflush(file.get()) != 0) {
            result = Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
        }
    }
    std::error_code ec;
    if (result) {
        // The part file lies in the same folder as the target, so the rename replaces an older
        // file in one step.
        std::filesystem::rename(part, local_path, ec);
        if (ec) result = Fail(FtpStatus::kLocalFileError, "cannot write " + local_path);
    }
    // Also reached when the rename failed, so the part file goes away in that case too.
    if (!result) std::filesystem::remove(part, ec);
    return result;
}

namespace {

using AfterCommand = std::function<FtpResult(FtpSession&, FtpResult)>;

// One command after the login, after `first` when given; `after` turns the
// session's outcome into the result, with the command's reply at hand.
FtpResult Command(const FtpAccount& account, const FtpSettings& settings, const char* verb,
                  const std::string& path, const AfterCommand& after = {},
                  const char* first = nullptr) {
    const WirePath wire = ToWire(path, settings.path_encoding);
    if (auto r = CheckArguments(account, path, wire); !r) return r;
    // A path that is only the root has no pieces, and these commands need a name to act on.
    if (wire.pieces.empty()) return Fail(FtpStatus::kBadArgument, "no remote path");
    FtpSession session(account, settings);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    const std::string command = std::string(verb) + " " + CommandPath(wire);
    std::unique_ptr<curl_slist, SlistDeleter> quote;
    // `first` goes at the head of the list because libcurl sends quote commands in order: "TYPE I"
    // before "SIZE ...".
    if (first != nullptr) quote.reset(curl_slist_append(nullptr, first));
    quote.reset(curl_slist_append(quote.release(), command.c_str()));
    // The URL carries no path; the target is named only in the command, so the server is not asked
    // to enter it first.
    session.Prepare(session.Url(WirePath{}, true));
    session.KeepReplyTo(verb);
    curl_easy_setopt(session.handle(), CURLOPT_QUOTE, quote.get());
    // Without this libcurl would go on to fetch a listing once the command was done.
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &DiscardBody);
    FtpResult result = session.Perform();
    return after ? after(session, std::move(result)) : result;
}

}  // namespace

FtpResult FtpClient::Size(const std::string& remote_path, std::uint64_t& size) const {
    // Servers give the size in binary mode only.
    return Command(
        account_, settings_, "SIZE", remote_path,
        [&](FtpSession& session, FtpResult result) {
            const std::string reply = session.ReplyTo("SIZE");
            if (!result) {
                // The server's own 550 decides the status, whatever the session made of the failed
                // command. `size` stays untouched on every failure.
                if (ReplyCode(reply) == 550) result.status = FtpStatus::kNotFound;
                return result;
            }
            const auto read = SizeFromReply(reply);
            if (!read) {
                // The reply is quoted for the log, so the message passes through Masked to keep
                // the account out of it.
                return Fail(
                    FtpStatus::kBadReply,
                    session.Masked("the size answer is no byte count (server: " + reply + ")"));
            }
            size = *read;
            return result;
        },
        "TYPE I");
}

bool FtpClient::Exists(const std::string& remote_path) const {
    std::uint64_t size = 0;
    // False also covers a failed connection or login, so it does not prove that the file is
    // missing.
    return Size(remote_path, size).ok();
}

namespace {

// Unlike Command this accepts a path without pieces, so the root or the login folder can be
// listed.
FtpResult ListText(const FtpAccount& account, const FtpSettings& settings,
                   const std::string& folder, bool names_only, std::string& text) {
    const WirePath wire = ToWire(folder, settings.path_encoding);
    if (auto r = CheckArguments(account, folder, wire); !r) return r;
    FtpSession session(account, settings);
    if (!session.handle()) return Fail(FtpStatus::kTransferFailed, "no libcurl handle");
    session.Prepare(session.Url(wire, true));
    // Asks for bare names (NLST) instead of the detailed listing (LIST).
    if (names_only) curl_easy_setopt(session.handle(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEFUNCTION, &AppendText);
    curl_easy_setopt(session.handle(), CURLOPT_WRITEDATA, &text);
    // Drops what a broken attempt had gathered, or its lines would appear twice.
    return session.Perform([&] { text.clear(); });
}

}  // namespace

FtpResult FtpClient::ListNames(const std::string& remote_folder,
                               std::vector<std::string>& names) const {
    std::string text;
    FtpResult result = ListText(account_, settings_, remote_folder, true, text);
    if (!result) return result;
    // Replaces what the caller's vector held; after a failed listing the vector is left as it was.
    names = ParseFtpNameListing(text, settings_.path_encoding);
    return result;
}

FtpResult FtpClient::List(const std::string& remote_folder, std::vector<FtpEntry>& entries) const {
    std::string text;
    FtpResult result = ListText(account_, settings_, remote_folder, false, text);
    if (!result) return result;
    // Lines the parser does not understand are left out without an error, so a successful result
    // can hold fewer entries than the server sent lines.
    entries = ParseFtpListing(text, settings_.path_encoding);
    return result;
}

FtpResult FtpClient::MakeFolder(const std::string& remote_folder) const {
    // One MKD for the whole path, so its parents must exist already. Without the "*" that Upload
    // uses, a folder that is already there makes the call fail.
    return Command(account_, settings_, "MKD", remote_folder);
}

FtpResult FtpClient::RemoveFolder(const std::string& remote_folder) const {
    // Sends a single RMD and does not empty the folder first; if the server refuses a folder with
    // contents, the call fails.
    return Command(account_, settings_, "RMD", remote_folder);
}

FtpResult FtpClient::Delete(const std::string& remote_path) const {
    return Command(account_, settings_, "DELE", remote_path);
}

}  // namespace crest::net
