/*
 * Uploads a live course's materials and shared files to the classroom's FTP server and registers
 * them with the web service as course attachments. OnFileDownloadList adds the files named in a
 * command to the classroom state, then StartMaterialUpload runs MaterialUploadThread on a named
 * thread. That thread claims its paths under materials_mutex, so several uploads can run side by
 * side, and works through them one by one. The hub keeps its threads with a done flag each;
 * StopMaterialUploads sets stopping_ first and then joins them.
 */
#include "comm/material_upload.h"

#include <glog/logging.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/file_paths.h"
#include "base/file_types.h"
#include "base/local_time.h"
#include "comm/command_text.h"
#include "comm/communicate.h"
#include "comm/outside_names.h"
#include "platform/net/ftp_client.h"
#include "platform/text/codepage.h"
#include "platform/thread/named_thread.h"
#include "webservices/web_server.h"

namespace crest::comm {
namespace {

constexpr const char* kMaterialFolder = "课堂资料";
constexpr double kUploadLimitMb = 200;

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Appends the non-empty '/'-parts of `part` to `path`, one '/' before each.
void AppendParts(std::string& path, std::string_view part) {
    // Skipping empty pieces means slashes at the ends of a part do not double up: "/a//b/"
    // appended to "x" gives "x/a/b".
    for (const std::string& piece : SplitString(part, '/')) {
        if (piece.empty()) continue;
        path += '/';
        path += piece;
    }
}

// The whole text must be a number. "21x" is refused although from_chars has stored 21 in `value`
// by then, so a caller must not use `value` after false.
bool ReadNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Copies the file to the run's Temp folder under its own name; the copy's
// path, or empty when it could not be made.
std::string CopyToTemp(const std::string& file, const std::string& temp_folder) {
    const std::string copy = FileInFolder(temp_folder, lectern::GetFileNameFromPath(file));
    std::error_code error;
    if (!copy.empty() &&
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing,
                                   error)) {
        LOG(INFO) << "file upload server CopyFile success! path:" << copy;
        return copy;
    }
    LOG(ERROR) << "file upload server CopyFile failed! path:" << copy;
    return {};
}

}  // namespace

// Splitting at '/' puts the scheme in part 0, the empty text between the two slashes in part 1 and
// host:port in part 2, so the folders begin at part 3. At least five parts are required, and the
// port must be given and lie in 1 to 65535; otherwise the result is nullopt.
std::optional<FtpUrlParts> SplitFtpUrl(const std::string& url) {
    const auto parts = SplitString(url, '/');
    if (parts.size() < 5) return std::nullopt;
    const auto host_port = SplitString(parts[2], ':');
    if (host_port.size() < 2) return std::nullopt;
    FtpUrlParts result;
    result.host = host_port[0];
    if (result.host.empty() || !ReadNumber(host_port[1], result.port) || result.port <= 0 ||
        result.port > 65535) {
        return std::nullopt;
    }
    result.folders.assign(parts.begin() + 3, parts.end());
    return result;
}

// A page named after a document stands for that document: "notes.docx.html" loses the five
// characters of ".html" and becomes "notes.docx", while "notes.html" and "slides.pptx.html" come
// back unchanged. The comparison is case-sensitive.
std::string PublishedFile(const std::string& path) {
    if (!EndsWith(path, ".html")) return path;
    const std::string source = path.substr(0, path.size() - 5);
    for (const char* extension : {".docx", ".doc", ".xls", ".xlsx", ".txt"}) {
        if (EndsWith(source, extension)) return source;
    }
    return path;
}

// Joins the same parts in the same order as AttachmentLink; change both together, or the
// registered links no longer follow the upload folder.
std::string RemoteMaterialFolder(const FtpUrlParts& url, const std::string& account_path,
                                 const std::string& course_key) {
    std::string folder;
    for (const std::string& part : url.folders) AppendParts(folder, part);
    AppendParts(folder, account_path);
    AppendParts(folder, kMaterialFolder);
    AppendParts(folder, course_key);
    return folder.empty() ? "/" : folder;
}

