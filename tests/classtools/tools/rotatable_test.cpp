#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <fstream>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "kitbag/tools/rotatable_ui.h"
#include "platform/ui/window_owner.h"

namespace kitbag::tools {
namespace {

// A window with one turnable control and one ordinary control over the same
// 40 x 20 picture: red, with a blue left half.
class RotatingWnd : public crest::ui::SkinnedWindow {
  public:
    explicit RotatingWnd(std::string folder) : folder_(std::move(folder)) {}
    std::string GetWindowClassName() const override { return "RotatingWnd"; }
    std::string GetSkinFile() override { return "rotating.xml"; }
    std::string GetSkinFolder() override { return folder_; }
    std::unique_ptr<crest::ui::Control> CreateControl(const std::string& cls) override {
        return CreateRotatableControl(cls, 0.0f);
    }

  private:
    std::string folder_;
};

class Rotatable : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        QImage img(40, 20, QImage::Format_ARGB32);
        img.fill(QColor(255, 0, 0));
        QPainter(&img).fillRect(0, 0, 20, 20, QColor(0, 0, 255));
        ASSERT_TRUE(img.save(QString::fromStdString(tmp.path() + "/pic.png")));
        std::ofstream(tmp.path() + "/rotating.xml")
            << "<Window size=\"200,200\"><Container name=\"root\" bkcolor=\"#FFFFFFFF\">"
               "<rotatableui name=\"rot\" float=\"true\" pos=\"100,100,140,120\" "
               "bkimage=\"pic.png\"/>"
               "<Control name=\"plain\" float=\"true\" pos=\"20,20,60,40\" bkimage=\"pic.png\"/>"
               "</Container></Window>";
        ASSERT_NE(window.Create(0, "RotatingWnd"), 0u);
        rot = window.Find<RotatableUI>("rot");
        ASSERT_NE(rot, nullptr);
    }
    crest::harness::TempDir tmp;
    crest::ui::Owned<RotatingWnd> window{tmp.path()};
    RotatableUI* rot = nullptr;
};

TEST_F(Rotatable, UnturnedDrawsLikeAnOrdinaryControl) {
    const QImage img = window.Render();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(img.pixel(100 + x, 100 + y), img.pixel(20 + x, 20 + y)) << x << "," << y;
    EXPECT_EQ(QColor(img.pixel(105, 105)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(135, 105)), QColor(255, 0, 0));
}

TEST_F(Rotatable, AQuarterTurnAboutTheTopLeftCorner) {
    rot->SetCentre(100, 100);
    rot->SetAngle(90);
    const QImage img = window.Render();
    // Picture point (dx, dy) lands at (100 - dy, 100 + dx): below and to the left.
    EXPECT_EQ(QColor(img.pixel(95, 105)), QColor(0, 0, 255));       // (5, 5): blue half
    EXPECT_EQ(QColor(img.pixel(95, 135)), QColor(255, 0, 0));       // (35, 5): red half
    EXPECT_EQ(QColor(img.pixel(130, 110)), QColor(255, 255, 255));  // the old place is empty
    EXPECT_EQ(window.Find<crest::ui::Control>("rot")->GetClass(), "RotatableUI");
    EXPECT_EQ(CreateRotatableControl("Label", 0.0f), nullptr);
}

TEST_F(Rotatable, TurningRedrawsTheOldAndTheNewPlace) {
    window.Render();
    rot->SetCentre(100, 100);
    rot->SetAngle(90);
    // Only what the picture covered before and covers now is drawn again,
    // and the result is what a whole new picture shows.
    EXPECT_TRUE(window.DamagedRegion().boundingRect().contains(QRect(100, 100, 40, 20)));
    EXPECT_TRUE(window.DamagedRegion().boundingRect().contains(QRect(80, 100, 20, 40)));
    EXPECT_FALSE(window.DamagedRegion().contains(QPoint(20, 20)));
    const QImage pieced = window.Render();
    window.Invalidate();
    EXPECT_EQ(pieced, window.Render());
}

}  // namespace
}  // namespace kitbag::tools
