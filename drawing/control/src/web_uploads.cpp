/*
 * Posts a prepared file to a web address on a background thread, with one current job for images
 * and one for documents. Start checks the address, cancels the earlier job of that kind and gives
 * a detached worker everything it needs. The worker reads the file, deletes it, sends the body and
 * reports through UploadJob::End, which wakes those blocked in WaitEnded. The job's mutex guards
 * the state and status that both sides share.
 */
#include "drawing/control/web_uploads.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "drawing/control/web_address.h"
#include "platform/net/http_client.h"
#include "platform/thread/named_thread.h"

namespace crest::ink {
namespace {

// The answer to an upload is read and dropped; a long one is cut here.
constexpr std::size_t kMaxUploadAnswerBytes = 1u << 20;

struct UploadRequest {
    std::string url;
    TransferFile file;
    TransferSettings settings;
    // Lives as long as the worker's closure, and so until after the job has ended.
    std::shared_ptr<void> moduleHold;
};

}  // namespace

UploadJob::State UploadJob::GetState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

long UploadJob::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// True once the job has left kRunning, false if the limit passes first. The state is tested before
// waiting, so a job that has already ended returns at once.
bool UploadJob::WaitEnded(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, limit, [this] { return state_ != State::kRunning; });
}

void UploadJob::End(State state, long status) {
    {
        // Both change under one lock, so whoever sees the end also finds its status.
        std::lock_guard lock(mutex_);
        state_ = state;
        status_ = status;
    }
    ended_.notify_all();
}

WebUploads::WebUploads(TransferSettings settings) : settings_(std::move(settings)) {}

// The workers are detached and share their jobs, so this asks them to stop but does not wait for
// them.
WebUploads::~WebUploads() {
    if (image_) image_->Cancel();
    if (document_) document_->Cancel();
}

std::shared_ptr<UploadJob> WebUploads::Current(UploadKind kind) const {
    return kind == UploadKind::kImage ? image_ : document_;
}

bool WebUploads::Start(UploadKind kind, const std::string& url, TransferFile file) {
    const auto address = SplitWebAddress(url);
    if (!address) {
        spdlog::warn("drawing control: upload refused: not an http or https address");
        return false;
    }
    std::shared_ptr<UploadJob>& slot = kind == UploadKind::kImage ? image_ : document_;
    if (slot) slot->Cancel();

    auto job = std::make_shared<UploadJob>();
    auto request = std::make_unique<UploadRequest>(
        RequestUrl(*address), std::move(file), settings_,
        settings_.holdModule ? settings_.holdModule() : std::shared_ptr<void>());
    try {
        // The closure owns the request and shares the job, so the worker does not touch this
        // object. The captured pointer is const, yet the file it points to can still be moved
        // from.
        crest::thread::StartNamed("web-upload", [job, request = std::move(request)] {
            std::ifstream in(request->file.Path(), std::ios::binary);
            std::string body((std::istreambuf_iterator<char>(in)), {});
            // istreambuf_iterator bypasses the stream's flags, so a full read leaves the stream
            // good; a file that did not open has failbit set without eofbit.
            if (!in.good() && !in.eof()) body.clear();
            in.close();
            // The body is in memory: the file goes now, so it is gone by the
            // time anyone hears that the upload ended.
            { TransferFile done = std::move(request->file); }
            if (body.empty()) {
                job->End(UploadJob::State::kFailed, 0);
                return;
            }
            net::HttpRequest post;
            post.method = "POST";
            post.url = request->url;
            // No header of our own: libcurl's form Content-Type and Expect go.
            post.headers = {"Content-Type:", "Expect:"};
            post.body = std::move(body);
            post.timeouts.connect = request->settings.uploadConnect;
            post.timeouts.send = request->settings.stall;
            post.timeouts.receive = request->settings.stall;
            post.timeouts.total = request->settings.total;
            post.max_body_bytes = kMaxUploadAnswerBytes;
            // The flag is part of the job, which the closure keeps alive for the whole request.
            post.cancel = &job->cancel_;
            const net::HttpResponse answer = net::HttpPerform(post);
            // kSent means that the server answered at all: a 500 also ends as kSent, with 500 as
            // the status.
            if (answer.error == net::HttpError::kCancelled)
                job->End(UploadJob::State::kCancelled, 0);
            else if (answer.answered())
                job->End(UploadJob::State::kSent, answer.status);
            else
                job->End(UploadJob::State::kFailed, 0);
        }).detach();
    } catch (const std::system_error& e) {
        spdlog::error("drawing control: no worker for an upload: {}", e.what());
        return false;
    }
    // Set only once a worker exists, so Current does not hand out a new job that nothing would
    // ever end.
    slot = std::move(job);
    return true;
}

}  // namespace crest::ink
