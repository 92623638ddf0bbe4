#pragma once
// One encoded frame that many output buffers share: the sender holds a
// reference, and so does each output buffer a large frame went into until
// it has written the bytes out; the last to let go frees the frame. Small
// frames are copied into the buffers (see AppendTo).

#include <atomic>
#include <memory>
#include <string>

struct evbuffer;

namespace crest::comm {

class SharedFrame {
  public:
    struct Release {
        void operator()(SharedFrame* frame) const { frame->Drop(); }
    };
    using Ref = std::unique_ptr<SharedFrame, Release>;

    static Ref Make(std::string bytes) { return Ref(new SharedFrame(std::move(bytes))); }

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    // Appends the bytes from `from` on to `output` (by reference when
    // large); false (and no reference kept) when the buffer refuses them.
    bool AppendTo(evbuffer* output, std::size_t from);

  private:
    explicit SharedFrame(std::string bytes) : bytes_(std::move(bytes)) {}
    void Drop();
    static void Unreferenced(const void* data, std::size_t length, void* frame);

    std::atomic<int> refs_{1};
    const std::string bytes_;
};

}  // namespace crest::comm
