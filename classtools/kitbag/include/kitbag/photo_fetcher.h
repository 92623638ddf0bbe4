#pragma once
// The composing window's photo thread: one pass over the students' photo
// addresses, each downloaded into the work folder unless its file is there
// already. The thread works on its own copy of the (id, address, file) list
// and touches neither the student list nor a control: each finished photo is
// posted to the window, which applies it while that student is still listed.
// It stops early when asked to or when the window is gone.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace kitbag {

struct PhotoJob {
    std::string id;
    std::string url;
    std::string file;
};

// The payload posted for each photo.
struct PhotoReady final : crest::win::Payload {
    std::string id;
    std::string file;
    bool ok = false;  // false: the download failed (the default picture stays)
};

class PhotoFetcher {
  public:
    PhotoFetcher() = default;
    ~PhotoFetcher() { Stop(); }
    PhotoFetcher(const PhotoFetcher&) = delete;
    PhotoFetcher& operator=(const PhotoFetcher&) = delete;

    // Starts a pass that posts `message` with a PhotoReady to `window` for
    // each job. A pass still running is stopped first.
    void Start(crest::win::Hwnd window, crest::win::MessageId message, std::vector<PhotoJob> jobs);
    // Asks the pass to stop (a download under way is given up) and waits for it.
    void Stop();

  private:
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace kitbag
