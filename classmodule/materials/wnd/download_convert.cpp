#include "deskpanel/materials/download_convert.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "deskpanel/board/control_places.h"
#include "deskpanel/materials/browse_logic.h"
#include "deskpanel/materials/page_maker.h"
#include "deskpanel/public.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

// The URL each file in the temp folder was fetched from: a file of the same
// name from another URL is another file.
std::mutex g_fetched_mutex;
std::map<std::string, std::string>& Fetched() {
    static std::map<std::string, std::string> fetched;
    return fetched;
}

// The local name: after the last '/' (or '|'), and of what is left only the
// last piece, so neither '/' nor '\' can take it out of the folder.
std::string LocalName(const std::string& url, DownloadNaming naming) {
    const char cut = naming == DownloadNaming::kAfterSlashReused ? '/' : '|';
    const std::size_t at = url.rfind(cut);
    std::string name = at == std::string::npos ? url : url.substr(at + 1);
    if (const std::size_t sep = name.find_last_of("/\\"); sep != std::string::npos)
        name = name.substr(sep + 1);
    return name;
}

}  // namespace

bool FetchedFrom(const std::string& target, const std::string& address) {
    std::lock_guard lock(g_fetched_mutex);
    const auto it = Fetched().find(target);
    return it != Fetched().end() && it->second == address;
}

void RecordFetch(const std::string& target, const std::string& address) {
    std::lock_guard lock(g_fetched_mutex);
    Fetched()[target] = address;
}

void ForgetFetchedFilesForTesting() {
    std::lock_guard lock(g_fetched_mutex);
    Fetched().clear();
}

DownloadAndConvertResult DownloadAndConvert(const std::string& itemText, const std::string& folder,
                                            DownloadNaming naming, const char* logFile,
                                            const char* routine) {
    const auto log = [&](const std::string& text) { WindowLog(logFile, routine, text); };
    DownloadAndConvertResult result{folder};
    const std::size_t comma = itemText.find(',');
    const std::string url = comma == std::string::npos ? itemText : itemText.substr(comma + 1);
    const std::string name = LocalName(url, naming);
    if (name.empty() || name == "." || name == "..") {
        log(url + "文件下载失败！（文件名无效）");
        return result;
    }
    const std::string target = folder + "/" + name;

    std::error_code ec;
    const bool reuse = naming == DownloadNaming::kAfterSlashReused &&
                       fs::is_regular_file(target, ec) && FetchedFrom(target, url);
    if (reuse) {
        result.downloaded = true;
    } else {
        // The HTTP client keeps no cache, so there is no cache entry to drop.
        result.downloaded = Public::DownloadHttpFile(url, target) == 1;
        if (result.downloaded) RecordFetch(target, url);
        log(url + (result.downloaded ? "文件下载成功！" : "文件下载失败！"));
    }

    std::string page = folder;
    if (PageConversionOf(url) == PageConversion::kNone) {
        result.path = target;
        result.converted = true;
        return result;
    }
    result.converted = MakePage(target, page);
    log("文件" + target + (result.converted ? "转换成网页成功！" : "转换成网页失败！"));
    result.path = page;
    return result;
}

}  // namespace deskpanel
