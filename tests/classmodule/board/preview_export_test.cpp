// The Preview export: text and word-processor files reach the preview as
// web pages made in the temp folder, other files as they are, a failed
// conversion opens nothing; the temp folder is cleared only when nobody
// else holds it. LibreOffice makes and converts the Word document.
#include <filesystem>

#include "board_fixture.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/office_settings.h"
#include "harness/files.h"
#include "test_documents.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

class PreviewExport : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        Openers().preview = [this](const PreviewRequest& r) {
            shown_.push_back(r);
            page_existed_.push_back(fs::exists(r.path));
            pages_.push_back(page_existed_.back() ? ReadFile(r.path) : "");
        };
    }
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = log().folder() + "/" + name;
        EXPECT_TRUE(WriteFile(path, text));
        return path;
    }
    std::vector<PreviewRequest> shown_;
    std::vector<bool> page_existed_;
    std::vector<std::string> pages_;  // what each page held while it was shown
};

TEST_F(PreviewExport, PagesForTextAndWordFilesTheFileItselfForOthers) {
    const std::string notes = File("笔记.TXT", "第一行\n第二行\n");
    Preview(7, "笔记", notes.c_str(), 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].path, TempFolder() + "/笔记.TXT.html");
    EXPECT_TRUE(page_existed_[0]);
    EXPECT_EQ(shown_[0].name, "笔记");
    EXPECT_EQ(shown_[0].mode, 1);
    EXPECT_EQ(shown_[0].place.owner, 7u);
    EXPECT_EQ(shown_[0].place.rect, (win::Rect{(1280 - 880) / 2, (800 - 562) / 2, 880, 562}));
    EXPECT_TRUE(Logged("文件" + notes + "转换成网页成功！"));

    const std::string pdf = File("讲义.pdf", "%PDF-1.4");
    Preview(7, "讲义", pdf.c_str(), 0);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].path, pdf);

    // A document that cannot be converted opens nothing.
    const std::string broken = log().folder() + "/缺失.docx";
    Preview(7, "缺失", broken.c_str(), 0);
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(Logged("文件" + broken + "转换成网页失败！"));

    if (FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    std::string error;
    const std::string docx =
        officetest::MakeDocument(log().folder(), "教案", "教案正文", "docx", &error);
    ASSERT_TRUE(fs::exists(docx)) << error;
    Preview(7, "教案", docx.c_str(), 0);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[2].path, TempFolder() + "/教案.docx.html");
    EXPECT_TRUE(page_existed_[2]);
    EXPECT_NE(pages_[2].find("教案正文"), std::string::npos) << pages_[2];
}

TEST_F(PreviewExport, TheTempFolderIsClearedOnlyWhenNobodyElseHoldsIt) {
    const std::string pdf = File("a.pdf", "%PDF-1.4");
    fs::create_directories(TempFolder());
    ASSERT_TRUE(WriteFile(TempFolder() + "/left-over.html", "old"));
    Preview(0, "a", pdf.c_str(), 0);
    EXPECT_FALSE(fs::exists(TempFolder() + "/left-over.html"));
    EXPECT_FALSE(fs::exists(TempFolder()));  // its hold was the last

    {
        const TempFolderHold picker;  // a material window works in the folder
        ASSERT_TRUE(WriteFile(TempFolder() + "/picker-page.html", "in use"));
        const std::string notes = File("b.txt", "b");
        Preview(0, "b", notes.c_str(), 0);
        EXPECT_EQ(ReadFile(TempFolder() + "/picker-page.html"), "in use");
        EXPECT_TRUE(fs::exists(TempFolder() + "/b.txt.html"));
    }
    EXPECT_FALSE(fs::exists(TempFolder()));
}

}  // namespace
}  // namespace deskpanel::testing
