/*
 * Sets up the process environment, a recording host window and sample files for window tests.
 * Suite setup sets the environment before an application exists, then each test's setup runs the
 * board setup and passes the libvlc arguments. Tile lookups and clicks report a missing control as
 * a test failure instead of dereferencing null. The file makers return the path they wrote, or an
 * empty string on failure, so a caller can assert on the result.
 */
#include "material_fixture.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "clip.h"
#include "common/records/tool_messages.h"
#include "harness/run_command.h"

namespace deskpanel::testing {

HostMainWindow::HostMainWindow(const std::string& title, crest::win::Rect rect, bool visible) {
    crest::win::WindowSpec spec = crest::win::WindowSpec::Of("StandIn", title);
    spec.rect = rect;
    spec.visible = visible;
    window_ = std::make_unique<crest::win::MessageWindow>(spec, [this](crest::win::Message& m) {
        if (m.id == crest::WM_HOST_COMMAND_MSG) {
            if (const auto* text = m.Data<std::string>()) {
                // The callback runs before the text is stored, so inside it commands() does not
                // yet hold this text. A test that waits for commands() to fill therefore knows the
                // callback has finished.
                if (onCommand) onCommand(*text);
                commands_.push_back(*text);
            }
        }
        return crest::win::DefWindowProc(m);
    });
}

void MaterialTest::SetUpTestSuite() {
    // Only tests that run as root turn the engine's sandbox off.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // The final 0 keeps flags already set in the environment, while the sandbox switch above
    // overwrites.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
    // Qt needs this attribute set before the application object is constructed, so it is skipped
    // once one exists.
    if (QCoreApplication::instance() == nullptr)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void MaterialTest::SetUp() {
    BoardTest::SetUp();
    ASSERT_TRUE(vlctest::SetVlcArguments("--vout=vdummy --aout=adummy --no-video-title-show"));
}

std::string MaterialTest::Folder(const std::string& name) {
    const std::string path = Path(name);
    std::filesystem::create_directories(path);
    return path;
}

void MaterialTest::Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> TileTexts(const BrowseWnd& w) {
    std::vector<std::string> texts;
    for (const crest::ui::Option* tile : w.tiles()) texts.push_back(tile->GetText());
    return texts;
}

// A null result can go straight to ClickControl, which adds its own failure and returns.
crest::ui::Option* Tile(const BrowseWnd& w, const std::string& text) {
    for (crest::ui::Option* tile : w.tiles())
        if (tile->GetText() == text) return tile;
    ADD_FAILURE() << "no tile " << text;
    return nullptr;
}

void ClickControl(crest::ui::SkinnedWindow& w, crest::ui::Control* control) {
    if (control == nullptr) {
        ADD_FAILURE() << "no control to click";
        return;
    }
    w.SendNotify(control, "click");
    Pump();
}

std::string GrabFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

std::string MakePicture(const std::string& path, int width, int height, const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    return picture.save(QString::fromStdString(path), format) ? path : std::string();
}

namespace {

// The output path goes last, after the inputs and codec options, as ffmpeg expects. -nostdin and
// -y keep it from waiting for an answer when the file exists. The error text is written only on
// failure, and error may be null.
std::string Ffmpeg(const std::string& path, const std::vector<std::string>& inputs,
                   std::string* error) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"};
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    argv.push_back(path);
    const auto result = crest::harness::RunCommand(argv, std::chrono::seconds(60));
    if (result.exit_code != 0) {
        if (error != nullptr) *error = result.output;
        return {};
    }
    return path;
}

}  // namespace

std::string MakeGif(const std::string& path, std::string* error) {
    // One second at 5 frames per second gives five frames, enough for the GIF to animate.
    return Ffmpeg(path, {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=5:duration=1"}, error);
}

std::string MakeTrack(const std::string& path, int seconds, std::string* error) {
    return Ffmpeg(path,
                  {"-f", "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(seconds),
                   "-c:a", "libmp3lame"},
                  error);
}

}  // namespace deskpanel::testing
