// Public's pupil photos (download, round crop) and the roll-call list file.
#include <tinyxml2.h>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "deskpanel/codecs.h"
#include "deskpanel/module_http_service.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "page_file.h"
#include "platform/gfx/image_codec.h"
#include "platform/net/http_client.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

// Fetches an http or https address into `path`: 0 on success, else the HTTP
// status or the transfer's error number (-1 for another kind of address).
int DownloadToFile(const std::string& url, const std::string& path) {
    const std::string scheme = crest::net::UrlScheme(url);
    // Tested before the target is touched, so a refused address leaves an earlier file at `path`
    // as it was.
    if (scheme != "http" && scheme != "https") return -1;
    const crest::http::HttpServiceSettings settings = ModuleHttpSettings();
    crest::net::HttpRequest request;
    request.url = url;
    request.user_agent = settings.user_agent;
    if (settings.use_timeouts) {
        request.timeouts.connect = settings.connect_timeout;
        request.timeouts.send = settings.send_timeout;
        request.timeouts.receive = settings.receive_timeout;
    } else {
        request.timeouts.connect = request.timeouts.send = request.timeouts.receive =
            std::chrono::milliseconds(0);
    }
    // Set outside the branch above, so the limit on the whole transfer and the size limit below
    // hold even when the single timeouts are switched off.
    request.timeouts.total = settings.total_timeout;  // a photo is small
    request.max_body_bytes = settings.max_answer_bytes;
    // Streamed to a file beside the target, which it replaces once complete.
    PageFile file(path);
    if (!file.is_open()) return 1;
    // Runs while HttpPerform is working and holds `file` by reference, so `file` must outlive that
    // call. The returned stream state reports a failed write, such as a full disk, back to the
    // transfer.
    request.body_sink = [&file](std::string_view piece) {
        file.stream().write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(file.stream());
    };
    const crest::net::HttpResponse response = crest::net::HttpPerform(request);
    // A transfer that got no answer but carries no error number becomes 1, because 0 would tell
    // the caller that the photo had arrived.
    if (!response.answered()) return response.curl_code != 0 ? response.curl_code : 1;
    // The body of an error page has gone to the side file by now. Returning before Commit keeps it
    // from replacing the target; a 404 comes back as 404.
    if (response.status < 200 || response.status > 299) return static_cast<int>(response.status);
    return file.Commit() ? 0 : 1;
}

// The document owns the nodes it creates, so nothing is freed here. The text is converted from
// UTF-8 to ANSI because WriteXmlFile declares the file as gbk; the conversion and the declaration
// have to be changed together.
void AddChild(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, const char* name,
              const std::string& utf8) {
    tinyxml2::XMLElement* element = doc.NewElement(name);
    // A text node even when empty, so the element is written with both tags.
    element->InsertEndChild(doc.NewText(Utf8ToAnsi(utf8).c_str()));
    parent->InsertEndChild(element);
}

}  // namespace

// `folder` works in both directions: it comes in as the directory for the photos and leaves as the
// path of the round picture. On failure it is unchanged, so callers must pass a copy if they still
// need the directory.
int Public::DownloadHeadPicAndCut(std::string url, std::string userID, std::string& folder) {
    const RoutineLog log("下载头像并切割函数", "DownloadHeadPicAndCut");
    log.Entry();
    log.Value("原头像路径:", url);
    log.Value("处理后头像路径:", folder);
    std::string temp;
    std::string round;
    // The ID becomes a file name, so it is first reduced to a plain base name; if nothing remains
    // of it, the call ends before any download.
    const std::string user = SafeBaseName(userID);
    // The download name temp.jpg is the same for every pupil, so two calls on one folder must not
    // run at the same time, or one pupil's photo could end up under the other's ID.
    if (user.empty() || !ChildPath(folder, "temp.jpg", &temp) ||
        !ChildPath(folder, user + ".jpg", &round)) {
        log.Text("头像保存路径无效！");
        return 0;
    }
    const int status = DownloadToFile(url, temp);
    log.Value("URLDownloadToFile返回值:", std::to_string(status));
    if (status != 0) {
        log.Text(url + "文件下载失败！");
        return 0;
    }
    log.Text(url + "文件下载成功！");
    std::error_code ec;
    // A round picture already on disk is used as it stands, and a new one is drawn only when that
    // file is gone. The download above runs in both cases, and its failure ends the call even if a
    // round picture exists.
    if (!fs::exists(round, ec)) {
        if (GetCircleImage(temp, round) != 1) {
            log.Text("图片文件切割失败！");
            return 0;
        }
        log.Text("图片文件切割成功！");
    }
    folder = round;
    log.Exit();
    return 1;
}

