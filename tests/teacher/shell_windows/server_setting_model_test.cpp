/*
 * Tests the logic of the server address dialog against a fake view, with no window or registry.
 * The model reads both edits through the view, then asks it to move the focus, show a notice, or
 * store the address and restart the login. The fake logs these requests as strings in one list, so
 * a test checks their order as well as their content.
 */
#include "shell/server_setting_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lectern {
namespace {

// Records what the model asks of its window.
class FakeView : public ServerSettingView {
  public:
    std::string AddressText() const override { return address; }
    std::string PortText() const override { return port; }
    void FocusAddress() override { calls.push_back("focus address"); }
    void FocusPort() override { calls.push_back("focus port"); }
    void ShowNotice(const std::string& text) override { calls.push_back("notice " + text); }
    void StoreAddress(const std::string& a, const std::string& p) override {
        // Brackets make leading and trailing spaces visible in the log.
        calls.push_back("store [" + a + "] [" + p + "]");
    }
    void RestartLogin() override { calls.push_back("restart"); }

    std::string address, port;
    std::vector<std::string> calls;
};

class ServerSetting : public ::testing::Test {
  protected:
    // The view has to be declared before the model, because members are built in this order and
    // the model is constructed from it.
    FakeView view;
    ServerSettingModel model{view};
    using Calls = std::vector<std::string>;
};

TEST_F(ServerSetting, StartFocusesTheAddress) {
    model.Start();
    EXPECT_EQ(model.focus_index(), 1);
    EXPECT_EQ(view.calls, Calls{"focus address"});
}

TEST_F(ServerSetting, EnterFocusesTheFirstEmptyEditWithoutAPrompt) {
    // With both edits empty the address comes first; once it is filled, the port is next. OnEnter
    // answers 1 even when nothing is saved.
    EXPECT_EQ(model.OnEnter(), 1);
    EXPECT_EQ(view.calls, Calls{"focus address"});
    view.calls.clear();
    view.address = "10.1.2.3";
    EXPECT_EQ(model.OnEnter(), 1);
    EXPECT_EQ(view.calls, Calls{"focus port"});
    EXPECT_FALSE(model.saved());
}

TEST_F(ServerSetting, OkWithAnEmptyEditFocusesItAndPrompts) {
    // OK checks in the same order as Enter but adds a notice, and the focus moves before the
    // notice is shown.
    model.SaveServerAddress();
    EXPECT_EQ(view.calls, (Calls{"focus address", "notice 请输入基础平台IP（或域名）！"}));
    view.calls.clear();
    view.address = "10.1.2.3";
    model.SaveServerAddress();
    EXPECT_EQ(view.calls, (Calls{"focus port", "notice 请输入基础平台端口号！"}));
    EXPECT_FALSE(model.saved());
}

TEST_F(ServerSetting, EnterWithBothFilledStoresAsTypedAndRestartsOnce) {
    // The surrounding spaces are stored unchanged; the model does not trim.
    view.address = "  platform.school.cn ";
    view.port = "8080";
    EXPECT_EQ(model.OnEnter(), 1);
    EXPECT_EQ(view.calls, (Calls{"store [  platform.school.cn ] [8080]", "restart"}));
    EXPECT_TRUE(model.saved());
    // The window is ending: a second Enter or OK stores and restarts nothing.
    model.OnEnter();
    model.SaveServerAddress();
    EXPECT_EQ(view.calls.size(), 2u);
}

TEST_F(ServerSetting, TabAlternatesAndTypingSetsWhereItStarts) {
    model.Start();
    view.calls.clear();
    // Start leaves the index at 1, the address. Three Tabs move it to 2, 1 and 2, which ends on
    // the port.
    EXPECT_EQ(model.OnTab(), 0);
    EXPECT_EQ(model.OnTab(), 0);
    EXPECT_EQ(model.OnTab(), 0);
    EXPECT_EQ(view.calls, (Calls{"focus port", "focus address", "focus port"}));
    EXPECT_EQ(model.focus_index(), 2);

    view.calls.clear();
    // The index was 2, so without this call the next Tab would go to the address; typing sets it
    // to 1 and Tab goes to the port.
    model.OnTextChanged(ServerSettingModel::kAddressFocus);  // typed in the address
    model.OnTab();
    EXPECT_EQ(view.calls, Calls{"focus port"});
    model.OnTextChanged(ServerSettingModel::kPortFocus);
    model.OnTab();
    EXPECT_EQ(view.calls, (Calls{"focus port", "focus address"}));
}

}  // namespace
}  // namespace lectern
