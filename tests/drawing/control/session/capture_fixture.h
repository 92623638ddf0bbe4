/*
 * Runs the control inside the test process, so a test can call it by dispatch identifier and also
 * look into its session and board. SampleArgs builds arguments from a method's own parameter list,
 * with the reference arguments pointing into an ArgStorage that must outlive the call. Make
 * creates controls that the fixture owns, Call and Text go through Invoke, and OpenOver takes the
 * three steps to an open board in order. TearDown closes the sessions and serves the pending
 * messages while the parent window and the folders still exist.
 */
#pragma once
// The fixture of the control's window tests: a control with its session on
// folders of the test's own, a recording page window as the board's parent,
// a screen whose every pixel tells where it is, and calls by dispatch id.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "../../board/window/recording_parent.h"
#include "drawing/control/capture_interface.h"
#include "drawing/control/session/capture_edit.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/screen_source.h"
#include "platform/proc/folders.h"

namespace crest::ink::testing {

// Colours repeat after 256 pixels in both directions: ScreenAt(300, 10) equals ScreenAt(44, 10).
inline QRgb ScreenAt(int x, int y) { return qRgb(x % 256, y % 256, 200); }

// Storage that sample arguments point into.
struct ArgStorage {
    std::int64_t handle = 0;
    std::int32_t ints[16] = {};
    // Stays 0 unless a called method writes through the reference, which the tests use to detect a
    // write.
    std::int32_t count = 0;
};

// An argument of every parameter's type.
inline com::Args SampleArgs(const CaptureMethod& m, ArgStorage& s) {
    com::Args args;
    for (const com::ParamInfo& p : m.info.params) {
        switch (p.type) {
            case com::VarType::kString:
                args.push_back(com::Variant::String("sample"));
                break;
            case com::VarType::kUI1:
                args.push_back(com::Variant::UI1(1));
                break;
            case com::VarType::kUI2:
                args.push_back(com::Variant::UI2(1));
                break;
            case com::VarType::kI2:
                args.push_back(com::Variant::I2(1));
                break;
            case com::VarType::kR4:
                args.push_back(com::Variant::R4(1));
                break;
            case com::VarType::kI8:
                // 0 and not 1 as for the other numbers: where the parameter is a window handle, 0
                // names no window.
                args.push_back(com::Variant::I8(0));
                break;
            case com::VarType::kRefI8:
                args.push_back(com::Variant::RefI8(&s.handle));
                break;
            case com::VarType::kRefI4:
                args.push_back(com::Variant::RefI4(&s.count));
                break;
            case com::VarType::kRefI4Array:
                // The length must match ArgStorage::ints.
                args.push_back(com::Variant::RefI4Array(s.ints, 16));
                break;
            case com::VarType::kArray:
                args.push_back(com::Variant::Array({}));
                break;
            default:
                args.push_back(com::Variant::I4(1));
                break;
        }
    }
    return args;
}

class CaptureFixture : public harness::UiTest {
  protected:
    void SetUp() override {
        harness::UiTest::SetUp();
        gfx::SetScreenSource([] {
            // Filled once per process; later calls hand out the same picture.
            static const QImage screen = [] {
                QImage s(1920, 1080, QImage::Format_RGB32);
                for (int y = 0; y < s.height(); ++y)
                    for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, ScreenAt(x, y));
                return s;
            }();
            return screen;
        });
    }
    void TearDown() override {
        // The order matters: sessions close first, then the controls go, then the posted closes
        // are served, and the screen source is dropped last. Slots emptied by Take are null and
        // are skipped.
        for (auto& c : controls_)
            if (c) c->Session().Close();
        controls_.clear();
        harness::drive::ProcessEvents();
        gfx::SetScreenSource({});
        harness::UiTest::TearDown();
    }

    SessionEnvironment Environment() {
        SessionEnvironment env;
        env.folders = {data.path(), proc::ProgramFolder()};
        // Captures the fixture, so a control made with this environment must not ask for its
        // folder after the fixture is gone.
        env.currentFolder = [this] { return here.path(); };
        return env;
    }
    CCaptureEdit& Make() {
        // The vector holds pointers, so a reference returned earlier stays valid when more
        // controls are made.
        controls_.push_back(std::make_shared<CCaptureEdit>(Environment()));
        return *controls_.back();
    }
    std::shared_ptr<CCaptureEdit> Take(CCaptureEdit& c) {
        // Leaves a null in the slot and gives the caller sole ownership, unless it was shared
        // elsewhere; a control the fixture does not hold yields null.
        for (auto& held : controls_)
            if (held.get() == &c) return std::exchange(held, nullptr);
        return nullptr;
    }

    static com::Variant Call(CCaptureEdit& c, com::DispId id, com::Args args = {},
                             com::HResult* hr = nullptr) {
        com::Variant result;
        com::Error error;
        const com::HResult got = c.Invoke(id, com::InvokeKind::kMethod, args, &result, &error);
        // A caller that passes hr judges the result itself; without it a failed call fails the
        // test here.
        if (hr != nullptr)
            *hr = got;
        else
            EXPECT_TRUE(com::Succeeded(got)) << id << ": " << error.text;
        return result;
    }
    static std::string Text(CCaptureEdit& c, com::DispId id, com::Args args = {}) {
        return Call(c, id, std::move(args)).ToString();
    }
    static com::Args Rect4(int l, int t, int r, int b) {
        return {com::Variant::I4(l), com::Variant::I4(t), com::Variant::I4(r), com::Variant::I4(b)};
    }
    // The client's road: parent, capture of the rectangle, board over it.
    PaintDlg* OpenOver(CCaptureEdit& c, int l = 100, int t = 60, int r = 1840, int b = 1020) {
        // Must live through the call, which gets its address.
        std::int64_t handle = static_cast<std::int64_t>(parent.hwnd());
        EXPECT_EQ(Text(c, 66, {com::Variant::RefI8(&handle)}), "");
        EXPECT_EQ(Text(c, 4, Rect4(l, t, r, b)), "");
        EXPECT_EQ(Text(c, 5, Rect4(l, t, r, b)), "");
        harness::drive::ProcessEvents();
        // Null when no board came up, so callers assert before using it.
        return c.Session().Board();
    }

    // Members are destroyed in reverse order, so controls_ at the end goes first, then the parent
    // window, then the two folders.
    harness::TempDir data{"capture-data"};
    harness::TempDir here{"capture-here"};
    RecordingParent parent;

  private:
    std::vector<std::shared_ptr<CCaptureEdit>> controls_;
};

}  // namespace crest::ink::testing
