// The subject tools' binding (ordinals of the real libkitbag.so; the calls'
// texts through recording exports of the test's own), the question window's
// texts, and the group-teaching view against its stand-in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "callprogram/kitbag_binding.h"
#include "callprogram/program_bindings.h"
#include "callprogram/question_text.h"
#include "callprogram/viewdeck_binding.h"
#include "harness/temp_dir.h"
#include "kitbag/book_record.h"
#include "log_capture.h"
#include "shell/startup_globals.h"
#include "standins.h"

namespace lectern {
namespace {

using calltest::Logs;
using Record = std::vector<std::string>;

// ---- the subject tools ----

TEST(KitbagBindingTest, TheRealLibraryBindsItsThreeOrdinals) {
    KitbagExports exports;
    std::string error;
    ASSERT_TRUE(BindKitbag(calltest::ProgramFolder() + kKitbagFile, exports, &error)) << error;
    EXPECT_TRUE(exports.bound());
    // Binding goes by ordinal, so a shifted export table would still bind, but to the wrong
    // function, and calls would go through a mismatched signature. Looking up the same export by
    // name catches that.
    EXPECT_EQ(reinterpret_cast<void*>(exports.open_help_wnd),
              exports.library->Find("KB_OpenHelpWnd"));
    EXPECT_EQ(reinterpret_cast<void*>(exports.open_add_book),
              exports.library->Find("KB_OpenAddBook"));
    EXPECT_EQ(reinterpret_cast<void*>(exports.open_question_wnd),
              exports.library->Find("KB_OpenQuestionWnd"));
}

// A missing library and one without the ordinals stop the start with a
// logged reason.
TEST(KitbagBindingTest, AMissingLibraryOrOrdinalStopsTheStart) {
    crest::harness::TempDir dir("kitbag");
    Logs().Clear();
    // The folder is empty, so the library file itself is missing. The next part covers a file that
    // is there but lacks the exports.
    EXPECT_FALSE(BindProgramKitbag(dir.path()));
    EXPECT_EQ(Logs().Count("Kitbag could not be bound", google::GLOG_ERROR), 1);

    // A different library is linked under the expected file name, so loading gets as far as the
    // ordinals and fails there.
    std::filesystem::create_symlink(calltest::StandinFolder() + "libdeskpanel.so",
                                    dir.File(kKitbagFile));
    KitbagExports exports;
    std::string error;
    EXPECT_FALSE(BindKitbag(dir.File(kKitbagFile), exports, &error));
    EXPECT_NE(error.find("no ordinal 3"), std::string::npos) << error;
    // A failed bind must not leave the exports looking usable, since callers go by bound().
    EXPECT_FALSE(exports.bound());
}

// What the three exports were handed, by recording functions.
struct ToolCalls {
    // The exports are plain function pointers and cannot carry an object, so the records are
    // static. They outlast a test, which is why each test that reads them clears them first.
    static inline std::vector<Record> calls;
    static inline std::vector<std::string> books_to_choose;

