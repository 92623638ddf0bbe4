// The program's browser client against browsers of its own (no engine): what
// it relabels, lists, downloads and loads.
#include <gtest/gtest.h>

#include <memory>

#include "browser/dui_msg_handler.h"
#include "browser/error_page.h"
#include "harness/ui_test.h"
#include "platform/browser/runtime.h"

namespace lectern {
namespace {

namespace cb = crest::browser;

// Stands in for an engine browser by keeping what the handler does to it in plain fields. Navigate
// appends, so a test can tell no load from one load and read each address exactly.
class FakeBrowser final : public cb::Browser {
  public:
    bool Navigate(const std::string& page) override {
        loaded.push_back(page);
        return true;
    }
    std::string CurrentAddress() const override { return loaded.empty() ? "" : loaded.back(); }
    void SetLoadFinished(LoadFinished) override {}
    QWidget* Widget() override { return nullptr; }
    void SetWindowText(const std::string& text) override { window_text = text; }
    std::string WindowText() const override { return window_text; }
    // The assignment is itself the result, so closing marks the browser and answers true in one
    // step.
    bool Close() override { return closed = true; }
    bool IsClosed() const override { return closed; }

    std::vector<std::string> loaded;
    std::string window_text;
    bool closed = false;
};

// Records the decision on a download: a path in continued, or the cancelled flag. Both start
// unset, so a test can also check that the other one was left alone.
class FakeDownload final : public cb::DownloadRequest {
  public:
    std::string SuggestedName() const override { return "课件.zip"; }
    void Continue(const std::string& path) override { continued = path; }
    void Cancel() override { cancelled = true; }
    std::string continued;
    bool cancelled = false;
};

// The menu with its English labels. The handler relabels in place, so an entry that still carries
// its label here was left as it was.
cb::MenuModel StandardMenu() {
    return cb::MenuModel({{cb::kMenuBack, "Back"},
                          {cb::kMenuForward, "Forward"},
                          {cb::kMenuReload, "Reload"},
                          {cb::kMenuCopy, "Copy"}});
}

class DuiMsgHandlerTest : public crest::harness::UiTest {};

TEST_F(DuiMsgHandlerTest, ContextMenuLabelsByMenuKind) {
    // The three texts are the labels expected after the call. Without the page flag an editable
    // field changes Copy alone, and with neither flag the menu stays English.
    struct Case {
        bool page, editable;
        const char *back, *reload, *copy;
    } cases[] = {
        {true, false, "后退", "刷新", "Copy"},
        {true, true, "后退", "刷新", "Copy"},  // the page flag wins, even in a text field
        {false, true, "Back", "Reload", "复制"},
        {false, false, "Back", "Reload", "Copy"},
    };
    CDuiMsgHandler handler;
    FakeBrowser browser;
    for (const auto& c : cases) {
        // Each case needs a fresh menu: the call changes it, and labels left from the case before
        // would hide a missing change.
        cb::MenuModel menu = StandardMenu();
        handler.OnBeforeContextMenu(browser, {c.page, c.editable}, menu);
        EXPECT_EQ(menu.Label(cb::kMenuBack), c.back) << c.page << c.editable;
        EXPECT_EQ(menu.Label(cb::kMenuReload), c.reload) << c.page << c.editable;
        EXPECT_EQ(menu.Label(cb::kMenuCopy), c.copy) << c.page << c.editable;
        if (c.page) {
            EXPECT_EQ(menu.Label(cb::kMenuForward), "前进");
        }
    }
}

TEST_F(DuiMsgHandlerTest, ListAndCurrentBrowserFollowCreationAndClose) {
    auto handler = std::make_unique<CDuiMsgHandler>();
    // Constructing the handler publishes it in the global pointer and destroying it clears the
    // pointer, so the test holds it in a unique_ptr it can reset at the end.
    EXPECT_EQ(g_pDuiMsgHandler, handler.get());
    auto first = std::make_shared<FakeBrowser>();
    auto second = std::make_shared<FakeBrowser>();
    handler->OnAfterCreated(first);
    handler->OnAfterCreated(second);
    // The browser created last becomes the current one.
    EXPECT_EQ(handler->GetBrowser(), second);
    ASSERT_EQ(handler->Browsers().size(), 2u);

    // Closing one of two keeps the other listed; the current one is released either way.
    EXPECT_FALSE(handler->DoClose(*first));
    EXPECT_TRUE(handler->Closing());
    handler->OnBeforeClose(*first);
    ASSERT_EQ(handler->Browsers().size(), 1u);
    EXPECT_EQ(handler->Browsers()[0], second);
    // The current browser was second, which is still open and listed. GetBrowser can therefore
    // return null while browsers remain, and callers have to allow for that.
    EXPECT_EQ(handler->GetBrowser(), nullptr);

    handler->OnBeforeClose(*second);
    EXPECT_TRUE(handler->Browsers().empty());
    EXPECT_FALSE(cb::RuntimeLoopRunning()) << "the last browser ends the browser loop";
    handler.reset();
    EXPECT_EQ(g_pDuiMsgHandler, nullptr);
}

TEST_F(DuiMsgHandlerTest, TitleBecomesTheBrowserWindowText) {
    CDuiMsgHandler handler;
    FakeBrowser browser;
    handler.OnTitleChange(browser, "第三课 课件");
    EXPECT_EQ(browser.WindowText(), "第三课 课件");
}

TEST_F(DuiMsgHandlerTest, DownloadGoesOnlyWhereTheTeacherChose) {
    CDuiMsgHandler handler;
    FakeBrowser browser;
    // The answers are used in the order queued: the save for the first download, the cancel for
    // the second.
    crest::harness::drive::FileDialogAnswers answers;
    answers.Save("/home/teacher/下载/课件.zip");
    answers.Cancel();

    FakeDownload chosen;
    handler.OnBeforeDownload(browser, chosen);
    EXPECT_EQ(chosen.continued, "/home/teacher/下载/课件.zip");
    EXPECT_FALSE(chosen.cancelled);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].saveAs.suggestedName, "课件.zip");

    FakeDownload refused;
    handler.OnBeforeDownload(browser, refused);
    EXPECT_TRUE(refused.cancelled);
    EXPECT_TRUE(refused.continued.empty());
}

TEST_F(DuiMsgHandlerTest, FailedLoadShowsTheErrorPageAndAnAbortNothing) {
    CDuiMsgHandler handler;
    FakeBrowser browser;
    // An abort leaves the browser as it is, with no error page loaded over it.
    handler.OnLoadError(browser, {cb::kLoadAborted, "aborted", "http://127.0.0.1:1/"});
    EXPECT_TRUE(browser.loaded.empty());
    handler.OnLoadError(browser, {-102, "ERR_CONNECTION_REFUSED", "http://127.0.0.1:1/<script>"});
    ASSERT_EQ(browser.loaded.size(), 1u);
    // The report holds number, text and address, while LoadErrorPage takes address, text and
    // number. Comparing the whole data address catches a swap.
    EXPECT_EQ(browser.loaded[0], GetDataURI(LoadErrorPage("http://127.0.0.1:1/<script>",
                                                          "ERR_CONNECTION_REFUSED", -102),
                                            "text/html"));
}

}  // namespace
}  // namespace lectern
