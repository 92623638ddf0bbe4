#include "shell/photo_download.h"

#include <glog/logging.h>

#include "platform/net/http_client.h"
#include "shell/replacing_file.h"

namespace lectern {

bool DownloadPhoto(const std::string& url, const std::string& path) {
    return DownloadPhoto(url, path, LoadShellSettings());
}

bool DownloadPhoto(const std::string& url, const std::string& path, const ShellSettings& settings) {
    if (url.empty() || path.empty()) return false;
    const std::string scheme = crest::net::UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        LOG(ERROR) << "DownloadPhoto failed! not an http address";
        return false;
    }
    ReplacingFile file(path);
    if (!file.ok()) {
        LOG(ERROR) << "DownloadPhoto failed! " << path << ": " << file.error();
        return false;
    }

    crest::net::HttpRequest request;
    request.url = url;
    request.timeouts.connect = settings.photo_connect_timeout;
    request.timeouts.total = settings.photo_total_timeout;
    request.body_sink = [&file](std::string_view piece) { return file.Write(piece); };
    const crest::net::HttpResponse response = crest::net::HttpPerform(request);
    if (!response.answered()) {
        LOG(ERROR) << "DownloadPhoto failed! " << response.message;
        return false;
    }
    if (response.status != 200) return false;
    if (!file.Commit()) {
        LOG(ERROR) << "DownloadPhoto failed! " << path << ": " << file.error();
        return false;
    }
    return true;
}

}  // namespace lectern
