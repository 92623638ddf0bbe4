#pragma once
// The fixture of the material windows' tests: the board fixture (a 1280 x
// 800 screen, the module's state and openers, its log), the host main
// window that the pickers report to, the browser engine's start for tests
// (its sandbox off only when the tests run as root), libvlc without audio
// or video devices, and the files the tests preview: pictures, clips and
// tracks made by ffmpeg.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "deskpanel/materials/browse_wnd.h"
#include "deskpanel/records.h"
#include "platform/win/message_window.h"

namespace deskpanel::testing {

// A top-level window titled "Aulora" (or another title) that records the
// command texts it is posted (WM_HOST_COMMAND_MSG) and owns the material
// list the modeless pickers fill.
class HostMainWindow {
  public:
    explicit HostMainWindow(const std::string& title = "Aulora",
                            crest::win::Rect rect = {100, 50, 1024, 720}, bool visible = true);
    crest::win::Hwnd hwnd() const { return window_->hwnd(); }
    const std::vector<std::string>& commands() const { return commands_; }
    std::vector<FileItem> materials;
    // Told of each command text as it arrives.
    std::function<void(const std::string&)> onCommand;

  private:
    std::vector<std::string> commands_;
    std::unique_ptr<crest::win::MessageWindow> window_;
};

class MaterialTest : public BoardTest {
  protected:
    // Before the application exists: the browser engine's switches.
    static void SetUpTestSuite();
    void SetUp() override;
    // A file in the test's own folder.
    std::string Path(const std::string& name) { return log().folder() + "/" + name; }
    // A folder made there; the path.
    std::string Folder(const std::string& name);
    static void Write(const std::string& path, const std::string& text);
};

// The tiles of a picker by their texts, one tile by its text (a test
// failure when there is none), and a click on a control made at run time.
std::vector<std::string> TileTexts(const BrowseWnd& w);
crest::ui::Option* Tile(const BrowseWnd& w, const std::string& text);
void ClickControl(crest::ui::SkinnedWindow& w, crest::ui::Control* control);

// Where a test keeps the PNG of a window: its temporary folder.
std::string GrabFile(const std::string& name);

// A picture of that size in a format Qt writes ("png", "jpg", "bmp"), filled
// with one colour; the path.
std::string MakePicture(const std::string& path, int width, int height, const char* format);
// An animated GIF of testsrc2 frames; empty when ffmpeg failed.
std::string MakeGif(const std::string& path, std::string* error);
// An MP3 of a sine tone; empty when ffmpeg failed.
std::string MakeTrack(const std::string& path, int seconds, std::string* error);

}  // namespace deskpanel::testing
