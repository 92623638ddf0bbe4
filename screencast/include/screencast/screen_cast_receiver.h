#pragma once
// The object behind a Mirrorcast handle: the host's window, the network and
// decoding side, and the SDL renderer, with the life cycle of the exports.

#include <memory>
#include <string>

#include "screencast/cast_receiver.h"
#include "screencast/host_window.h"
#include "screencast/receiver_settings.h"
#include "screencast/sdl_renderer.h"

namespace crest::cast {

class ScreenCastReceiver {
  public:
    // `host` may be null (a null host window); Init then fails.
    explicit ScreenCastReceiver(std::unique_ptr<HostWindow> host);
    ~ScreenCastReceiver();

    // Sets up the decoder and renderer and starts listening on `port`; false
    // for a null host window, a bad port or address, or a listener that
    // cannot start. `base` carries the settings other than port and filter.
    bool Init(int port, const char* client_ip, ReceiverSettings base = {});

    void SetShowMode(int mode);
    bool Run();
    int State() const;
    void Stop();

    CastReceiver* core() { return receiver_.get(); }
    SdlRenderer* renderer() { return renderer_.get(); }

  private:
    std::unique_ptr<HostWindow> host_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<CastReceiver> receiver_;
    bool running_ = false;
};

}  // namespace crest::cast
