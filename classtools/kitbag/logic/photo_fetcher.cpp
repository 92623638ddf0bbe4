/*
 * Downloads student photos on a named background thread and posts one result per job to a window.
 * Start ends the earlier pass before launching a new one, and Stop raises a shared flag and joins.
 * The pass tests that flag and the window between jobs.
 */
#include "kitbag/photo_fetcher.h"

#include <sys/stat.h>

#include "kitbag/file_utils.h"
#include "kitbag/operation_log.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace kitbag {

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RunPass(crest::win::Hwnd window, crest::win::MessageId message,
             const std::vector<PhotoJob>& jobs, const std::atomic<bool>& stop) {
    for (const PhotoJob& job : jobs) {
        if (stop.load() || !crest::win::IsWindow(window)) {
            WriteOperationLog("学生头像下载线程 --> 退出随堂提问则停止...");
            return;
        }
        auto ready = std::make_unique<PhotoReady>();
        ready->id = job.id;
        ready->file = job.file;
        // A file already on disk counts as success without a download; the stop flag goes along so
        // that it can also reach a running download.
        ready->ok = FileExists(job.file) || DownloadUrlToFile(job.url, job.file, &stop);
        if (!ready->ok)
            WriteOperationLog("学生头像下载失败：%s --> %s", job.url.c_str(), job.file.c_str());
        // A window that went meanwhile hands the payload back; it is freed here.
        crest::win::PostMessage(window, message, 0, 0, std::move(ready));
    }
}

}  // namespace

void PhotoFetcher::Start(crest::win::Hwnd window, crest::win::MessageId message,
                         std::vector<PhotoJob> jobs) {
    Stop();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    thread_ = crest::thread::StartNamed("photo-fetch",
                                        [window, message, jobs = std::move(jobs), stop = stop_] {
                                            RunPass(window, message, jobs, *stop);
                                        });
}

void PhotoFetcher::Stop() {
    // The flag must be raised before the join, or the join would wait for the remaining jobs.
    if (stop_) stop_->store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace kitbag
