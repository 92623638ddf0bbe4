#include "dorided/video_wnd.h"

#include <strings.h>
#include <mutex>

#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "dorided/device_enumerator.h"
#include "dorided/sdl_renderer.h"
#include "platform/win/native_window.h"
#include "platform/win/window.h"
#include "skin/Vedio.h"

namespace crest::booth {

namespace skin = crest::skin::Vedio;

namespace {

std::mutex g_sinkMutex;
FrameSinkFactory g_sinks;  // guarded by g_sinkMutex; empty: SDL

FrameSinkFactory CurrentSinks() {
    std::lock_guard lock(g_sinkMutex);
    return g_sinks ? g_sinks : SdlRendererFactory();
}

// The skin's custom control "Wnd" (any letter case) hosts the render window.
std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (strcasecmp(className.c_str(), "Wnd") == 0)
        return std::make_unique<ui::CWndUI>(ui::CWndUI::Kind::kBooth);
    return nullptr;
}

// The settings window of this booth: lookups stay in this process, whose
// titles the booth chose.
void DisableSettingsWindow() {
    if (const win::Hwnd h = win::FindProcessWindowByTitle(kSettingsTitle))
        win::EnableWindow(h, false);
}

}  // namespace

const ui::BindingTable& VideoWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<VideoWnd>("VedioWnd", {"Vedio.xml"})
                                              .Controls(MakeControl)
                                              .Bind(&VideoWnd::host_, skin::Wnd)
                                              .Bind(&VideoWnd::activeX_, skin::ActiveX1)
                                              .Bind(&VideoWnd::videoHor_, skin::vediohor)
                                              .Bind(&VideoWnd::tip_, skin::tip)
                                              .Bind(&VideoWnd::tipText_, skin::tiptext);
    return table;
}
CREST_UI_REGISTER_WINDOW(VideoWnd);

VideoWnd::VideoWnd(CaptureSettings settings) : camera_(std::move(settings)) {}

VideoWnd::~VideoWnd() = default;

void VideoWnd::SetFrameSinkFactory(FrameSinkFactory factory) {
    std::lock_guard lock(g_sinkMutex);
    g_sinks = std::move(factory);
}

void VideoWnd::InitWindow() {
    if (render_.Create(*this) == 0) {
        BoothLog().Write("视频窗口创建失败");
        return;
    }
    host_->Attach(render_.GetHWND());
    // Made here, on the window's thread, so the decoding thread finds it.
    win::NativeWindowId(render_.GetHWND());
}

void VideoWnd::OnDestroy() { StopDevice(); }

bool VideoWnd::OpenDevice(int index, const std::string& name, const std::string& size) {
    camera_.SetFrameSinkFactory(CurrentSinks());
    if (camera_.OpenVideoDevice(name, size, render_.GetHWND(), index)) {
        camera_.SetKeepSettings(true, true);
        camera_.StartDecoding();
        return true;
    }
    BoothLog().Writef("打开设备失败：%s", camera_.GetErrorText().c_str());
    return false;
}

void VideoWnd::StopDevice() {
    if (camera_.IsRunning()) camera_.Stop();
}

void VideoWnd::ListDevices(std::vector<std::string>& names) {
    CDeviceEnumerator().ListVideoDevices(names);
}

void VideoWnd::ListSizes(const std::string& name, std::vector<std::string>& sizes) {
    CDeviceEnumerator().ListVideoSizes(name, sizes);
}

void VideoWnd::InvalidateVideo() { InvalidateRect(activeX_->GetPos()); }

void VideoWnd::ShowVideo(bool show) { videoHor_->SetVisible(show); }

void VideoWnd::ShowTip(bool show, const std::string& text) {
    tip_->SetVisible(show);
    const int height = GetRect().height;
    tip_->SetFixedHeight(height);
    tipText_->SetFixedHeight(height);
    tipText_->SetText(text);
    DisableSettingsWindow();
}

}  // namespace crest::booth
