// The roll call's logic without windows: the card grid, the ring picker, the
// board of cards, the class chooser's grid and the texts for the pupils.
#include <gtest/gtest.h>

#include "deskpanel/board/ftp_share_path.h"
#include "deskpanel/board/roll_call_logic.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"

namespace deskpanel {
namespace {

namespace win = crest::win;

// The state is set explicitly because the picker tests compare against absent as the starting
// point.
RollCallStudent Pupil(std::string id) {
    RollCallStudent p;
    p.UserID = std::move(id);
    p.State = kAbsent;
    return p;
}

TEST(RollCallGrid, CardsFollowTheScreenWidth) {
    EXPECT_EQ(CardsPerRow(1920), 11);
    EXPECT_EQ(CardsPerRow(1280), 7);
    // Cards are 150 pixels apart across and 170 down: card 10 lies at 80 + 10 * 150 = 1580, and
    // card 11 starts again at 80, one row lower at 55 + 170 = 225.
    EXPECT_EQ(CardsPerRow(300), 1);  // a narrow screen still has a column
    // The 12th pupil at 1920 opens the second row.
    EXPECT_EQ(CardRect(11, 11), (win::Rect{80, 225, 130, 160}));
    EXPECT_EQ(CardRect(10, 11), (win::Rect{1580, 55, 130, 160}));
    struct Case {
        int count, height;
    };
    // The heights are 55 plus a multiple of 170: 225 is one step, 395 two and 565 three.
    for (const Case& c : {Case{0, 395}, Case{10, 225}, Case{11, 565}, Case{21, 395}}) {
        EXPECT_EQ(CardListMinHeight(c.count, 11), c.height) << c.count;
    }
    EXPECT_EQ(CardPartsOf(true).ring, (win::Rect{5, 5, 120, 120}));
    EXPECT_EQ(CardPartsOf(false).name, (win::Rect{25, 118, 80, 17}));
}

TEST(RollCallGrid, SevenClassesMakeTwoRows) {
    // Five classes fill a row, and the height is 25 plus 65 a row: 25 + 2 * 65 = 155 for seven
    // classes, and the bare 25 for none.
    EXPECT_EQ(ClassListMinHeight(7), 155);
    EXPECT_EQ(ClassListMinHeight(5), 90);
    EXPECT_EQ(ClassListMinHeight(0), 25);
    // The sixth class at 45,90,165,130.
    EXPECT_EQ(ClassOptionRect(5), (win::Rect{45, 90, 120, 40}));
    EXPECT_EQ(AttendanceRowRect(3), (win::Rect{0, 120, 870, 40}));
    // Rows are 40 high and the list has room for one more than it holds: 301 * 40 = 12040.
    EXPECT_EQ(AttendanceMinHeight(300), 12040);
}

// The enlarged ring of the first card sits at (5, 5) of a card at (80, 55)
// below the header: its centre at (85 + 60, 153 + 60).
constexpr int kRingLeft = 85, kRingTop = 153;
constexpr int kCx = kRingLeft + 60, kCy = kRingTop + 60;

// Builds a probe from an offset to the ring's centre, so the cases can be read as directions;
// positive dy points down the screen. The fifth field, always true here, says that something lies
// under the pointer.
PickerProbe At(int dx, int dy, bool overRing = true) {
    return {kCx + dx, kCy + dy, kRingLeft, kRingTop, true, overRing};
}

// Every picker test starts with the first card enlarged and its pending state absent. In the
// picture names 4 marks the enlarged ring and 3 the normal one; the digit after the dash is 1 for
// absent, 2 for late and 3 for present.
class RollCallPicker : public ::testing::Test {
  protected:
    void SetUp() override {
        board.SetPupils({Pupil("P1"), Pupil("P2")});
        ASSERT_EQ(board.OnRingClick("P1"),
                  (CardChange{CardChange::kEnlarge, 0, "rollcall/4-1.png", false}));
    }
    RollCallBoard board;
};

TEST_F(RollCallPicker, SectorsAndDistancesDecideThePick) {
    struct Case {
        const char* what;
        PickerProbe probe;
        CardChange::Kind kind;
        std::string pending;
    };
    // A pick needs a squared distance above 400 and below 3600 from the centre. Below the centre,
    // a line steeper than 30 degrees means present; otherwise the right side means late and the
    // left absent. For (-30, 10) the slope is about 18 degrees, hence absent. Exactly 3600 neither
    // picks nor cancels.
    const std::vector<Case> cases = {
        {"d2 400 changes nothing", At(20, 0), CardChange::kNone, kAbsent},
        {"d2 401 picks", At(20, 1), CardChange::kRing, kLate},
        {"straight below", At(0, 30), CardChange::kRing, kPresent},
        {"straight above", At(0, -30), CardChange::kRing, kAbsent},
        {"straight right", At(30, 0), CardChange::kRing, kLate},
        {"straight left", At(-30, 0), CardChange::kRing, kAbsent},
        {"below left, steeper than 30 degrees", At(-20, 30), CardChange::kRing, kPresent},
        {"below left, flatter", At(-30, 10), CardChange::kRing, kAbsent},
        {"below right, flatter", At(30, 10), CardChange::kRing, kLate},
        {"inside but over the photo", At(0, 30, false), CardChange::kNone, kAbsent},
        {"d2 3600 inside the outer edge", At(60, 0), CardChange::kNone, kAbsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the pupils anew also ends the enlargement left by the previous case. Without it
        // the click below would commit that card instead of enlarging it.
        board.SetPupils({Pupil("P1")});
        board.OnRingClick("P1");
        EXPECT_EQ(board.OnPickerMove(c.probe, 1080).kind, c.kind);
        EXPECT_EQ(board.pending(), c.pending);
        EXPECT_TRUE(board.enlarged());
    }
}

TEST_F(RollCallPicker, LeavingTheRingOrTheListCancelsAndKeepsTheState) {
    // The first probe is outside the circle, 3600 + 1 = 3601. The other two are near their ring's
    // centre, at squared distances 529 and 1, so they cancel because of the list's upper and lower
    // limits and not because of the distance.
    for (const PickerProbe& away :
         {At(60, 1), PickerProbe{kCx, 97, kRingLeft, 60, true, true},
          PickerProbe{kCx, 1080 - 141, kRingLeft, 1080 - 200, true, true}}) {
        board.SetPupils({Pupil("P1")});
        board.OnRingClick("P1");
        // Present is pending before the pointer leaves, so the checks below show that cancelling
        // drops a real choice.
        board.OnPickerMove(At(0, 30), 1080);
        EXPECT_EQ(board.OnPickerMove(away, 1080),
                  (CardChange{CardChange::kNormal, 0, "rollcall/3-1.png", false}));
        EXPECT_FALSE(board.enlarged());
        EXPECT_EQ(board.pupils()[0].State, kAbsent);
    }
    // With nothing under the pointer nothing happens.
    board.OnRingClick("P1");
    EXPECT_EQ(board.OnPickerMove({0, 0, kRingLeft, kRingTop, false, false}, 1080).kind,
              CardChange::kNone);
}

TEST_F(RollCallPicker, AnotherRingCommitsTheEnlargedCardOnly) {
    board.OnPickerMove(At(0, 30), 1080);
    // While a ring is enlarged, a click on another one just closes it: the change names card 0,
    // the final true marks a committed state, and P2 itself is not enlarged.
    EXPECT_EQ(board.OnRingClick("P2"),
              (CardChange{CardChange::kNormal, 0, "rollcall/3-3.png", true}));
    EXPECT_EQ(board.pupils()[0].State, kPresent);
    EXPECT_EQ(board.pupils()[1].State, kAbsent);
    EXPECT_FALSE(board.enlarged());
    // The next click enlarges again, with the stored state's picture.
    EXPECT_EQ(board.OnRingClick("P1").ring, "rollcall/4-3.png");
}

TEST(RollCallBoardTest, SignInsAndTableStates) {
    RollCallBoard board;
    board.SetPupils({Pupil("P1"), Pupil("P2")});
    EXPECT_EQ(board.SignIn("P2"), 1);
    // A repeated sign-in still returns the pupil's index, so a caller can't take it for an unknown
    // one.
    EXPECT_EQ(board.SignIn("P2"), 1);
    EXPECT_EQ(board.pupils()[1].State, kPresent);
    EXPECT_EQ(board.SignIn("nobody"), std::nullopt);
    EXPECT_TRUE(board.SetState(0, kLate));
    // With two pupils index 2 is out of range, and below an unknown state is refused too; both
    // leave the board as it was.
    EXPECT_FALSE(board.SetState(2, kLate));
    EXPECT_FALSE(board.SetState(0, "请假"));
    EXPECT_EQ(board.pupils()[0].State, kLate);
    EXPECT_EQ(LookOf(kLate).tableColour, 0xff666666u);
    // An unknown state gets the picture for absent instead of none.
    EXPECT_STREQ(LookOf("?").cardImage, "rollcall/3-1.png");
}

TEST(RollCallTexts, ListPathsAreNamedFromTheShareCaseSensitively) {
    const std::string data = crest::proc::DataFolder();
    ASSERT_FALSE(data.empty());
    auto mapped = [&](const char* windows) { return crest::text::ToNativePath(windows, data); };
    EXPECT_EQ(FtpShareRoot(), data + "/C/CRFTP");
    struct Case {
        std::string folder, sent;
    };
    // Paths below the share are sent from CRFTP on, whether they arrive in native or Windows form;
    // others go in full with forward slashes. The match respects case and ends at a folder border,
    // so neither crftp nor CRFTPX counts as the share.
    for (const Case& c : std::vector<Case>{
             {mapped("C:\\CRFTP\\Teacher\\photo"), "CRFTP/Teacher/photo/student.xml"},
             {mapped("D:\\CRFTP"), mapped("D:\\CRFTP") + "/student.xml"},
             {mapped("c:\\crftp\\x"), mapped("c:\\crftp\\x") + "/student.xml"},
             {"C:\\CRFTP\\Teacher", "CRFTP/Teacher/student.xml"},
             {"c:\\crftp\\x", "c:/crftp/x/student.xml"},
             {mapped("C:\\CRFTPX"), mapped("C:\\CRFTPX") + "/student.xml"},
         }) {
        EXPECT_EQ(StartLoginText("一班", StudentListFile(c.folder)),
                  "T|PT_StartLogin|一班|" + c.sent);
    }
}

TEST(RollCallTexts, ABarInsideANameStaysOneField) {
    // The bar separates the fields of a message, so one inside a name is replaced by its
    // full-width form; otherwise the receiver would split the class name in two.
    EXPECT_EQ(StartLoginText("七|2班", "/x/student.xml"), "T|PT_StartLogin|七｜2班|/x/student.xml");
    EXPECT_EQ(ChangeClassText("C|9", "七|2班"), "T|ChangeClass|C｜9|七｜2班");
    EXPECT_EQ(PupilCountText(3), "应到位3名学生");
}

}  // namespace
}  // namespace deskpanel
