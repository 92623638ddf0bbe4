// Controls bound by type and name, handlers as rows, the skin check, and
// the example window of the house pattern.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <iterator>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/ui/ui.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "rename_wnd.h"

namespace crest::ui {
namespace {

using harness::drive::Click;
using harness::drive::Type;

// The lines the default logger writes while it lives.
class LogCapture {
  public:
    // The sink joins the process-wide default logger and keeps the last 64 lines, so a longer run
    // of output pushes out the earliest ones.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        // Only this object's own sink is taken out, found by its pointer. Left in, it would go on
        // collecting the lines of later tests.
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string Text() const {
        std::string all;
        for (const auto& line : sink_->last_formatted()) all += line;
        return all;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// A window over the sample skin whose table each case builds.
class ProbeWnd : public SkinnedWindow {
  public:
    explicit ProbeWnd(BindingTable table) : table_(std::move(table)) {}
    // The window gets the address of its own member, so each case can have a different table and
    // that table lives as long as the window object.
    const BindingTable* GetBindings() const override { return &table_; }
    // Each notification is kept as type and sender, such as "click:opt2", and is not passed to the
    // base class.
    void Notify(NotifyMsg& msg) override { rest.push_back(msg.type + ":" + msg.senderName); }
    win::Lresult HandleCustomMessage(win::Message& m, bool& handled) override {
        // Counts the one message id the cases give no row, to show that it still arrives here. It
        // then goes on to the base class like any other.
        if (m.id == win::kWmUser + 8) unrowed++;
        return SkinnedWindow::HandleCustomMessage(m, handled);
    }

    BindingTable table_;
    Button* ok = nullptr;
    Edit* edit = nullptr;
    Slider* slider = nullptr;
    Label* absent = nullptr;
    Control* anyClose = nullptr;
    std::vector<std::string> rows;  // what the rows saw
    std::vector<std::string> rest;  // what reached Notify
    int unrowed = 0;
};

// Returns a fresh builder on each call, so the rows one case chains onto it do not show up in
// another case's table.
Bindings<ProbeWnd> SampleTable() { return Bindings<ProbeWnd>("ProbeWnd", {"sample/sample.xml"}); }

class HousePattern : public harness::UiTest {};

TEST_F(HousePattern, BoundControlsAndRowsReachTheirHandlers) {
    BindingTable table =
        SampleTable()
            .Bind(&ProbeWnd::ok, "okBtn")
            .Bind(&ProbeWnd::edit, "edit")
            .Bind(&ProbeWnd::slider, "slider")
            .Bind(&ProbeWnd::anyClose, "closeBtn")  // a Button is a Control
            .BindOptional(&ProbeWnd::absent, "notInThisSkin")
            .OnClick("okBtn", [](ProbeWnd& w) { w.rows.push_back("ok"); })
            .OnSelect("opt2",
                      [](ProbeWnd& w, NotifyMsg& m) { w.rows.push_back("select:" + m.senderName); })
            .OnText("edit", [](ProbeWnd& w) { w.rows.push_back("text"); })
            .OnMessage(win::kWmUser + 7,
                       [](ProbeWnd& w, win::Message& m) -> win::Lresult {
                           w.rows.push_back("msg");
                           // The handler's result travels back to the sender: 21 sent as wparam
                           // returns as 42. Where the send gives no result, value_or(0) makes the
                           // comparison fail.
                           return static_cast<win::Lresult>(m.wparam) * 2;
                       })
            .OnTimer(9, [](ProbeWnd& w, win::TimerId id) {
                w.rows.push_back("timer" + std::to_string(id));
            });
    // The table is complete before the window is created, since Create is what fills the bound
    // members: w.ok is read only after it has succeeded.
    Owned<ProbeWnd> w(std::move(table));
    ASSERT_NE(w.Create(0, "Probe", {win::Rect{0, 0, 0, 0}, true}), 0u);
    ASSERT_NE(w.ok, nullptr);
    EXPECT_EQ(w.ok, w.FindControl("okBtn"));
    EXPECT_EQ(w.slider->GetValue(), 30);
    EXPECT_EQ(w.anyClose, w.FindControl("closeBtn"));
    EXPECT_EQ(w.absent, nullptr);
    EXPECT_EQ(w.GetWindowClassName(), "ProbeWnd");

    EXPECT_TRUE(Click(w, "okBtn"));
    EXPECT_TRUE(Click(w, "opt2"));
    EXPECT_TRUE(Type(w, "edit", "a"));
    EXPECT_EQ(win::SendMessage(w.GetHWND(), win::kWmUser + 7, 21).value_or(0), 42);
    win::SendMessage(w.GetHWND(), win::kWmUser + 8);
    // The timer message is sent directly with 9 as its id, so the row runs at once and the test
    // waits for no real timer.
    win::SendMessage(w.GetHWND(), win::kWmTimer, 9);
    // A row takes its notification; what no row takes reaches Notify.
    EXPECT_EQ(w.rows, (std::vector<std::string>{"ok", "select:opt2", "text", "msg", "timer9"}));
    // A row takes one type of notification, not all that come from its control: opt2 has a select
    // row, so its click still reaches Notify, while okBtn's click does not.
    EXPECT_NE(std::find(w.rest.begin(), w.rest.end(), "click:opt2"), w.rest.end());
    EXPECT_EQ(std::count(w.rest.begin(), w.rest.end(), "click:okBtn"), 0);
    EXPECT_EQ(w.unrowed, 1);
}

TEST_F(HousePattern, ARowWithinAContainerTakesTheClicksOfTheControlsMadeInIt) {
    BindingTable table = SampleTable()
                             .OnClickWithin(ControlName<Container>{"body"},
                                            [](ProbeWnd& w, NotifyMsg& m) {
                                                // The sender is the button that was clicked, not the
                                                // container named in the row, so its user data tells
                                                // the made buttons apart.
                                                w.rows.push_back("made:" + m.sender->GetUserData());
                                            })
                             .OnClick("okBtn", [](ProbeWnd& w) { w.rows.push_back("ok"); });
    Owned<ProbeWnd> w(std::move(table));
    ASSERT_NE(w.Create(0, "Probe", {win::Rect{0, 0, 0, 0}, true}), 0u);
    // A button straight in the container and one a level down, as a list fills it.
    auto* body = w.Find<Container>("body");
    ASSERT_NE(body, nullptr);
    auto direct = std::make_unique<Button>();
    direct->SetName("made_1");
    direct->SetUserData("1");
    // Floating places each made control by its own rectangle. The two start at 10 and 70 across
    // and do not overlap, so a click on one cannot land on the other.
    direct->SetAttribute("float", "true");
    direct->SetAttribute("pos", "10,50,60,80");
    // The container takes over ownership here, and `direct` is empty afterwards. Later steps reach
    // the button by its name.
    body->Add(std::move(direct));
    auto cell = std::make_unique<HorizontalLayout>();
    cell->SetAttribute("float", "true");
    cell->SetAttribute("pos", "70,50,160,80");
    auto nested = std::make_unique<Button>();
    nested->SetName("made_2");
    nested->SetUserData("2");
    cell->Add(std::move(nested));
    body->Add(std::move(cell));

    EXPECT_TRUE(Click(w, "made_1"));
    EXPECT_TRUE(Click(w, "made_2"));
    EXPECT_TRUE(Click(w, "okBtn"));     // inside too, but its own row takes it
    EXPECT_TRUE(Click(w, "closeBtn"));  // outside: no row, so Notify
    EXPECT_EQ(w.rows, (std::vector<std::string>{"made:1", "made:2", "ok"}));
    std::vector<std::string> clicks;
    // Notify also records other types of notification, so only entries that begin with "click:"
    // are compared. rfind with position 0 matches at the start of the text and nowhere else.
    std::copy_if(w.rest.begin(), w.rest.end(), std::back_inserter(clicks),
                 [](const std::string& n) { return n.rfind("click:", 0) == 0; });
    EXPECT_EQ(clicks, (std::vector<std::string>{"click:closeBtn"}));
    // The skin check sees the container.
    EXPECT_TRUE(CheckWindowSkins(w.table_).empty());
}

TEST_F(HousePattern, AMissingOrMistypedControlFailsCreationNamingSkinAndControl) {
    struct Case {
        const char* what;
        BindingTable table;
        std::vector<std::string> logged;
    };
    // The first name is not in the skin at all; the second is there but belongs to a Button, which
    // an Edit pointer cannot hold. Each case lists the pieces of text its log must contain, in any
    // order.
    Case cases[] = {
        {"missing",
         BindingTable(SampleTable().Bind(&ProbeWnd::ok, "okButton")),
         {"sample/sample.xml", "\"okButton\"", "Button"}},
        {"wrong class",
         BindingTable(SampleTable().Bind(&ProbeWnd::edit, "okBtn")),
         {"sample/sample.xml", "\"okBtn\"", "is a Button, not the Edit"}},
    };
    for (Case& c : cases) {
        // A new capture for each case keeps the lines of the first from satisfying the checks of
        // the second.
        LogCapture log;
        Owned<ProbeWnd> w(std::move(c.table));
        EXPECT_EQ(w.Create(0, "Broken"), 0u) << c.what;
        EXPECT_EQ(win::FindWindowByTitle("Broken"), 0u) << c.what;
        // A refused creation leaves the members null, so no pointer to a control of the failed
        // window stays behind.
        EXPECT_EQ(w.ok, nullptr);
        EXPECT_EQ(w.edit, nullptr);
        for (const std::string& part : c.logged)
            EXPECT_NE(log.Text().find(part), std::string::npos) << c.what << ": " << log.Text();
    }
}

TEST_F(HousePattern, ALoadedSkinIsBoundAgainOrRefused) {
    Owned<ProbeWnd> w(SampleTable().Bind(&ProbeWnd::ok, "okBtn"));
    ASSERT_NE(w.Create(0, "Reload"), 0u);
    Button* first = w.ok;
    // The overlay skin has no "okBtn": the window keeps its skin and its binding.
    EXPECT_FALSE(w.LoadSkin("sample/overlay.xml"));
    EXPECT_EQ(w.ok, first);
    EXPECT_EQ(w.FindControl("okBtn"), first);
    ASSERT_TRUE(w.LoadSkin("sample/sample.xml"));
    EXPECT_NE(w.ok, nullptr);
    // After the reload the member is compared with a new lookup, not with `first`, which points at
    // a control of the skin loaded before.
    EXPECT_EQ(w.ok, w.FindControl("okBtn"));
}

TEST_F(HousePattern, SkinCheckFindsNamesMissingFromTheSkins) {
    EXPECT_TRUE(CheckWindowSkins(example::CRenameWnd::Table()).empty());
    // The registered tables include the example's.
    const auto tables = RegisteredWindowTables();
    // Tables are compared by address, so this holds only while Table() returns a reference to the
    // same object on each call.
    EXPECT_TRUE(std::any_of(tables.begin(), tables.end(),
                            [](TableFunction f) { return &f() == &example::CRenameWnd::Table(); }));

    BindingTable rows = SampleTable()
                            .BindOptional(&ProbeWnd::absent, "nowhere")
                            .OnClick("okBtnn", [](ProbeWnd&) {})
                            .OnClick("", [](ProbeWnd&) {})  // any sender: nothing to check
                            .MadeAtRunTime(ControlName<Button>{"cardBtn"})
                            .OnClick("cardBtn", [](ProbeWnd&) {});  // made later: not looked for
    // The check is stricter than creation: an optional control that is not in the skin is reported
    // too. Of the five entries, "nowhere" and "okBtnn" give the two problems, in the order they
    // were added.
    const auto problems = CheckWindowSkins(rows);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"nowhere\""), std::string::npos);
    EXPECT_NE(problems[1].find("\"okBtnn\" of its click row"), std::string::npos);
}

// The example window with its skin copied to a folder of the test.
class RenameIn : public example::CRenameWnd {
  public:
    // Table() is copied before its folder is changed, so the table shared by the example's other
    // windows keeps its own folder.
    explicit RenameIn(std::string folder) : table_(Table()) {
        table_.skinFolder = std::move(folder);
    }
    const BindingTable* GetBindings() const override { return &table_; }