    static int AddBook(std::uintptr_t owner, const char* subject, const char* level,
                       std::vector<kitbag::BookRecord*>* books) {
        calls.push_back({"AddBook", std::to_string(owner), subject, level});
        for (const std::string& name : books_to_choose) {
            // The records are allocated here and handed over through the caller's vector; this
            // function keeps no pointer to them and does not free them.
            auto* book = new kitbag::BookRecord;
            book->name = name;
            book->website = "http://books/" + name;
            books->push_back(book);
        }
        return 1;
    }
    static int Question(std::uintptr_t owner, const char* text, const char* students) {
        calls.push_back({"Question", std::to_string(owner), text, students});
        return 1;
    }
    static int Help(std::uintptr_t owner, const char* page) {
        calls.push_back({"Help", std::to_string(owner), page});
        return 1;
    }
    // No library is set, only the three pointers, so the calls under test run without the real
    // tools.
    static KitbagExports Exports() {
        KitbagExports e;
        e.open_add_book = &AddBook;
        e.open_question_wnd = &Question;
        e.open_help_wnd = &Help;
        return e;
    }
};

TEST(KitbagCallsTest, TheTextbookChooserGetsTheStudyLevelOfTheCode) {
    struct Case {
        const char* code;
        const char* level;
    };
    // The whole code is compared, not its first character: "1" gives 大学 but "10" gives 中小学. An
    // empty code also falls to 中小学.
    for (const Case& c : {Case{"6", "大学"}, Case{"1", "大学"}, Case{"9", "大学"},
                          Case{"3", "中小学"}, Case{"", "中小学"}, Case{"10", "中小学"}}) {
        EXPECT_EQ(StudyLevelText(c.code), c.level) << c.code;
    }
    ToolCalls::calls.clear();
    ToolCalls::books_to_choose = {"英语七年级上", "英语七年级下"};
    KitbagCalls calls(ToolCalls::Exports());
    // The list starts with one entry to show that chosen books are appended: 1 kept + 2 chosen =
    // 3, with the second chosen one at index 2.
    std::vector<TextbookLink> books = {{"kept", "http://kept"}};
    calls.CallOpenAddBook(5, "6", &books);
    calls.CallOpenHelpWnd(5, "/help/index.html");
    // The test passes only the code "6". The level 大学 is derived from it, while the subject 英语 is
    // supplied by KitbagCalls itself.
    EXPECT_EQ(ToolCalls::calls, (std::vector<Record>{{"AddBook", "5", "英语", "大学"},
                                                     {"Help", "5", "/help/index.html"}}));
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(books[2].name, "英语七年级下");
    EXPECT_EQ(books[2].target, "http://books/英语七年级下");
}

// Empty exports hold null function pointers. Each call has to notice that and log one error
// instead of calling through them, hence a count of 2 for two calls.
TEST(KitbagCallsTest, UnboundToolsOpenNothing) {
    Logs().Clear();
    KitbagCalls calls{KitbagExports{}};
    calls.CallOpenHelpWnd(5, "/help");
    calls.CallOpenQuestionWnd(5, "text", "null\n", "");
    EXPECT_EQ(Logs().Count("the subject tools are not bound", google::GLOG_ERROR), 2);
}

// Everything but the lesson is fixed, so differences between the expected texts come from the
// schedule alone.
QuestionTextInput Input(QuestionLesson lesson) {
    QuestionTextInput in;
    in.platform_ip = "10.0.0.1";
    in.platform_port = "80";
    in.user_id = "t01";
    in.user_name = "王老师";
    in.token = "tok-SECRET-9";
    in.current_class = {{"CC701", "七年级1班", "C01", "语文", "S01", "语文科"}};
    in.lesson = std::move(lesson);
    in.net_thread = 4242;
    in.log_folder = "/data/Log";
    return in;
}

TEST(QuestionTextTest, WithAndWithoutASchedule) {
    // The $ sign separates the address, token, class, thread and log folder; the last section is a
    // list separated by #. With SCH9 it begins "SCH9#C01" and ends "#3#第三节". Without an ID it
    // begins "#C01" and ends "##": the separators stay, so every field keeps its position.
    EXPECT_EQ(BuildQuestionParameterText(Input({"SCH9", "3", "第三节"})),
              "http://10.0.0.1:80/$tok-SECRET-9$CC701$4242$/data/Log$SCH9#C01#语文#S01#语文科#"
              "t01#王老师#CC701#七年级1班#3#第三节");
    // No ScheduleID: its three texts stay empty, whatever the rest holds.
    EXPECT_EQ(BuildQuestionParameterText(Input({"", "3", "第三节"})),
              "http://10.0.0.1:80/$tok-SECRET-9$CC701$4242$/data/Log$#C01#语文#S01#语文科#"
              "t01#王老师#CC701#七年级1班##");
}

TEST(QuestionTextTest, TheStudentsAsCompactJsonOrNull) {
    // An empty list is written as null, not as []. Both forms end with a newline, which is part of
    // the text the window receives.
    EXPECT_EQ(BuildQuestionStudentsJson({}), "null\n");
    EXPECT_EQ(
        BuildQuestionStudentsJson({{"10.0.0.21", "s01", "李雷"}, {"10.0.0.22", "s02", "韩梅梅"}}),
        "[{\"StudentID\":\"s01\",\"StudentIP\":\"10.0.0.21\",\"StudentName\":\"李雷\"},"
        "{\"StudentID\":\"s02\",\"StudentIP\":\"10.0.0.22\",\"StudentName\":\"韩梅梅\"}]\n");
}

TEST(QuestionTextTest, TheQuestionWindowGetsBothTextsAndTheLogMasksTheToken) {
    ToolCalls::calls.clear();
    Logs().Clear();
    // The bindings take the log folder from this global, so it has to equal the log_folder in
    // Input for the two texts to match.
    g_strLogDir = "/data/Log";
    ProgramBindingsOptions options;
    options.kitbag = ToolCalls::Exports();
    ProgramBindings bindings(std::move(options));
    bindings.CallOpenQuestionWnd(9, "10.0.0.1", "80", "t01", "王老师", "tok-SECRET-9",
                                 {{"CC701", "七年级1班", "C01", "语文", "S01", "语文科"}}, {}, 4242,
                                 {});
    ASSERT_EQ(ToolCalls::calls.size(), 1u);
    // The lesson is empty here as in the call above, so BuildQuestionParameterText gives the exact
    // text that the window should have been handed, with the token unmasked.
    const std::string text = BuildQuestionParameterText(Input({}));
    EXPECT_EQ(ToolCalls::calls[0], (Record{"Question", "9", text, "null\n"}));
    // The window needs the real token, but the log line carries *** in its place; the count of 0
    // below covers all the other lines too.
    EXPECT_EQ(Logs().Count("打开随堂提问：http://10.0.0.1:80/$***$CC701$4242$", google::GLOG_INFO),
              1);
    EXPECT_EQ(Logs().Count("tok-SECRET-9"), 0);
}

// ---- the group-teaching view ----

class ViewdeckBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record_ = dir_.File("viewdeck.txt");
        ::setenv("CRESTHALL_VIEWDECK_RECORD", record_.c_str(), 1);
        Logs().Clear();
    }
    std::vector<Record> Calls() { return calltest::Recorded(record_); }

