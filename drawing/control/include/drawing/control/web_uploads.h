#pragma once
// Uploads of the control: the board picture or the drawing document sent
// as the raw body of a POST, on a worker of its own, one running upload per
// kind. A new upload of a kind cancels the running one and does not wait
// for it; the workers touch no board, only their own request and file, and
// report to nobody (the host is not told how an upload went).
//
//   auto file = TransferFile::Create(".bmp");
//   board.SaveImage(file->Path());
//   uploads.Start(UploadKind::kImage, url, std::move(*file));

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "drawing/control/transfer_file.h"
#include "drawing/control/transfer_settings.h"

namespace crest::ink {

enum class UploadKind { kImage, kDocument };

// One upload, shared by its worker and whoever watches it.
class UploadJob {
  public:
    enum class State { kRunning, kSent, kFailed, kCancelled };

    // Asks the worker to stop; it ends soon after, without being waited for.
    void Cancel() { cancel_ = true; }
    State GetState() const;
    // The status the server answered (0 when none came).
    long Status() const;
    // Waits until the worker ended; false when it still runs after `limit`.
    bool WaitEnded(std::chrono::milliseconds limit) const;

  private:
    friend class WebUploads;
    void End(State state, long status);

    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;  // guards state_ and status_
    mutable std::condition_variable ended_;
    State state_ = State::kRunning;
    long status_ = 0;
};

class WebUploads {
  public:
    explicit WebUploads(TransferSettings settings = TransferSettings::Load());
    // Cancels the running uploads; does not wait for them.
    ~WebUploads();
    WebUploads(const WebUploads&) = delete;
    WebUploads& operator=(const WebUploads&) = delete;

    // Sends `file` to `url` (http or https; the port 80 or 443 unless it
    // names one) on a new worker, which removes the file when it ends. A
    // running upload of the kind is cancelled first. False, starting nothing,
    // for another kind of address or a worker that cannot start.
    bool Start(UploadKind kind, const std::string& url, TransferFile file);
    // The last upload started of a kind; null before the first.
    std::shared_ptr<UploadJob> Current(UploadKind kind) const;

  private:
    TransferSettings settings_;
    std::shared_ptr<UploadJob> image_;     // GUI thread only
    std::shared_ptr<UploadJob> document_;  // GUI thread only
};

}  // namespace crest::ink