std::string AttachmentLink(const std::string& url, const std::string& account_path,
                           const std::string& course_key, const std::string& name) {
    std::string link = url;
    // Only the scheme changes: "ftp" elsewhere in the link is part of a name.
    if (link.size() >= 4 && (link[0] == 'f' || link[0] == 'F') &&
        (link[1] == 't' || link[1] == 'T') && (link[2] == 'p' || link[2] == 'P') &&
        link[3] == ':') {
        link = "http" + link.substr(3);
    }
    while (EndsWith(link, "/") && !EndsWith(link, "//")) link.pop_back();
    // AppendParts puts a slash before each part, so a single trailing one was removed above; an
    // ending of "//" is kept, which leaves a bare scheme whole.
    AppendParts(link, account_path);
    AppendParts(link, kMaterialFolder);
    AppendParts(link, course_key);
    link += '/';
    link += name;
    return link;
}

// Runs on a thread of its own. It ends without notifying the hub when no new path is offered, when
// the FTP address cannot be split, or when the hub is found stopping before a file. A file that
// fails is logged and skipped, and the rest still go on.
int MaterialUploadThread(CCommunicate& hub) {
    const MaterialUploadContext context = hub.Owner().MaterialUpload();
    const std::string& key = context.course_key;
    std::vector<lectern::CourseAttachment> attachments;
    lectern::WebServer::GetCourseAttachments(context.web_base, key, context.room_id, attachments);

    // What no thread offered before; each path goes to one thread only.
    std::vector<std::string> offered;
    {
        ClassroomState& state = hub.Owner().State();
        // Held for the collecting alone and released before the transfers, so slow network work
        // does not block others that need these lists. A claimed path stays in m_vecUploadedFiles
        // whatever becomes of its upload.
        std::lock_guard lock(state.materials_mutex);
        auto& uploaded = state.m_vecUploadedFiles;
        const auto offer = [&](const std::string& path) {
            if (path.empty() || std::find(uploaded.begin(), uploaded.end(), path) != uploaded.end())
                return;
            uploaded.push_back(path);
            offered.push_back(path);
        };
        for (const FileItem& material : state.m_vecMaterials) offer(material.Path);
        for (const std::string& shared : state.m_vecSharedFiles) offer(shared);
    }
    if (offered.empty()) return 0;

    const auto url = SplitFtpUrl(context.ftp.url);
    if (!url) {
        LOG(ERROR) << "The classroom's FTP address names no host, port and folder; nothing is "
                      "uploaded: "
                   << context.ftp.url;
        return 0;
    }
    net::FtpSettings settings;
    settings.connect_timeout = std::chrono::milliseconds(3000);
    settings.connect_retries = 2;
    settings.passive = true;
    settings.path_encoding = text::AnsiCodePage();
    settings.create_missing_folders = true;
    const net::FtpClient ftp({url->host, url->port, context.ftp.user, context.ftp.password},
                             settings);
    const std::string remote_folder = RemoteMaterialFolder(*url, context.ftp.path, key);
    const net::FtpProgress keep_going = [&hub](std::uint64_t, std::uint64_t) {
        return !hub.Stopping();
    };

    for (const std::string& path : offered) {
        if (hub.Stopping()) return 0;
        const std::string file = PublishedFile(path);
        const std::string name = lectern::GetFileNameFromPath(file);
        // Compared by name alone, since all files go into one remote folder: of "a/notes.docx" and
        // "b/notes.docx" the second is skipped once the first is registered.
        if (std::any_of(attachments.begin(), attachments.end(),
                        [&](const lectern::CourseAttachment& a) { return a.name == name; })) {
            LOG(INFO) << "The course lists " << name << " already; it is not uploaded again";
            continue;
        }
        // Remote viewers get links only to files that are there.
        if (lectern::IsFileLargerThan(file, kUploadLimitMb)) {
            LOG(ERROR) << "file upload server: larger than 200 MB, not uploaded or registered! "
                          "path:"
                       << file;
            continue;
        }
        std::string source = CopyToTemp(file, context.temp_folder);
        if (source.empty()) source = file;
        const net::FtpResult result = ftp.Upload(source, remote_folder + '/' + name, keep_going);
        if (!result) {
            LOG(ERROR) << "file upload server failed! "
                       << (result.message.empty() ? "connect service failed! " : result.message)
                       << " path:" << source;
            continue;
        }
        LOG(INFO) << "file upload server success! path:" << source;
        // The course lists it from now on (a page and its document are one file).
        attachments.push_back({});
        attachments.back().name = name;
        lectern::WebServer::AddCourseAttachment(
            context.web_base, name, AttachmentLink(context.ftp.url, context.ftp.path, key, name),
            lectern::FormatLocalTime(1, lectern::CurrentLocalTime()),
            lectern::GetFileTypeCode(path), key, lectern::GetFileSizeText(file), context.user_id,
            context.user_name, context.room_id);
    }
    hub.NotifyMaterialUpload(key);
    return 0;
}

