#pragma once
// The booth's video window: the frame in which the live camera picture is
// shown. It holds the camera pipeline and the render window the pipeline
// draws into (hosted by the control "Wnd"), and does what the client window
// asks: open or stop a camera, list cameras and sizes, take a photo, turn
// the picture, set the brightness, and show a tip over the picture while a
// camera is switched.
//
//   ui::Owned<VideoWnd> video;
//   video->Create(client, "VedioWnd", {{0, 0, 317, 200}, true, false, true});
//   if (!video->OpenDevice(0, "Doc Camera", "1280*720")) ...

#include <string>
#include <vector>

#include "dorided/capture_settings.h"
#include "dorided/ffmpeg_helper.h"
#include "dorided/frame_sink.h"
#include "dorided/video_play_wnd.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class VideoWnd : public ui::SkinnedWindow {
  public:
    explicit VideoWnd(CaptureSettings settings = {});
    ~VideoWnd() override;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Where the pictures of cameras opened from now on go, in every video
    // window of the process: SDL into the render window unless a test or
    // benchmark gives sinks of its own (an empty factory restores SDL).
    static void SetFrameSinkFactory(FrameSinkFactory factory);

    // Opens the camera `name` at position `index` of the whole camera list
    // at the size `size` ("W*H") and starts decoding into the render window;
    // brightness and turn are kept over later openings. False (logged with
    // the pipeline's reason) when the camera did not open.
    bool OpenDevice(int index, const std::string& name, const std::string& size);
    // Stops the camera when one runs.
    void StopDevice();
    void ListDevices(std::vector<std::string>& names);
    void ListSizes(const std::string& name, std::vector<std::string>& sizes);
    int GetBrightness() const { return camera_.GetBrightness(); }
    void SetBrightness(int value) { camera_.SetBrightness(value); }
    // Writes the next picture to `path`; true when it was written.
    bool TakePhoto(const std::string& path) { return camera_.TakePhoto(path); }
    // A quarter turn of the picture, left or right.
    void RotateVideo(bool left) { camera_.Rotate(left); }
    // Repaints the picture's frame.
    void InvalidateVideo();
    // Shows or hides the picture (and with it the render window).
    void ShowVideo(bool show);
    // Shows or hides the tip over the window's whole height with `text`,
    // and disables the settings window ("ParamSetWnd") until the client
    // window enables it again.
    void ShowTip(bool show, const std::string& text);

    win::Hwnd GetRenderWindow() const { return render_.GetHWND(); }
    const CFFmpegHelper& camera() const { return camera_; }

  protected:
    void InitWindow() override;
    void OnDestroy() override;

  private:
    CFFmpegHelper camera_;
    CVideoPlayWnd render_;
    ui::CWndUI* host_ = nullptr;
    ui::Control* activeX_ = nullptr;
    ui::Control* videoHor_ = nullptr;
    ui::Control* tip_ = nullptr;
    ui::Label* tipText_ = nullptr;
};

}  // namespace crest::booth
