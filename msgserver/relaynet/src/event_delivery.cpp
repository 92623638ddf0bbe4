#include "relaynet/event_delivery.h"

#include <chrono>
#include <vector>

#include "platform/win/message_loop.h"
#include "relaynet/host_text.h"

namespace relaynet {

int HostEventIndex(std::uint8_t kind) {
    if (kind == kText) return 0;
    if (kind >= kAbnormalDisconnect && kind <= kTestReport) return kind - 10;
    return -1;
}

namespace {

// Texts and names reach the host in UTF-8. wParam keeps the frame's declared
// length unless the conversion changed the text.
void ToHostText(NetEvent& event) {
    const std::size_t nul = event.payload.find('\0');
    const std::string_view text(event.payload.data(),
                                nul == std::string::npos ? event.payload.size() : nul);
    std::string converted = WireToHost(text);
    if (converted == text) return;
    event.payload = std::move(converted);
    event.length = static_cast<std::uint32_t>(event.payload.size() + 1);
}

}  // namespace

void EventDelivery::Start() {
    events_.ClearStop();
    done_ = false;
    thread_ = std::thread([this] { Run(); });
}

void EventDelivery::Stop() {
    if (!thread_.joinable()) return;
    events_.RequestStop();
    // The thread may be waiting in a send to a window of this very thread.
    crest::win::WaitServingSentMessages([this] { return done_.load(); }, std::chrono::hours(24));
    thread_.join();
}

void EventDelivery::Run() {
    std::vector<NetEvent> batch;
    for (;;) {
        events_.WaitSwap(batch);
        for (auto& event : batch) {
            if (IsFileFrame(event.kind)) {
                // The save queue bounds file frames itself; they no longer
                // hold their sender back.
                event.held.Release();
                save_queue_.Push(std::move(event));  // dropped when the queue is full
            } else if (const int k = HostEventIndex(event.kind); k >= 0) {
                if (k <= 4) ToHostText(event);
                sink_.Deliver(k, event.length, std::move(event.payload),
                              std::move(event.sender_name));
            }
            event.held.Release();  // the host has it: the sender may send more
            if (events_.stop_requested()) break;
        }
        batch.clear();  // keeps its room for the next swap
        if (events_.stop_requested()) break;
    }
    done_ = true;
}

}  // namespace relaynet
