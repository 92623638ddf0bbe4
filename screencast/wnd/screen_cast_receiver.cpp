#include "screencast/screen_cast_receiver.h"

#include <cstring>

#include "screencast/cast_log.h"

namespace crest::cast {

ScreenCastReceiver::ScreenCastReceiver(std::unique_ptr<HostWindow> host) : host_(std::move(host)) {}

ScreenCastReceiver::~ScreenCastReceiver() { Stop(); }

bool ScreenCastReceiver::Init(int port, const char* client_ip, ReceiverSettings base) {
    if (!host_ || receiver_) return false;
    const char* filter = client_ip ? client_ip : "";
    CastLog("init初始化，iPort=%d, lpClientIP=%s", port, filter);
    if (port < 0 || port > 65535) {
        CastLog("port %d out of range", port);
        return false;
    }
    if (std::strlen(filter) > kMaxClientFilter) {
        // A cut address would filter on a different address; refuse it.
        CastLog("client address longer than %zu characters refused", kMaxClientFilter);
        return false;
    }
    int width = 0;
    int height = 0;
    host_->ClientSize(width, height);
    CastLog("m_nScreenWidth = %d, m_nScreenHeight = %d", width, height);

    base.port = static_cast<std::uint16_t>(port);
    base.client_filter = filter;
    renderer_ = std::make_unique<SdlRenderer>(*host_, width, height);
    receiver_ = std::make_unique<CastReceiver>(std::move(base), *host_, *renderer_);
    if (!H264Decoder::Available()) CastLog("decoder set-up failed; frames will be dropped");
    return receiver_->StartListening();
}

void ScreenCastReceiver::SetShowMode(int mode) {
    CastLog("SetShowMode");
    CastLog("设置显示方式为：%d", mode);
    if (receiver_) receiver_->SetShowMode(mode);
}

bool ScreenCastReceiver::Run() {
    if (!receiver_ || running_ || !receiver_->StartWorkers()) return false;
    running_ = true;
    std::string error;
    const bool drawing = renderer_->Start(&error);
    if (!drawing) CastLog("Could not initialize SDL - %s\n", error.c_str());
    // Decoding runs even so: a sender's end reaches the host through it, and
    // the renderer tries SDL again at the next sender.
    if (!receiver_->StartDecoding()) CastLog("Could not create thread,error = %d", errno);
    return drawing;
}

int ScreenCastReceiver::State() const { return receiver_ ? receiver_->State() : -1; }

void ScreenCastReceiver::Stop() {
    // The receiver goes first: its decode thread feeds the renderer.
    if (receiver_) receiver_->Stop();
    if (renderer_) renderer_->Stop();
}

}  // namespace crest::cast