    crest::harness::TempDir dir_{"viewdeck"};
    std::string record_;
    ViewdeckBinding binding_;
};

TEST_F(ViewdeckBindingTest, InGroupTeachingTheFiveExportsAreCalled) {
    // Any address will do for the handle. The record holds the word "handle" in its place, so the
    // expected list does not depend on where this local lies.
    int deskpanel = 0;
    binding_.LoadViewdeck(true, calltest::StandinFolder(), "T|Init|1", &deskpanel);
    ASSERT_TRUE(binding_.loaded());
    EXPECT_EQ(binding_.CallShowViewdeck(), 1);
    binding_.CallNotifyToViewdeck(true, "T|PPTGotoPage|Up");
    binding_.CallHideViewdeck();
    binding_.UnloadViewdeck();
    EXPECT_FALSE(binding_.loaded());
    // The record pins the order as well: init comes first and uninit last, with the other calls
    // between. The caller gives only the text of the notice; the two numbers before it are added
    // by the binding.
    EXPECT_EQ(Calls(), (std::vector<Record>{{"InitViewdeck", "T|Init|1", "handle"},
                                            {"ShowViewdeck"},
                                            {"NotifyToViewdeck", "2070", "0", "T|PPTGotoPage|Up"},
                                            {"HideViewdeck"},
                                            {"UnInitViewdeck"}}));
    EXPECT_EQ(Logs().Count("通知Viewdeck！T|PPTGotoPage|Up", google::GLOG_INFO), 1);
}

TEST_F(ViewdeckBindingTest, TheBroadcastEditionLeavesItAlone) {
    binding_.LoadViewdeck(false, calltest::StandinFolder(), "T|Init|1", nullptr);
    binding_.CallNotifyToViewdeck(false, "T|PPTGotoPage|Up");
    EXPECT_FALSE(binding_.loaded());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Logs().Lines().empty());
}

TEST_F(ViewdeckBindingTest, AMissingLibraryIsOnlyLogged) {
    // The folder holds no library, so the load fails. Each later call must then cope with the
    // unloaded state by itself, logging its own error once and, for the show call, returning 0.
    binding_.LoadViewdeck(true, dir_.path(), "p", nullptr);
    EXPECT_EQ(binding_.CallShowViewdeck(), 0);
    binding_.CallHideViewdeck();
    binding_.CallNotifyToViewdeck(true, "T|x");
    binding_.UnloadViewdeck();
    for (const char* line : {"加载Viewdeck.dll失败！", "显示Viewdeck失败！", "隐藏Viewdeck失败！",
                             "通知Viewdeck失败！", "卸载Viewdeck.dll失败！"}) {
        EXPECT_EQ(Logs().Count(line, google::GLOG_ERROR), 1) << line;
    }
}

}  // namespace
}  // namespace lectern