  private:
    BindingTable table_;
};

TEST_F(HousePattern, ARenamedControlInASkinFailsCreationAndTheSkinCheck) {
    harness::TempDir dir;
    QFile skin(QString::fromStdString(SkinResources::DefaultFolder() + "/sample/rename.xml"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    QByteArray xml = skin.readAll();
    // Without this check a skin that no longer had the name would pass through replace unchanged,
    // and the failures expected below would not be caused by the renaming.
    ASSERT_TRUE(xml.contains("name=\"NameEdit\""));
    xml.replace("name=\"NameEdit\"", "name=\"NameEditor\"");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.path() + "/sample")));
    QFile out(QString::fromStdString(dir.path() + "/sample/rename.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closing writes out what is still buffered, so the window and the skin check read the whole
    // file.
    out.close();

    LogCapture log;
    Owned<RenameIn> w(dir.path());
    EXPECT_EQ(w.Create(0, "RenameWnd"), 0u);
    EXPECT_NE(log.Text().find("\"NameEdit\""), std::string::npos) << log.Text();
    // The same skin is checked again without making a window: the static check has to find the
    // renamed control as creation did.
    BindingTable moved = example::CRenameWnd::Table();
    moved.skinFolder = dir.path();
    const auto problems = CheckWindowSkins(moved);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("\"NameEdit\""), std::string::npos);
}

TEST(RenameLogic, TakesANameOfOneToTwentyCharacters) {
    struct Case {
        std::string name;
        std::string hint;
        bool canConfirm;
    } cases[] = {
        {"", "名称不能为空", false},
        {"   ", "名称不能为空", false},
        {"三年二班", "", true},
        {std::string(20, 'a'), "", true},
        {"二十个字二十个字二十个字二十个字二十个字", "", true},  // 20 characters, 60 bytes
        {std::string(21, 'a'), "名称不能超过20个字", false},
    };
    for (const Case& c : cases) {
        // Each case starts from new logic, and the edit comes before the confirm because the
        // confirm is judged by the name last entered. Names of 20 and 21 characters test both
        // sides of the limit, and one of blanks counts as empty.
        example::RenameLogic logic;
        const example::RenameChanges edited = logic.OnNameEdited(c.name);
        EXPECT_EQ(edited.hint, c.hint) << c.name;
        EXPECT_EQ(edited.canConfirm, c.canConfirm) << c.name;
        const example::RenameChanges confirmed = logic.OnConfirm();
        EXPECT_EQ(confirmed.closeWith.has_value(), c.canConfirm) << c.name;
    }
}

TEST_F(HousePattern, TheExampleWindowRunsModalAndGivesTheName) {
    // The steps are registered before ShowModal, which does not return until the window has
    // closed. They run once the window is shown.
    harness::WhenShown<example::CRenameWnd>("RenameWnd", [](example::CRenameWnd& w) {
        EXPECT_FALSE(w.FindControl("OkBtn")->IsEnabled());
        EXPECT_TRUE(Type(w, "NameEdit", "三年二班"));
        EXPECT_TRUE(w.FindControl("OkBtn")->IsEnabled());
        EXPECT_EQ(w.FindControl("HintLabel")->GetText(), "");
        EXPECT_TRUE(Click(w, "OkBtn"));
    });
    Owned<example::CRenameWnd> w;
    EXPECT_EQ(ShowModal(w, {.title = "RenameWnd"}), 1);
    // The window object outlives its native window: the name can still be read after the modal
    // run, while the handle is already 0.
    EXPECT_EQ(w.name(), "三年二班");
    EXPECT_EQ(w.GetHWND(), 0u);

    harness::WhenShown<example::CRenameWnd>(
        "RenameWnd", [](example::CRenameWnd& w2) { EXPECT_TRUE(Click(w2, "CloseBtn")); });
    // This form is given only the type and makes the window itself. Closing by CloseBtn gives 0,
    // where OkBtn gave 1.
    EXPECT_EQ(ShowModal<example::CRenameWnd>({.title = "RenameWnd"}), 0);
}

}  // namespace
}  // namespace crest::ui
