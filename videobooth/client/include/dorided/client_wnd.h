#pragma once
// The booth's full-screen client window "ClientWnd" and its controller. It
// hosts the video window ("Video") and the picture window ("Pic"), makes
// the tool bar, the expand button, the photo list and the settings window,
// opens a camera at start, switches camera and picture size on request,
// takes photos, shows a photo instead of the live picture, moves, zooms and
// turns the picture (view_geometry.h), and binds the sketchpad library
// "Develop/libquillpad.so" by name at each use.
//
// The other booth windows talk to it by message (booth_messages.h); it
// calls them directly. A switch stops and opens the camera on a worker
// thread; every window step of it is posted back to the GUI thread in turn.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dorided/booth_command_line.h"
#include "dorided/dorided_wnd.h"
#include "dorided/expand_wnd.h"
#include "dorided/param_file.h"
#include "dorided/param_set.h"
#include "dorided/photo_record.h"
#include "dorided/photo_wnd.h"
#include "dorided/picture_wnd.h"
#include "dorided/video_wnd.h"
#include "dorided/view_geometry.h"
#include "platform/dl/library.h"
#include "platform/ui/ui.h"

namespace crest::booth {

// Where the client window finds and keeps its files; empty fields take the
// defaults named beside them.
struct ClientSettings {
    std::string paramFile;      // "param.ini" in the data folder
    std::string photoFolder;    // "Temp" in the data folder
    std::string devicesFile;    // "devices.txt" in the program folder
    std::string sketchpadFile;  // "Develop/libquillpad.so" in the program folder
    // The pause between stopping a camera and opening the next.
    std::chrono::milliseconds switchPause{50};
};

class ClientWnd : public ui::SkinnedWindow {
  public:
    static constexpr win::TimerId kSwitchTimer = 2;
    static constexpr win::TimerId kTurnTimer = 7;
    // A window step that a switch worker hands to the GUI thread.
    static constexpr win::MessageId kRunStepMsg = 3200;

    explicit ClientWnd(BoothCommandLine command_line = {}, ClientSettings settings = {});
    ~ClientWnd() override;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // What it made and what it holds, for the frame and for tests.
    DoridedWnd* toolbar() const { return toolbar_.get(); }
    ExpandWnd* expand() const { return expand_.get(); }
    VideoWnd* video() const { return video_.get(); }
    PictureWnd* picture() const { return picture_.get(); }
    PhotoWnd* photoList() const { return photoList_.get(); }
    ParamSet* settings() const;
    int currentIndex() const { return currentIndex_; }
    const std::string& currentDevice() const { return currentDev_; }
    const std::string& currentRatio() const { return currentRatio_; }
    const std::vector<std::string>& sizes() const { return sizes_; }
    const std::vector<PhotoRecord>& photos() const { return photos_; }
    const PictureView& liveView() const { return view_; }
    const QuarterTurns& turns() const { return turns_; }
    bool photoMode() const { return photoMode_; }
    int shownPhoto() const { return shownPhoto_; }
    bool moveMode() const { return moveMode_; }
    bool dragging() const { return dragging_; }
    bool hasSketchpad() const { return sketchpad_ != nullptr; }
    // Waits until a running switch has opened its camera.
    void WaitForSwitch();

    win::Lresult HandleCustomMessage(win::Message& m, bool& handled) override;
    bool OnMouse(const ui::MouseInput& e) override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

  protected:
    void OnDestroy() override;

  private:
    // The video and the picture window inside this one, made at the first
    // layout and disabled, so the mouse reaches this window.
    void CreateChildren();
    void OnFirstLayout();
    void ListCameras();
    void OpenStartCamera();
    void TurnIfListed();
    void ShowOpenFailure();

    // Messages.
    void OnTakePhoto();
    void OnZoom(bool in);
    void OnOpenList(bool devices);
    void OnRatioChosen(win::Message& m);
    void OnDeviceChosen(win::Message& m);
    void OnRotate(bool left);
    void OnDragEnd();
    void OnShowPhoto(win::Message& m);
    void OnShowLive();
    void OnShowPhotoList();
    void OnSettings();
    void OnPen(win::MessageId id);
    void OnSwitchTimer();
    void OnTurnTimer();

    // Switches.
    void StartSwitch(bool device);
    void SwitchProc(bool device, int index, std::string device_name, std::string ratio);
    // Runs `step` on the GUI thread, after the steps posted before it.
    void PostStep(std::function<void()> step);
    void BeginSwitch(bool device, const std::string& ratio);
    void EndSwitch(bool device, bool opened);

    // The windows.
    void PlaceVideo();
    void PlacePicture(const PhotoRecord& record);
    PhotoRecord* ShownRecord();
    void EnsurePhotoList();
    void EnableWindows();
    // The settings window this client opened, 0 once it is gone.
    win::Hwnd SettingsWindow() const;
    void CloseSettings();

    // The sketchpad library's export `name`, looked up now; null without it.
    template <class Fn>
    Fn* SketchpadExport(const char* name) const {
        return sketchpad_ ? sketchpad_->FindAs<Fn>(name) : nullptr;
    }

    BoothCommandLine commandLine_;
    ClientSettings settings_;
    ParamFile paramFile_;
    ScreenArea screen_;
    win::Hwnd settingsWnd_ = 0;  // the settings window, kept from its opening

    std::unique_ptr<ui::Owned<VideoWnd>> video_;
    std::unique_ptr<ui::Owned<PictureWnd>> picture_;
    std::unique_ptr<ui::Owned<PhotoWnd>> photoList_;
    std::unique_ptr<ui::Owned<DoridedWnd>> toolbar_;
    std::unique_ptr<ui::Owned<ExpandWnd>> expand_;
    ui::CWndUI* videoHost_ = nullptr;
    ui::CWndUI* picHost_ = nullptr;

    int currentIndex_ = -1;
    std::string currentDev_;
    std::string currentRatio_;
    std::vector<std::string> sizes_;
    std::vector<std::string> cameras_;

    bool photoMode_ = false;
    std::vector<PhotoRecord> photos_;
    int shownPhoto_ = 0;  // 1-based; 0 in live mode
    int nextPhotoId_ = 1;

    bool turnLeft_ = false;
    bool moveMode_ = true;
    bool dragging_ = false;
    PictureView view_;    // the live picture
    QuarterTurns turns_;  // of the live picture
    QPoint pressPoint_;   // in the dragged window's coordinates

    std::unique_ptr<dl::Library> sketchpad_;
    bool sketchpadCreated_ = false;

    std::thread switch_;  // joined on the GUI thread only
};

}  // namespace crest::booth