// ---- the hub's side ----

void CCommunicate::OnFileDownloadList(const std::string& command) {
    const auto fields = SplitString(command, '|');
    if (fields.size() >= 3 && fields[1] == "PT_FileDownloadList") {
        int count = 0;
        // A text such as "3x" leaves 3 in `count`, so a refused number is set back to 0.
        if (!ReadNumber(fields[2], count)) count = 0;
        const std::string folder = owner_.StudentHandling().download_folder;
        ClassroomState& state = owner_.State();
        std::lock_guard lock(state.materials_mutex);
        auto& shared = state.m_vecSharedFiles;
        // The names start at field 3. A count of 2 reads fields 3 and 4; a count beyond the list
        // stops at the last field, and a negative one reads nothing.
        for (std::size_t i = 3;
             i < fields.size() && i < 3 + static_cast<std::size_t>(std::max(count, 0)); ++i) {
            const std::string path = FileInFolder(folder, fields[i]);
            if (path.empty()) {
                LOG(ERROR) << "A shared file's name is no plain name; it is not uploaded: "
                           << fields[i];
                continue;
            }
            if (std::find(shared.begin(), shared.end(), path) == shared.end())
                shared.push_back(path);
        }
    }
    // Reached for other commands too, not just a file list. materials_mutex is released by now;
    // the new thread needs it to collect its paths.
    StartMaterialUpload();
}

bool CCommunicate::StartMaterialUpload() {
    const MaterialUploadContext context = owner_.MaterialUpload();
    if (!context.live_course || context.room_id.empty() || stopping_) return false;
    LOG(INFO) << "直播课堂上传上课资料、共享资料！";
    std::lock_guard lock(upload_threads_mutex_);
    // Threads that ended are joined here; the rest when the hub goes.
    for (auto it = upload_threads_.begin(); it != upload_threads_.end();) {
        // A set flag means the upload work is over, so the join is short and may happen under the
        // lock.
        if (it->done->load()) {
            it->thread.join();
            it = upload_threads_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread = crest::thread::StartNamed("material-up", [this, done] {
            // An exception that leaves a thread's function ends the process, so it is caught here.
            // `done` is set after either outcome, or the entry would stay in the list until the
            // hub goes.
            try {
                MaterialUploadThread(*this);
            } catch (const std::exception& error) {
                LOG(ERROR) << "The material upload ended by an error: " << error.what();
            }
            done->store(true);
        });
        upload_threads_.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error& error) {
        LOG(ERROR) << "The material upload thread could not be started: " << error.what();
        return false;
    }
    return true;
}

void CCommunicate::JoinMaterialUploads() {
    std::vector<UploadThread> threads;
    {
        std::lock_guard lock(upload_threads_mutex_);
        // Taking the list out lets the joins, which may last as long as a running upload, happen
        // without the lock.
        threads.swap(upload_threads_);
    }
    for (UploadThread& upload : threads) upload.thread.join();
}

void CCommunicate::StopMaterialUploads() {
    stopping_ = true;
    JoinMaterialUploads();
}

}  // namespace crest::comm
