// The settings window offscreen against a client window of the test: the
// fields from "param.ini", the brightness messages, and the drop-down
// buttons' state through a list that opens and closes.

#include <gtest/gtest.h>

#include "booth_window_recorder.h"
#include "dorided/booth_messages.h"
#include "dorided/param_set.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"

namespace crest::booth {
namespace {

using testing::BoothWindowRecorder;

class ParamSetTest : public harness::UiTest {
  protected:
    // The window as the client window opens it, from `ini` (none: no file).
    ParamSet* Open(const char* ini) {
        const std::string path = dir_.File("param.ini");
        if (ini != nullptr) {
            EXPECT_TRUE(harness::WriteFile(path, ini));
        }
        ui::CreateSpec spec{.owner = 0, .title = kSettingsTitle};
        spec.options.rect = {1520, 780, 300, 235};
        spec.options.visible = true;
        const win::Hwnd h = ui::Open<ParamSet>(spec, path);
        harness::drive::ProcessEvents();
        return ui::FromHandle<ParamSet>(h);
    }
    void Click(ParamSet& w, const std::string& name) {
        ASSERT_TRUE(harness::drive::Click(w, name)) << name;
        harness::drive::ProcessEvents();
    }
    // What the client window was told of the brightness.
    std::vector<int> Brightness() const {
        std::vector<int> out;
        for (const auto& m : client_.all())
            if (m.id == WM_BOOTH_SET_BRIGHTNESS) out.push_back(static_cast<int>(m.lparam));
        return out;
    }

    harness::TempDir dir_;
    BoothWindowRecorder client_{kClientTitle};
};

TEST_F(ParamSetTest, ShowsTheCameraAndSizeOfTheSettingsFile) {
    ParamSet* w = Open("[Other]\nCurrentDev=elsewhere\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetDeviceText(), "");
    EXPECT_EQ(w->GetRatioText(), "");
    w->Close();

    const std::string longName(300, 'c');
    w = Open(("[paramset]\ncurrentdev=" + longName + "\nCurrentRatio = 1280*720\n").c_str());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetDeviceText(), std::string(259, 'c'));
    EXPECT_EQ(w->FindControl("devcontext")->GetToolTip(), std::string(259, 'c'));
    EXPECT_EQ(w->GetRatioText(), "1280*720");
    w->SetRatioText("1920*1080");
    EXPECT_EQ(w->FindControl("ratiocontext")->GetToolTip(), "1920*1080");
    EXPECT_EQ(w->FindControl("dev")->GetUserData(), "0");
}

TEST_F(ParamSetTest, AutoSendsTheNormalBrightnessOnceAndMovesTheSlider) {
    ParamSet* w = Open(nullptr);
    ASSERT_NE(w, nullptr);
    w->SetBrightnessSlider(80);  // the client window's value: nothing is sent for it
    EXPECT_TRUE(Brightness().empty());
    Click(*w, "auto");
    EXPECT_EQ(Brightness(), std::vector<int>{50});
    EXPECT_EQ(w->Find<ui::Slider>("progeress")->GetValue(), 50);
}

TEST_F(ParamSetTest, DraggingTheSliderSendsOneMessagePerValueChange) {
    ParamSet* w = Open(nullptr);
    ASSERT_NE(w, nullptr);
    auto* slider = w->Find<ui::Slider>("progeress");
    w->SetBrightnessSlider(0);
    const QRect r = slider->GetPos();
    const int y = r.center().y();
    std::vector<int> shown;
    // Press at the left end, move right in small steps (some land on the
    // same value), go back a little, release where the pointer stands.
    w->InputMouse(ui::ControlEvent::kMouseDown, QPoint(r.left(), y));
    for (int x = r.left(); x <= r.left() + 40; x += 1) {
        w->InputMouse(ui::ControlEvent::kMouseMove, QPoint(x, y));
        if (shown.empty() || shown.back() != slider->GetValue())
            shown.push_back(slider->GetValue());
    }
    w->InputMouse(ui::ControlEvent::kMouseMove, QPoint(r.left() + 30, y));
    shown.push_back(slider->GetValue());
    w->InputMouse(ui::ControlEvent::kMouseUp, QPoint(r.left() + 30, y));
    harness::drive::ProcessEvents();
    shown.erase(shown.begin());  // the value at the press was already 0
    EXPECT_GT(shown.size(), 5u);
    EXPECT_EQ(Brightness(), shown);
}

// A list loses the focus before the click that lands on its own field: that
// click only closes it. A click anywhere else leaves the button ready, and
// the next click on the field opens the list again.
TEST_F(ParamSetTest, AClickOnTheFieldOfAnOpenListClosesItAndTheNextOpensIt) {
    ParamSet* w = Open("[ParamSet]\nCurrentDev=Doc Camera\n");
    ASSERT_NE(w, nullptr);
    auto* dev = w->FindControl("dev");
    const auto opened = [&] {
        client_.Clear();
        Click(*w, "devcontext");
        EXPECT_EQ(client_.ids(), std::vector<win::MessageId>{WM_BOOTH_DEVICE_LIST});
        // The client window opens the list and says so.
        win::PostMessage(w->GetHWND(), WM_BOOTH_DEVICE_LIST_OPENED);
        harness::drive::ProcessEvents();
        EXPECT_EQ(dev->GetUserData(), "1");
        EXPECT_EQ(dev->GetAttribute("normalimage"), "展台/参数设置关闭/4初始.png");
    };
    const auto closedAt = [&](QPoint windowPoint) {
        const win::Rect r = w->GetRect();
        ScreenPoint at(r.x + windowPoint.x(), r.y + windowPoint.y());
        win::SendMessage(w->GetHWND(), WM_BOOTH_DEVICE_LIST_CLOSED, 0, 0, &at);
        EXPECT_EQ(dev->GetAttribute("normalimage"), "展台/参数设置关闭/3初始.png");
    };

    opened();
    closedAt(w->FindControl("devcontext")->GetPos().center());
    EXPECT_EQ(dev->GetUserData(), "1");
    client_.Clear();
    Click(*w, "devcontext");
    EXPECT_TRUE(client_.all().empty());
    EXPECT_EQ(dev->GetUserData(), "0");

    opened();
    closedAt(QPoint(5, 5));
    EXPECT_EQ(dev->GetUserData(), "0");
    opened();  // the next click on the field opens it

    // The size list keeps its own state.
    EXPECT_EQ(w->FindControl("ratio")->GetUserData(), "0");
    client_.Clear();
    Click(*w, "ratio");
    EXPECT_EQ(client_.ids(), std::vector<win::MessageId>{WM_BOOTH_RATIO_LIST});
}

}  // namespace
}  // namespace crest::booth
