// Who owns windows, the order of clean-up, and the GUI-thread check.

#include <gtest/gtest.h>

#include <thread>

#include "harness/ui_test.h"
#include "platform/ui/ui.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

// Checks who deletes a window object and in which order its clean-up steps run, for windows made
// through Open, held in Owned or declared as plain objects. JournalWnd writes its steps into a
// Journal outside itself, so the record can be read after the window has gone; the journal must
// therefore outlive the window. The last test changes controls from a worker thread and watches
// the violation count.
struct Journal {
    std::vector<std::string> lines;
    int filtered = 0;
};

class JournalWnd : public SkinnedWindow {
  public:
    explicit JournalWnd(Journal* journal) : journal_(journal) {
        // The filter only counts and returns false, so messages carry on to the window. It uses
        // this, so it must not run once the derived part has gone.
        AddMessageFilter([this](win::Message& m, win::Lresult&) {
            ++journal_->filtered;
            return false;
        });
    }
    ~JournalWnd() override { journal_->lines.push_back("object gone"); }
    std::string GetWindowClassName() const override { return "JournalWnd"; }
    std::string GetSkinFile() override { return "sample/sample.xml"; }
    // Looks itself up by handle to show that the window is still registered at this point.
    void OnDestroy() override {
        // The base has not cleaned up yet: still listed and shown.
        journal_->lines.push_back(std::string("own clean-up, listed ") +
                                  (WindowFromHandle(GetHWND()) == this ? "yes" : "no"));
    }
    void OnFinalMessage(win::Hwnd h) override {
        // The base runs first, so "final" is written after its part is done.
        SkinnedWindow::OnFinalMessage(h);
        journal_->lines.push_back("final");
    }

  private:
    Journal* journal_;
};

// A second window type, used to show that FromHandle gives null when the handle belongs to another
// class.
struct OtherWnd : SkinnedWindow {};

class Ownership : public harness::UiTest {};

TEST_F(Ownership, TheLayerOwnsModelessWindowsUntilTheyAreDestroyed) {
    Journal journal;
    const int before = detail::AdoptedCount();
    const win::Hwnd h = Open<JournalWnd>({.title = "Modeless"}, &journal);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(detail::AdoptedCount(), before + 1);
    JournalWnd* w = FromHandle<JournalWnd>(h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetHWND(), h);
    EXPECT_EQ(FromHandle<OtherWnd>(h), nullptr);

    w->Close(1);
    // The object's end is checked only after pending events have run.
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(FromHandle<JournalWnd>(h), nullptr);
    EXPECT_EQ(detail::AdoptedCount(), before);
    // The object goes last, because its handlers still run during the first two steps.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"own clean-up, listed yes", "final", "object gone"}));

    // An owner's end takes the windows it owns with it.
    Journal owned;
    Owned<JournalWnd> owner(&journal);
    ASSERT_NE(owner.Create(0, "Owner"), 0u);
    const win::Hwnd child = Open<JournalWnd>({.owner = owner.GetHWND(), .title = "Owned"}, &owned);
    ASSERT_NE(child, 0u);
    owner.Destroy();
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(child));
    // The owned window has its own journal, so this line can only come from the child.
    EXPECT_EQ(owned.lines.back(), "object gone");
    EXPECT_EQ(detail::AdoptedCount(), before);

    // A window that cannot be created leaves nothing behind.
    class Broken : public JournalWnd {
      public:
        using JournalWnd::JournalWnd;
        std::string GetSkinFile() override { return "sample/none.xml"; }
    };
    Journal broken;
    EXPECT_EQ(Open<Broken>({.title = "Broken"}, &broken), 0u);
    EXPECT_EQ(detail::AdoptedCount(), before);
    // The object was constructed before creation failed, so its destructor line shows that it was
    // also deleted.
    EXPECT_EQ(broken.lines.back(), "object gone");
}

TEST_F(Ownership, AnOwnedObjectRunsItsOwnCleanUpBeforeTheBase) {
    Journal journal;
    win::Hwnd h = 0;
    {
        // The inner block ends the window while the journal and handle remain to be checked.
        Owned<JournalWnd> w(&journal);
        h = w.Create(0, "Scoped", {win::Rect{0, 0, 0, 0}, true});
        ASSERT_NE(h, 0u);
    }
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"own clean-up, listed yes", "final", "object gone"}));
}

TEST_F(Ownership, NoFilterOrHandlerRunsWhileTheBaseEndsAnOpenWindow) {
    // A bare object that ends with its window open: its derived part is gone
    // before the base destroys the window, so none of it may run.
    Journal journal;
    win::Hwnd h = 0;
    {
        JournalWnd w(&journal);
        h = w.Create(0, "Bare");
        ASSERT_NE(h, 0u);
        // Creating the window may already have sent messages through the filter, so the count
        // starts again here.
        journal.filtered = 0;
    }
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(journal.filtered, 0);
    // Once the derived destructor has run, virtual calls reach the base versions, so neither
    // OnDestroy nor OnFinalMessage adds a line.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"object gone"}));
    EXPECT_FALSE(win::SendMessage(h, win::kWmUser).has_value());
}

TEST_F(Ownership, WindowsAreMadeAndControlsChangedOnTheGuiThreadOnly) {
    Journal journal;
    Owned<JournalWnd> shown(&journal);
    ASSERT_NE(shown.Create(0, "GuiThread"), 0u);
    Control* title = shown.FindControl("title");
    auto* progress = shown.Find<Progress>("progress");

    // The check mode is shared beyond this test, so it is saved here and put back at the end.
    const GuiThreadCheck mode = GetGuiThreadCheck();
    SetGuiThreadCheck(GuiThreadCheck::kLog);
    const int before = GuiThreadViolations();
    // Starts at 1 so that the 0 expected later must come from Create.
    win::Hwnd made = 1;
    std::vector<int> counts;
    std::thread worker([&] {
        Journal j;
        JournalWnd off(&j);
        made = off.Create(0, "OffThread");
        title->SetText("from a worker");
        counts.push_back(GuiThreadViolations());
        title->SetVisible(false);
        counts.push_back(GuiThreadViolations());
        progress->SetValue(70);
        counts.push_back(GuiThreadViolations());
    });
    // Joining first makes it sound to read what the worker wrote by reference.
    worker.join();
    EXPECT_EQ(made, 0u);
    ASSERT_EQ(counts.size(), 3u);
    // Each call must add at least one violation; how many is left open.
    EXPECT_GT(counts[0], before);
    EXPECT_GT(counts[1], counts[0]);
    EXPECT_GT(counts[2], counts[1]);
    title->SetText("from the GUI thread");
    progress->SetValue(10);
    // The same setters on the GUI thread leave the count unchanged.
    EXPECT_EQ(GuiThreadViolations(), counts[2]);
    SetGuiThreadCheck(mode);
}

}  // namespace
}  // namespace crest::ui
