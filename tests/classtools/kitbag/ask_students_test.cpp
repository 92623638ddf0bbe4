// The composing window's student panel offscreen: students joining and
// leaving as the teacher program reports them, the choice of mode "3", and
// the photos from the platform peer.

#include <filesystem>
#include <fstream>

#include "ask_window_support.h"
#include "harness/platform_peer_fixture.h"
#include "kitbag/student_events.h"
#include "platform/proc/folders.h"

namespace kitbag::test {
namespace {

namespace ui = crest::ui;
namespace fs = std::filesystem;

using AskStudents = AskWindowTest;

// Looks the list up on each call, so the window must be open, but no reference is kept from one
// window to the next.
ui::Container& Tiles() { return *Window().Find<ui::Container>("stu_list"); }

// A tile carries its student's id as user data. The result is null when no tile has that id, which
// is how a student who is not listed shows up.
ui::Control* Tile(const std::string& id) {
    for (int i = 0; i < Tiles().GetCount(); ++i)
        if (Tiles().GetItemAt(i)->GetUserData() == id) return Tiles().GetItemAt(i);
    return nullptr;
}

// A tile can be chosen when its button is enabled and its mask is hidden. The null test comes
// first, so an unlisted student simply gives false.
bool Selectable(const std::string& id) {
    ui::Control* tile = Tile(id);
    return tile != nullptr && tile->FindControl("btn_select")->IsEnabled() &&
           !tile->FindControl("label_mask")->IsVisible();
}

// The tile must exist. The tests expect #ff00a1d6 for the chosen student and #ffffffff for the
// others.
std::string FrameColour(const std::string& id) {
    return Tile(id)->FindControl("label_select")->GetAttribute("bkcolor");
}

// Each tile has a button of the same name, so the click goes to the place of this tile's own
// button. The drawing before it makes sure that the place is up to date.
void ChooseStudent(const std::string& id) {
    Window().Render();
    drive::ClickAt(Window(), Tile(id)->FindControl("btn_select")->GetPos().center());
}

// With a roster the list is fixed: arrivals and departures change only who can be chosen. ST001
// starts without an address and so counts as absent, while ST002 has one and is present.
TEST_F(AskStudents, ArrivalsAndDeparturesWithARoster) {
    Context().RosterLoaded = true;
    Context().Students.Add("ST001", "李明");
    Context().Students.Add("ST002", "王芳", "127.0.0.3");
    Open();
    EXPECT_TRUE(drive::Click(Window(), "radio_select"));
    ASSERT_TRUE(Window().FindControl("layout_select")->IsVisible());
    EXPECT_EQ(Tiles().GetCount(), 2);
    EXPECT_FALSE(Selectable("ST001"));
    EXPECT_TRUE(Selectable("ST002"));

    Post("127.0.0.2,PS_StudentInfo|127.0.0.2|ST001|另一个名字");
    EXPECT_TRUE(Selectable("ST001"));
    // The roster's name wins over the one the student reports; only the presence changes.
    EXPECT_EQ(Context().Students[0].StudentName, "李明");
    EXPECT_EQ(Tile("ST001")->FindControl("label_name")->GetText(), "李明");
    // Not on the roster, and a text of two fields: nothing changes.
    Post("127.0.0.9,PS_StudentInfo|127.0.0.9|ST999|外班");
    Post("127.0.0.8,PS_StudentInfo|ST008|两段");
    EXPECT_EQ(Tiles().GetCount(), 2);
    EXPECT_EQ(Context().Students.size(), 2u);

    ChooseStudent("ST001");
    EXPECT_EQ(FrameColour("ST001"), "#ff00a1d6");
    EXPECT_EQ(Tile("ST001")->FindControl("label_name")->GetAttribute("textcolor"), "#ff00a1d6");
    EXPECT_EQ(FrameColour("ST002"), "#ffffffff");
    EXPECT_TRUE(Window().FindControl("layout_select_stu")->IsVisible());
    EXPECT_EQ(Window().FindControl("label_stu_name")->GetText(), "李明");
    EXPECT_TRUE(drive::SaveGrab(Window(), tmp.File("panel.png")));
    // One student is chosen at a time, so choosing ST002 takes the mark off ST001.
    ChooseStudent("ST002");
    EXPECT_EQ(FrameColour("ST001"), "#ffffffff");
    EXPECT_EQ(FrameColour("ST002"), "#ff00a1d6");

    // The chosen student leaves: masked, no longer chosen.
    Post("EnetDisconnect|127.0.0.3");
    EXPECT_FALSE(Selectable("ST002"));
    EXPECT_EQ(FrameColour("ST002"), "#ffffffff");
    // With the panel open, a departure also clears the choice, so the start below finds nobody
    // chosen.
    EXPECT_EQ(Window().SelectedStudent(), nullptr);
    EXPECT_FALSE(Window().FindControl("layout_select_stu")->IsVisible());
    // The student who left stays in the list, as part of the roster, and is only masked.
    EXPECT_EQ(Context().Students.size(), 2u);
    EXPECT_EQ(ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_answer_start")); }),
              "未指定学生作答！");
    EXPECT_TRUE(Posted("T|PT_QuestionStart").empty());
}

// Without a roster the list starts empty, and each reported student is added to it.
TEST_F(AskStudents, WithoutARosterStudentsJoinAndLeaveTheList) {
    Context().RosterLoaded = false;
    Open();
    EXPECT_TRUE(drive::Click(Window(), "radio_select"));
    Post("127.0.0.4,PS_StudentInfo|127.0.0.4|ST004|赵磊");
    ASSERT_EQ(Tiles().GetCount(), 1);
    EXPECT_TRUE(Selectable("ST004"));
    // The report carries no photo, so the default one is used.
    EXPECT_EQ(Context().Students[0].Photo, kDefaultStudentPhoto);
    ChooseStudent("ST004");
    EXPECT_TRUE(drive::Click(Window(), "btn_answer_start"));
    const auto starts = Posted("T|PT_QuestionStart|3|");
    // Exactly one start command is expected, and the text below reads it by position.
    ASSERT_EQ(starts.size(), 1u);
    // The chosen student's id and name follow the end of the question list, so the command tells
    // who is to answer.
    EXPECT_NE(starts[0].find("]\n|ST004|赵磊->"), std::string::npos) << starts[0];
}

// While the panel is closed a departure does not clear the choice, unlike in the roster test,
// where it is open. The start has to check the presence again and refuses with a different
// message.
TEST_F(AskStudents, AChosenStudentWhoLeftWithThePanelClosedIsRefused) {
    Context().RosterLoaded = true;
    Context().Students.Add("ST001", "李明", "127.0.0.2");
    Open();
    EXPECT_TRUE(drive::Click(Window(), "radio_select"));
    ChooseStudent("ST001");
    EXPECT_TRUE(drive::Click(Window(), "radio_select"));  // the panel closes; the choice stays
    EXPECT_FALSE(Window().FindControl("layout_select")->IsVisible());
    Post("EnetDisconnect|127.0.0.2");
    // The choice outlives the departure; without this the start would give the message for nobody
    // chosen.
    ASSERT_NE(Window().SelectedStudent(), nullptr);
    EXPECT_EQ(ClickAnsweringPrompt([] { EXPECT_TRUE(drive::Click(Window(), "btn_answer_start")); }),
              "该学生未进入课堂！");
    EXPECT_TRUE(Posted("T|PT_QuestionStart").empty());
}

// Adds a local platform peer that serves the photos, with one address set to answer 404. Both are
// asserted in SetUp, so a peer that fails to start keeps the test body from running.
class AskPhotos : public AskWindowTest {
  protected:
    void SetUp() override {
        AskWindowTest::SetUp();
        ASSERT_TRUE(peer.Start()) << peer.error();
        ASSERT_TRUE(peer.SetAnswer("GET", "/photos/missing.png", 404, "no such photo"));
    }
    crest::harness::PlatformPeerFixture peer;
};

TEST_F(AskPhotos, PhotosAreFetchedOnceIntoTheWorkFolder) {
    const std::string folder = crest::proc::DataFolder() + "/AskTemp";
    Context().RosterLoaded = true;
    // Four cases: a plain id, an id that looks like a path, a photo the peer does not have, and
    // one already on disk.
    Context().Students.Add("ST001", "李明", "127.0.0.2",
                           peer.Url("/classmodule/photo.png?id=ST001"));
    Context().Students.Add("../up/ST002", "王芳", "127.0.0.3",
                           peer.Url("/classmodule/photo.png?id=2"));
    Context().Students.Add("ST003", "赵磊", "127.0.0.4", peer.Url("/photos/missing.png"));
    Context().Students.Add("ST004", "孙丽", "127.0.0.5", peer.Url("/classmodule/photo.png?id=4"));
    // A photo already in the work folder is not fetched again.
    fs::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the window opens and looks for it.
    std::ofstream(folder + "/ST004.png") << "kept";
    Open();
    // ST003 is left out of the wait because its photo stays the default one, and waiting for it
    // would run to the time limit.
    ASSERT_TRUE(crest::harness::WaitUntilUi([] {
        return Context().Students[0].Photo != kDefaultStudentPhoto &&
               Context().Students[1].Photo != kDefaultStudentPhoto &&
               Context().Students[3].Photo != kDefaultStudentPhoto;
    }));
    EXPECT_EQ(Context().Students[0].Photo, folder + "/ST001.png");
    // Dots and slashes in an id are percent-encoded, "." as %2E and "/" as %2F, so the whole id
    // becomes one file name inside the work folder.
    EXPECT_EQ(Context().Students[1].Photo, folder + "/%2E%2E%2Fup%2FST002.png");
    EXPECT_TRUE(fs::exists(Context().Students[1].Photo));
    EXPECT_FALSE(fs::exists(crest::proc::DataFolder() + "/up"));
    // The request must have reached the peer before the default photo proves anything; otherwise
    // the check below could pass before the fetch was tried.
    EXPECT_TRUE(crest::harness::WaitUntilUi(
        [this] { return peer.RequestsTo("/photos/missing.png").size() == 1; }));
    drive::ProcessEvents();
    EXPECT_EQ(Context().Students[2].Photo, kDefaultStudentPhoto);
    EXPECT_FALSE(fs::exists(folder + "/ST003.png"));
    // ST001 and ST002 make one request each. ST004 makes none, as its file was there already.
    EXPECT_EQ(peer.RequestsTo("/classmodule/photo.png").size(), 2u);

    EXPECT_TRUE(drive::Click(Window(), "radio_select"));
    EXPECT_EQ(Tile("ST001")->FindControl("label_image")->BkImage(), folder + "/ST001.png");
    EXPECT_EQ(Tile("ST003")->FindControl("label_image")->BkImage(), kDefaultStudentPhoto);
    EXPECT_TRUE(drive::SaveGrab(Window(), tmp.File("photos.png")));
    EXPECT_TRUE(drive::Click(Window(), "closebtn"));
    drive::ProcessEvents();
    // Closing the composing window removes the work folder with all its photos, including the one
    // placed there beforehand.
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace kitbag::test
