#include "shared_frame.h"

#include <event2/buffer.h>

namespace crest::comm {
namespace {

// Frames below this size are copied: copies pack into the buffer's chunks
// (of up to this size) and go out in few large writes, where a reference per
// small frame costs an allocation and a write vector entry of its own. A
// frame this large takes a chunk of its own either way, so a reference only
// saves the copy.
constexpr std::size_t kReferenceFrom = 4096;

}  // namespace

bool SharedFrame::AppendTo(evbuffer* output, std::size_t from) {
    const char* data = bytes_.data() + from;
    const std::size_t size = bytes_.size() - from;
    if (size < kReferenceFrom) return evbuffer_add(output, data, size) == 0;
    refs_.fetch_add(1, std::memory_order_relaxed);
    if (evbuffer_add_reference(output, data, size, &SharedFrame::Unreferenced, this) == 0) {
        return true;
    }
    Drop();  // a refused reference is not cleaned up by the buffer
    return false;
}

void SharedFrame::Drop() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void SharedFrame::Unreferenced(const void*, std::size_t, void* frame) {
    static_cast<SharedFrame*>(frame)->Drop();
}

}  // namespace crest::comm
