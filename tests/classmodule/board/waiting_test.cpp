// The waiting boxes of slow work: each job closes its own box, and a
// conversion failure is shown over the box of the job that hit it.
#include <atomic>
#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "deskpanel/board/fail_wnd.h"
#include "deskpanel/html_convert.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "deskpanel/public.h"
#include "harness/wait_until.h"
#include "platform/ui/controls.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;

// Polls from a worker thread until `done` holds (10 s at most).
bool WaitFromWorker(const std::function<bool()>& done) {
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // sleep. The loop pumps no messages: on the GUI thread it would hold up the very boxes it
    // waits for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class WaitingBoxes : public BoardTest {};

// The second job is started from inside the first box's hook, so both boxes stand at once, and the
// first job is made to finish while the second is still at work.
TEST_F(WaitingBoxes, TwoJobsAtOnceEachCloseTheirOwnBox) {
    StandInWindow first_owner("FirstPicker", {100, 100, 880, 550});
    StandInWindow second_owner("SecondPicker", {200, 150, 880, 550});
    // Atomic because the box hook writes it and the job's thread reads it.
    std::atomic<win::Hwnd> first_box{0};
    std::atomic<bool> first_may_end{false};
    bool second_box_stood = false;

    WhenShown<ui::SkinnedWindow>("WaitingWnd", [&](ui::SkinnedWindow& box) {
        first_box = box.GetHWND();
        EXPECT_EQ(box.GetWindowClassName(), "WaitingWnd");
        EXPECT_EQ(box.Find<ui::Label>("content")->GetText(), kLoadingText);
        EXPECT_EQ(win::GetOwner(box.GetHWND()), first_owner.hwnd());
        // 316 x 116, centred on its owner.
        EXPECT_EQ(box.GetRect(),
                  (win::Rect{100 + (880 - 316) / 2, 100 + (550 - 116) / 2, 316, 116}));
        EXPECT_TRUE(drive::SaveGrab(box, std::string(std::getenv("TMPDIR")) + "/waiting.png"));
        // A second job starts while the first one's box stands; the first
        // job ends while the second still works.
        RunBehindWaitingWnd(second_owner.hwnd(), [&] {
            // Asked from within a job, this names that job's own box, which is why it must differ
            // from the first one.
            const win::Hwnd mine = crest::dialogs::JobWaitingWindow();
            EXPECT_NE(mine, 0u);
            EXPECT_NE(mine, first_box.load());
            // Has to come before the wait below: the first job ends only on this flag, so
            // otherwise both would sit out their ten seconds.
            first_may_end = true;
            EXPECT_TRUE(WaitFromWorker([&] { return !win::IsWindow(first_box); }));
            // Read after the first box has gone, to show that its end did not close this one.
            second_box_stood = win::IsWindow(mine);
        });
    });
    RunBehindWaitingWnd(first_owner.hwnd(),
                        [&] { EXPECT_TRUE(WaitFromWorker([&] { return first_may_end.load(); })); });
    EXPECT_TRUE(second_box_stood);
    EXPECT_EQ(win::FindWindowByTitle("WaitingWnd"), 0u);
}

TEST_F(WaitingBoxes, AConversionFailureIsShownOverItsOwnJobsBoxAndTheJobGoesOn) {
    InstallConversionFailureNotice();
    StandInWindow other_picker("OtherPicker");
    // A box of unrelated work stands throughout, so a notice that simply took some waiting box as
    // its owner could be told apart. The ticket is held until the test ends.
    const crest::dialogs::WaitingTicket other_box = ShowWaitingWnd(other_picker.hwnd());
    ASSERT_NE(other_box.hwnd(), 0u);

    std::atomic<win::Hwnd> job_box{0};
    win::Hwnd notice_owner = 0;
    std::string notice_text;
    WhenShown<FailWnd>("FailWnd", [&](FailWnd& w) {
        notice_owner = win::GetOwner(w.GetHWND());
        notice_text = w.Find<ui::Label>("content")->GetText();
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    int converted = -1;
    bool went_on = false;
    // This file is never created, so the conversion must fail and return 0; the notice shows its
    // name without the folder.
    const std::string missing = log().folder() + "/成绩表.xlsx";
    RunBehindWaitingWnd(0, [&] {
        job_box = crest::dialogs::JobWaitingWindow();
        std::string target = log().folder();
        converted = Public::ExcelToHtml(missing, target);
        went_on = true;
    });
    EXPECT_EQ(converted, 0);
    EXPECT_TRUE(went_on);
    EXPECT_EQ(notice_text, "成绩表.xlsx");
    EXPECT_NE(job_box.load(), 0u);
    EXPECT_EQ(notice_owner, job_box.load());
    EXPECT_NE(notice_owner, other_box.hwnd());
    // The notice is installed for the whole process and would otherwise stay for later tests.
    SetConversionFailureNotice(nullptr);
}

}  // namespace
}  // namespace deskpanel::testing
