/*
 * Holds small file and desktop helpers: downloading to a file, reading text, taking a file
 * extension and bringing up the on-screen keyboard. Failures come back as false or an empty text,
 * or are only logged, and the keyboard start can be replaced for tests.
 */
#include "kitbag/file_utils.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/net/http_client.h"
#include "platform/proc/process.h"

namespace kitbag {

bool DownloadUrlToFile(const std::string& url, const std::string& path) {
    return DownloadUrlToFile(url, path, nullptr);
}

// The stop flag may be null; otherwise it must outlive the call, which reads it as each piece
// arrives. On failure an existing target file is left as it was.
bool DownloadUrlToFile(const std::string& url, const std::string& path,
                       const std::atomic<bool>* stop) {
    if (url.empty()) return false;
    const std::string scheme = crest::net::UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        spdlog::warn("下载文件失败：{}-->{} (not an http address)", url, path);
        return false;
    }
    // The body streams into a file beside the target, which it replaces
    // only once the whole answer is there.
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
        spdlog::warn("下载文件失败：{}-->{}", url, path);
        return false;
    }
    crest::net::HttpRequest request;
    request.url = url;
    request.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    request.timeouts.connect = std::chrono::milliseconds(2000);
    request.timeouts.total = crest::net::kDefaultHttpDownloadTimeout;
    request.max_body_bytes = crest::net::kDefaultHttpMaxDownloadBytes;
    request.body_sink = [&out, stop](std::string_view piece) {
        // Returning false refuses the piece, either because a stop was asked for or because the
        // write failed.
        if (stop != nullptr && stop->load()) return false;
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(out);
    };
    const crest::net::HttpResponse response = crest::net::HttpPerform(request);
    // Closing flushes the last buffered bytes, so the stream can be judged only afterwards. The
    // rename comes last in the condition and runs only when everything before it has succeeded.
    out.close();
    if (!response.answered() || response.status != 200 || !out ||
        std::rename(part.c_str(), path.c_str()) != 0) {
        if (!response.answered()) {
            spdlog::warn("下载文件失败：{}-->{} ({})", url, path, response.message);
        } else if (response.status == 200) {
            spdlog::warn("下载文件失败：{}-->{} (write failed)", url, path);
        }
        std::remove(part.c_str());
        return false;
    }
    return true;
}

// Normalises line ends and closes the last line too: "a\r\nb" becomes "a\nb\n". A file that cannot
// be opened reads the same as an empty one.
std::string ReadTextFile(const std::string& path) {
    if (path.empty()) return std::string();
    std::ifstream in(path);
    if (!in) return std::string();
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
        text += '\n';
    }
    return text;
}

// Returns what follows the last dot, without the dot: "a.tar.gz" gives "gz". Text without a dot
// comes back whole, not empty.
std::string GetFileExtension(const std::string& text) {
    const auto dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

namespace {

std::function<void()>& TouchKeyboardForTesting() {
    static std::function<void()> start;
    return start;
}

}  // namespace

// An empty function brings back the real keyboard start.
void SetTouchKeyboardForTesting(std::function<void()> start) {
    TouchKeyboardForTesting() = std::move(start);
}

void ShowTouchKeyboard() {
    if (TouchKeyboardForTesting()) {
        TouchKeyboardForTesting()();
        return;
    }
    std::string error;
    if (!crest::proc::StartDetached("onboard", {}, {}, &error))
        spdlog::info("kitbag: no on-screen keyboard started ({})", error);
}

}  // namespace kitbag
