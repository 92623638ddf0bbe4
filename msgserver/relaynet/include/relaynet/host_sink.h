#pragma once
// Where events leave the library: the host window, or a test's recorder.

#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace relaynet {

class HostSink {
  public:
    virtual ~HostSink() = default;
    // Delivers event k (message 1124 + k) and returns when the host is done
    // with it; `payload` is released afterwards. `sender` is the registered
    // name of the client it came from (empty: none).
    virtual void Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) = 0;
};

// Sends message 1124 + k to the host window and waits for it. lParam points
// to the payload bytes (a NUL follows them); the borrowed data of the message
// is a HostEvent with the same bytes and the sender's name. Both are valid
// only during the call.
class WindowHostSink final : public HostSink {
  public:
    explicit WindowHostSink(crest::win::Hwnd hwnd) : hwnd_(hwnd) {}
    void Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) override;

  private:
    crest::win::Hwnd hwnd_;
};

}  // namespace relaynet
