#pragma once
// libkitbag.so loaded as its callers load it, its exports bound by name and
// by ordinal, the test clock, and a caller's tools button to anchor the
// palette.

#include <gtest/gtest.h>

#include <QCursor>
#include <cstdlib>
#include <memory>
#include <string>

#include "kitbag/kitbag_exports.h"
#include "kitbag_app.h"
#include "platform/dl/library.h"
#include "platform/ui/test_driver.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace kitbag::test {

struct Exports {
    std::unique_ptr<crest::dl::Library> library;
    KB_OpenScreenshotsFn* open_screenshots = nullptr;
    KB_OpenKitbagFn* open_kitbag = nullptr;
    KB_OpenKitbagFn* open_kitbag_by_ordinal = nullptr;
    KB_OpenAddBookFn* open_add_book = nullptr;
    KB_OpenQuestionWndFn* open_question = nullptr;
    KB_OpenHelpWndFn* open_help = nullptr;
    KB_InstallTimerFontFn* install_font = nullptr;
};

inline std::string ProgramDir() {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    return dir ? dir : ".";
}

// Loaded once per test program, like the teacher program keeps it loaded.
inline Exports& Kitbag() {
    static Exports e = [] {
        Exports x;
        std::string error;
        x.library = crest::dl::Library::Load(ProgramDir() + "/libkitbag.so", &error);
        EXPECT_NE(x.library, nullptr) << error;
        if (!x.library) return x;
        x.open_screenshots = x.library->FindOrdinalAs<KB_OpenScreenshotsFn>(1);
        x.open_kitbag = x.library->FindAs<KB_OpenKitbagFn>("KB_OpenKitbag");
        x.open_kitbag_by_ordinal = x.library->FindOrdinalAs<KB_OpenKitbagFn>(2);
        x.open_add_book = x.library->FindOrdinalAs<KB_OpenAddBookFn>(3);
        x.open_question = x.library->FindOrdinalAs<KB_OpenQuestionWndFn>(4);
        x.open_help = x.library->FindOrdinalAs<KB_OpenHelpWndFn>(5);
        x.install_font = x.library->FindAs<KB_InstallTimerFontFn>("KB_InstallTimerFont");
        return x;
    }();
    return e;
}

class KitbagExportsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        EnsureApp();
        crest::win::SetScreenSize({1280, 800});
        clock = crest::win::UseManualClock();
    }
    void SetUp() override {
        ASSERT_NE(Kitbag().library, nullptr);
        crest::win::WindowSpec spec = crest::win::WindowSpec::Of("ToolBarBtn", "工具");
        spec.visible = true;
        spec.rect = {1000, 740, 200, 60};  // left 1000, top 740, right 1200, bottom 800
        anchor = std::make_unique<crest::win::MessageWindow>(
            spec, [](crest::win::Message& m) { return crest::win::DefWindowProc(m); });
        QCursor::setPos(1100, 770);
    }
    void TearDown() override { *alive = false; }

    // Seconds of the test clock, each second's ticks delivered (window
    // messages only: the window is drawn when a test looks at it).
    static void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) {
            clock->Advance(std::chrono::milliseconds(1000));
            crest::win::ProcessPendingMessages();
        }
    }
    static std::string TempFile(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp") + "/" + name;
    }

    static inline std::shared_ptr<crest::win::ManualClock> clock;
    std::unique_ptr<crest::win::MessageWindow> anchor;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace kitbag::test
