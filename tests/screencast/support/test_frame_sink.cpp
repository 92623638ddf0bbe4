/*
 * Records decoded pictures, clears and sender departures so that a test thread can wait for them.
 * Callbacks append or count under a mutex and then notify, and the WaitFor methods recheck their
 * condition on each wake-up. Getters hand out copies, so a test can examine them without holding
 * the lock.
 */
#include "test_frame_sink.h"

#include <thread>

namespace crest::cast::testing {

void TestFrameSink::OnFrame(const AVFrame& picture) {
    SeenPicture seen;
    seen.width = picture.width;
    seen.height = picture.height;
    seen.corrupt = (picture.flags & AV_FRAME_FLAG_CORRUPT) || picture.decode_error_flags != 0;
    // The scan runs along the ninth row of the first plane, so a picture needs at least nine rows.
    // Rows are linesize bytes apart, which may exceed the width.
    const std::uint8_t* row = picture.data[0] + 8 * picture.linesize[0];
    for (int x = 0; x < picture.width; ++x) {
        if (row[x] > 225) {
            seen.marker_x = x;
            break;
        }
    }
    // The sleep comes before the lock, so a slow sink does not hold up threads that read the
    // records.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    std::lock_guard lock(mutex_);
    pictures_.push_back(seen);
    changed_.notify_all();
}

void TestFrameSink::OnClear() {
    std::lock_guard lock(mutex_);
    // Pictures are kept on a clear; a clear after three pictures stores 3.
    clear_marks_.push_back(pictures_.size());
    changed_.notify_all();
}

bool TestFrameSink::WaitFor(const std::function<bool(const std::vector<SeenPicture>&)>& done,
                            std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // `done` runs with mutex_ held, so it must not call pictures(), clears() or clear_marks(),
    // which would lock it again.
    return changed_.wait_for(lock, timeout, [&] { return done(pictures_); });
}

std::vector<SeenPicture> TestFrameSink::pictures() const {
    std::lock_guard lock(mutex_);
    return pictures_;
}

int TestFrameSink::clears() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(clear_marks_.size());
}

std::vector<std::size_t> TestFrameSink::clear_marks() const {
    std::lock_guard lock(mutex_);
    return clear_marks_;
}

void TestNotifier::SenderGone() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
}

bool TestNotifier::WaitFor(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return count_ >= count; });
}

int TestNotifier::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

bool InSenderOrder(const std::vector<SeenPicture>& pictures) {
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        const auto& a = pictures[i - 1];
        const auto& b = pictures[i];
        if (a.width != b.width || a.marker_x < 0 || b.marker_x < 0) continue;
        // From 40 to 48 passes, and 632 to 0 passes as a wrap, but 48 to 40 or a repeated 48
        // fails.
        if (b.marker_x <= a.marker_x && b.marker_x >= 8) return false;  // moved back, not wrapped
    }
    return true;
}

}  // namespace crest::cast::testing