// Returns 1 only after the target has been saved; loading or saving errors are logged and give 0.
int Public::GetCircleImage(std::string source, std::string target) {
    const RoutineLog log("将方形的头像转换为圆形的头像函数", "GetCircleImage");
    log.Entry();
    log.Value("方形头像路径:", source);
    log.Value("圆形头像路径:", target);
    QImage picture;
    std::string error;
    if (!crest::gfx::LoadImageFile(source, &picture, &error)) {
        log.Value("图片加载失败:", error);
        return 0;
    }
    // The circle is as wide as the shorter side and the picture is neither scaled nor centred: a
    // 300 by 200 photo gives a 200 by 200 result showing columns 0 to 199.
    const int side = std::min(picture.width(), picture.height());
    QImage round(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this the corners outside the circle would show
    // them.
    round.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with `round` before the image
        // is saved.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setPen(Qt::NoPen);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        // The photo serves as the brush's texture, which starts at the top left corner, so filling
        // the circle copies just the pixels inside it.
        painter.fillPath(circle, QBrush(picture.convertToFormat(QImage::Format_ARGB32)));
    }
    // PNG is named explicitly because the target ends in .jpg when DownloadHeadPicAndCut calls,
    // and JPEG cannot store the transparent corners.
    if (!crest::gfx::SaveImageFile(round, target, crest::gfx::ImageFormat::kPng, -1, &error)) {
        log.Value("图片保存失败:", error);
        return 0;
    }
    log.Exit();
    return 1;
}

// Replaces the whole list on each call rather than adding to it. An empty `pupils` still writes a
// file, with a bare students element.
int Public::WriteXmlFile(std::vector<RollCallStudent> pupils, std::string path) {
    const RoutineLog log("写入xml文件函数", "WriteXmlFile");
    log.Entry();
    log.Value("xml保存路径:", path);
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"gbk\""));
    tinyxml2::XMLElement* root = doc.NewElement("students");
    doc.InsertEndChild(root);
    for (const RollCallStudent& pupil : pupils) {
        tinyxml2::XMLElement* student = doc.NewElement("student");
        root->InsertEndChild(student);
        AddChild(doc, student, "id", pupil.UserID);
        AddChild(doc, student, "name", pupil.UserName);
        AddChild(doc, student, "sex", pupil.Gender);
        AddChild(doc, student, "photo", pupil.PhotoPath);
        AddChild(doc, student, "state", pupil.State);
    }
    // Written beside the file and moved over it, so a reader never sees half a list.
    const std::string temp = path + ".tmp";
    tinyxml2::XMLError result = doc.SaveFile(temp.c_str());
    if (result == tinyxml2::XML_SUCCESS) {
        std::error_code ec;
        // On success the old list is replaced in one step; on failure it stays in place and the
        // temporary file is removed.
        fs::rename(temp, path, ec);
        if (ec) {
            fs::remove(temp, ec);
            // A failed move is recorded as an XML error so that the single test below covers both
            // saving and moving.
            result = tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
        }
    }
    log.Value("SaveFile返回结果:", std::to_string(static_cast<int>(result)));
    if (result != tinyxml2::XML_SUCCESS) {
        log.Text("xml写入失败！");
        return 0;
    }
    log.Text("xml写入成功！");
    log.Exit();
    return 1;
}

}  // namespace deskpanel
