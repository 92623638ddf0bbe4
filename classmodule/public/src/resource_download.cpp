// Public's downloads of personal-space and digital-resource materials, with
// the conversion of documents into web pages.
#include <cctype>
#include <filesystem>
#include <fstream>

#include "deskpanel/codecs.h"
#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "ftp_internal.h"
#include "page_file.h"
#include "platform/net/http_client.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 are where char is signed.
std::string LowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Streams the answer's body into `sink`, never holding it whole.
crest::net::HttpResponse Fetch(const std::string& url, crest::net::HttpBodySink sink) {
    crest::net::HttpRequest request;
    request.url = url;
    request.timeouts.connect = std::chrono::milliseconds(2000);
    request.timeouts.send = std::chrono::milliseconds(30000);
    request.timeouts.receive = std::chrono::milliseconds(30000);
    request.timeouts.total = crest::net::kDefaultHttpDownloadTimeout;
    request.max_body_bytes = crest::net::kDefaultHttpMaxDownloadBytes;
    request.body_sink = std::move(sink);
    crest::net::HttpResponse response = crest::net::HttpPerform(request);
    // Only a refused connection is tried again, and only once. The request, sink included, is
    // reused as it stands, so the second attempt writes to the same place as the first.
    if (response.error == crest::net::HttpError::kRefused) {
        response = crest::net::HttpPerform(request);  // one connect retry
    }
    return response;
}

// The download address of a personal-space file: up to the last '/' as it
// stands, the file name as percent-encoded UTF-8.
std::string PersonalSpaceAddress(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    const std::string head = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return head + UrlEncodeComponent(Public::UnicodeToUTF8(name));
}

}  // namespace

// Gives 1 when the target holds the new body or already had a file of the same size, and 0 in the
// other cases.
int Public::DownloadHttpFile(std::string url, std::string path) {
    const RoutineLog log("http下载函数", "DownloadHttpFile");
    if (url.empty() || path.empty()) {
        log.Text("url为空！");
        return 0;
    }
    log.Text("进入http下载！");
    const std::string scheme = crest::net::UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        log.Text("Download file failed！");
        return 0;
    }
    // The body goes to a file beside the target as it comes; it replaces
    // the target only once the whole answer is there.
    PageFile file(path);
    if (!file.is_open()) {
        log.Text("Download file failed！");
        return 0;
    }
    // Counts the body's bytes as they pass, for the size comparison with an existing target
    // further down.
    std::uintmax_t received = 0;
    const crest::net::HttpResponse response = Fetch(url, [&](std::string_view piece) {
        file.stream().write(piece.data(), static_cast<std::streamsize>(piece.size()));
        received += piece.size();
        // Hands the stream's state back to the HTTP client, so a failed write is reported with the
        // piece that caused it.
        return static_cast<bool>(file.stream());
    });
    if (!response.answered()) {
        log.Text("Download file failed！");
        return 0;
    }
    log.Text("http链接成功！");
    // Leaves before Commit, so the body of an error answer does not take the target's place.
    if (response.status != 200) return 0;
    std::error_code ec;
    // Size alone decides: if the target has 5000 bytes and 5000 were received, the target stays
    // and the new copy is not committed. `ec` is tested last so that it also covers the file_size
    // call.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == received && !ec) {
        log.Text("本地文件存在，直接返回下载成功！");
        return 1;
    }
    log.Text("本地文件不存在，开始下载文件！");
    if (!file.Commit()) {
        log.Text("Download file failed！");
        return 0;
    }
    return 1;
}

// A failed download does not stop the loop or change the result, which is 1 on both ways out.
// Failures of single files show in the log.
int Public::DownloadFilesFromPersonDiskAndConversion(std::vector<FileItem>* items,
                                                     std::string folder) {
    const RoutineLog log("从我的资料库中下载文件并转换成网页函数",
                         "DownloadFilesFromPersonDiskAndConversion");
    log.Entry();
    log.Value("文件保存路径:", folder);
    if (items == nullptr) {
        log.Exit();
        return 1;
    }
    for (FileItem& item : *items) {
        // Items from other sources are not downloaded, but they stay in the list that goes to
        // DocumentConversion.
        if (item.Source != "1" && item.Source != "4") continue;
        std::string local;
        if (!ChildPath(folder, item.Name, &local)) {
            // A name that would leave the folder: nothing is fetched, and the
            // item leaves the list in the conversion.
            log.Text(item.Name + "文件名不合法！");
            log.Text(item.Path + "文件下载失败！");
            item.Path.clear();
            item.OrigPath.clear();
            continue;
        }
        const int fetched = DownloadHttpFile(PersonalSpaceAddress(item.Path), local);
        log.Text(item.Path + (fetched == 1 ? "文件下载成功！" : "文件下载失败！"));
        // Set after a failed download too, so the conversion can meet a path with no file behind
        // it.
        item.Path = local;
        item.OrigPath = local;
    }
    // Runs once, after the loop, on the whole list, since it works on the local paths set above.
    DocumentConversion(items, folder);
    log.Text("多个文件转换成网页成功！");
    log.Exit();
    return 1;
}

// Unlike the personal-space routine, this one converts each file right after its download and
// returns 0 at the first download or conversion that fails. Items finished before that keep their
// new names and paths.
int Public::DownloadFilesFromDigitalResourceAndConversion(std::vector<FileItem>* items,
                                                          std::string folder) {
    const RoutineLog log("从数字资源库中下载文件并转换成网页函数",
                         "DownloadFilesFromDigitalResourceAndConversion");
    if (items == nullptr) return 1;
    const DigitalResourceFtpInfo ftp = DigitalResourceFtp();
    for (FileItem& item : *items) {
        const std::string remote = "/" + item.Path;
        if (FtpDownloadSingleFile(ftp.host, ftp.user, ftp.password, ftp.port, item.Name, remote,
                                  folder) != 1) {
            log.Text(remote + "下载失败！");
            return 0;
        }
        log.Text(remote + "下载成功！");
        // Comes after the download, which was given the name as listed. The local name below is
        // worked out from the changed one.
        item.Name = FullWidthColons(item.Name);
        // The same name the download gave the file.
        const std::string remote_name = LastSegment(remote);
        std::string source;
        ChildPath(folder, SingleDownloadLocalName(item.Name, remote_name), &source);
        // The extension keeps its dot and is lower-cased, so "Plan.DOCX" is matched as ".docx". A
        // name without a dot gives an empty extension and takes the last branch.
        const std::size_t dot = remote_name.rfind('.');
        const std::string extension =
            dot == std::string::npos ? std::string() : LowerAscii(remote_name.substr(dot));
        // Goes into the converter holding the folder; its value after the call becomes the item's
        // path.
        std::string result = folder;
        // Three states: -1 means no converter was called, 0 that one failed and 1 that one
        // succeeded. Keeping -1 apart from 0 lets files of other types through without an error.
        int converted = -1;
        if (extension == ".txt") {
            converted = TxtToHtml(source, result);
        } else if (extension == ".doc" || extension == ".docx" || extension == ".wps") {
            converted = WordToHtml(source, result);
        } else if (extension == ".xls" || extension == ".xlsx") {
            converted = ExcelToHtml(source, result);
        } else {
            // Other file types are used as downloaded.
            result = source;
        }
        if (converted == 0) {
            log.Text("文件" + source + "转换成网页失败！");
            return 0;
        }
        if (converted == 1) log.Text("文件" + source + "转换成网页成功！");
        item.Path = result;
        item.OrigPath = result;
    }
    return 1;
}

}  // namespace deskpanel
