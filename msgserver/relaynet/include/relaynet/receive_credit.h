#pragma once
// What one connection may have waiting inside the server: the bytes it sent
// that are queued for reassembly, part of a frame, or cut into events on
// their way to the host. Reading from the connection pauses while they are
// over the cap and resumes once the host has taken enough, so a client that
// sends faster than the host takes is slowed by TCP, not held in memory.
//
// Lock order: the table lock, then a credit's lock, then the strand the
// resume is posted to (which never calls back while holding its own).

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace relaynet {

class ReceiveCredit {
  public:
    // `resume` is called, without the credit's lock, when a paused
    // connection may read again.
    ReceiveCredit(std::size_t cap, std::function<void()> resume)
        : cap_(cap), resume_(std::move(resume)) {}

    // Counts `bytes` just received; false when the connection must pause.
    bool Take(std::size_t bytes);
    // Gives `bytes` back; resumes a paused connection once under the cap.
    void Give(std::size_t bytes);
    // Ends a pause without waiting (the connection is closing and must
    // read its end); true when it was paused.
    bool EndPause();
    std::size_t held() const;

  private:
    const std::size_t cap_;
    const std::function<void()> resume_;
    mutable std::mutex mutex_;  // guards held_ and paused_
    std::size_t held_ = 0;
    bool paused_ = false;
};

// A share of a connection's waiting bytes, given back when it goes: it
// travels with the bytes, from the receive to the event the host took.
class HeldBytes {
  public:
    HeldBytes() = default;
    HeldBytes(std::shared_ptr<ReceiveCredit> credit, std::size_t bytes)
        : credit_(std::move(credit)), bytes_(bytes) {}
    ~HeldBytes() { Release(); }
    HeldBytes(HeldBytes&& other) noexcept;
    HeldBytes& operator=(HeldBytes&& other) noexcept;
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    std::size_t bytes() const { return bytes_; }
    // Adds `other` (a share of the same connection) to this one.
    void Merge(HeldBytes other);
    // Takes up to `bytes` of this share into a share of its own.
    HeldBytes Split(std::size_t bytes);
    void Release();

  private:
    std::shared_ptr<ReceiveCredit> credit_;
    std::size_t bytes_ = 0;
};

}  // namespace relaynet
