// The library's other readers of outside bytes; the first byte picks one:
//   0  a multicast datagram, through its event and the delivery thread to
//      the host, as the receive handler passes it on;
//   1  the name of a client's upload (ANSI code page), split and created
//      beneath a save folder;
//   2  a text between the host (UTF-8) and the wire (ANSI code page).
// A datagram reaches the host as well-formed UTF-8, an upload never lands
// outside its folder, and a host text survives the way to the wire and back.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/text/codepage.h"
#include "relaynet/event_delivery.h"
#include "relaynet/event_queue.h"
#include "relaynet/host_sink.h"
#include "relaynet/host_text.h"
#include "relaynet/multicast_part.h"
#include "relaynet/upload_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The host's side of the delivery thread: each delivery, handed over to
// the fuzzing thread.
class WaitingSink final : public relaynet::HostSink {
  public:
    struct Delivery {
        int k = -1;
        std::uintptr_t wparam = 0;
        std::string payload;
        std::string sender;
    };
    void Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) override {
        {
            std::lock_guard lock(mutex_);
            got_.push_back({k, wparam, std::move(payload), std::move(sender)});
        }
        arrived_.notify_one();
    }
    Delivery Next() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return !got_.empty(); });
        Delivery next = std::move(got_.front());
        got_.pop_front();
        return next;
    }

  private:
    std::mutex mutex_;  // guards got_
    std::condition_variable arrived_;
    std::deque<Delivery> got_;
};

// One delivery thread for the whole run, as the server has.
struct Delivery {
    Delivery() { thread.Start(); }
    relaynet::EventQueue events;
    relaynet::SaveQueue saves{1 << 16};
    WaitingSink sink;
    relaynet::EventDelivery thread{events, saves, sink};
};

void Datagram(std::string_view bytes) {
    static Delivery delivery;
    auto event = relaynet::DatagramEvent(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!event) return;
    Check(bytes.size() >= 28 && event->payload == bytes.substr(28));
    Check(event->length == bytes.size() - 27);
    const std::string payload = event->payload;
    const std::uint32_t length = event->length;
    delivery.events.Push(std::move(*event));
    const WaitingSink::Delivery got = delivery.sink.Next();
    Check(delivery.saves.size() == 0);
    Check(got.k == 0 && got.sender.empty());
    const std::string_view sent = std::string_view(payload).substr(0, payload.find('\0'));
    const std::string_view text = std::string_view(got.payload).substr(0, got.payload.find('\0'));
    Check(crest::text::IsValidUtf8(text));
    // The declared length stays unless the text was converted.
    if (got.payload == payload) {
        Check(got.wparam == length);
    } else {
        Check(got.payload == relaynet::WireToHost(sent) && got.wparam == got.payload.size() + 1);
    }
}

void UploadName(std::string_view wire) {
    static const crest::fuzz::ScratchFolder folder("relaynet-uploads");
    // The name as the server reads it from a frame: up to its NUL.
    const auto name = crest::text::AnsiToUtf8Strict(wire.substr(0, wire.find('\0')));
    if (!name) return;
    const auto parts = relaynet::SplitUploadName(*name);
    if (!parts) return;
    fs::path expected = folder.path();
    for (const std::string& part : *parts) {
        Check(!part.empty() && part != "." && part != "..");
        Check(part.find_first_of("/\\") == std::string::npos);
        expected /= part;
    }
    // Only names whose path this check can still name are created: a tree
    // deeper than the system's path length is made all the same, but is
    // neither looked at nor removed by a path.
    if (parts->size() > 16 || name->size() > 1024) return;
    const auto file = relaynet::UploadFile::Create(folder.path(), *name, 16);
    if (file) {
        Check(file->Append("0123456789abcdef") && !file->Append("x"));
        std::error_code error;
        Check(fs::is_regular_file(fs::symlink_status(expected, error)));
        Check(fs::file_size(expected, error) == 16);
    }
    // Each name starts in an empty folder.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder.path(), ignored))
        fs::remove_all(entry.path(), ignored);
}

void HostText(std::string_view bytes) {
    const std::string host = relaynet::WireToHost(bytes);
    Check(crest::text::IsValidUtf8(host));
    // A wire text in the code page comes back from the host as it went.
    if (crest::text::AnsiToUtf8Strict(bytes)) Check(relaynet::HostToWire(host) == bytes);
    relaynet::HostToWire(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Datagram(bytes);
            break;
        case 1:
            UploadName(bytes);
            break;
        default:
            HostText(bytes);
            break;
    }
    return 0;
}
