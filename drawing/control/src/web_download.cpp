/*
 * Fetches a web address into a local file without exposing a half-written target. DownloadFile
 * streams the body into a partial file and renames it over the target only after a 200 answer and
 * successful writes. DownloadAndOpen uses it for a short-lived copy: it reserves a temporary file,
 * adds the time to the address, downloads, hands the path to the caller's function and lets the
 * file be deleted on return.
 */
#include "drawing/control/web_download.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "drawing/control/transfer_file.h"
#include "drawing/control/web_address.h"
#include "platform/net/http_client.h"

namespace crest::ink {
namespace {

bool Fail(std::string* why, std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
}

// write may take only part of a piece or be interrupted by a signal, so this loops over what is
// left. A return of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view piece) {
    while (!piece.empty()) {
        const ssize_t n = write(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool DownloadFile(const std::string& url, const std::string& localPath,
                  const TransferSettings& settings, std::string* why) {
    const auto address = SplitWebAddress(url);
    if (!address) return Fail(why, "not an http or https address");

    std::vector<char> name(localPath.begin(), localPath.end());
    const std::string pattern = ".XXXXXX";
    // The partial file sits in the target's folder so that the rename below stays within one file
    // system and replaces the target in one step.
    name.insert(name.end(), pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return Fail(why, "cannot create a file beside " + localPath);
    const std::string partial(name.data());

    net::HttpRequest request;
    request.url = RequestUrl(*address);
    request.timeouts.connect = settings.downloadConnect;
    request.timeouts.send = settings.stall;
    request.timeouts.receive = settings.stall;
    request.timeouts.total = settings.total;
    request.max_body_bytes = settings.maxDownloadBytes;
    bool written = true;
    // The assignment is also the return value: the client learns that a piece was not stored, and
    // written keeps the result for the check below.
    request.body_sink = [&](std::string_view piece) { return written = WriteAll(fd, piece); };
    const net::HttpResponse response = net::HttpPerform(request);
    // Checked because some file systems report a failed write only at close.
    const bool closed = close(fd) == 0;

    std::string failure;
    if (!response.answered())
        failure = response.message;
    else if (response.status != 200)
        failure = "the server answered " + std::to_string(response.status);
    else if (!written || !closed)
        failure = "cannot write " + partial;
    else if (std::rename(partial.c_str(), localPath.c_str()) != 0)
        failure = "cannot replace " + localPath;
    if (!failure.empty()) {
        unlink(partial.c_str());
        return Fail(why, failure);
    }
    return true;
}

std::string DownloadAndOpen(const std::string& webPath, const std::string& suffix,
                            const std::function<void(const std::string& path)>& open,
                            const TransferSettings& settings) {
    std::string why;
    auto file = TransferFile::Create(suffix, &why);
    if (!file) {
        spdlog::error("drawing control: no file for a download: {}", why);
        return kCanNotDownload;
    }
    const std::string url = DownloadAddress(webPath, settings.clock());
    if (!DownloadFile(url, file->Path(), settings, &why)) {
        spdlog::warn("drawing control: download failed: {}", why);
        return kCanNotDownload;
    }
    // The file is deleted when this function returns, so open must be done with the path by then.
    open(file->Path());
    return "";
}

}  // namespace crest::ink
