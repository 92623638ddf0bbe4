// Text needs the font database, which needs a GUI application (offscreen).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

class GuiApp : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "inkboard_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> app_;
};

const auto* const kGuiApp = ::testing::AddGlobalTestEnvironment(new GuiApp);

}  // namespace
