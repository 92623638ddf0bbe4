// The document viewer's type and zoom rules, and the host style sheet of
// the embedded pages by colour theme.
#include <gtest/gtest.h>

#include "lecture/document_zoom.h"
#include "lecture/web_host_style.h"

namespace lectern {
namespace {

// The inner extension wins only when it is a document's: "x.docx.html" gives "docx", but
// "a.b.html" stays "html". The result is in lower case, and empty without an extension.
TEST(DetectDocumentType, AConvertedPageKeepsItsDocumentsExtension) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/m/x.docx.html", "docx"},   {"/m/plan.doc.htm", "doc"}, {"/m/t.XLSX.html", "xlsx"},
        {"/m/notes.txt.html", "txt"}, {"/m/page.html", "html"},   {"/m/a.b.html", "html"},
        {"/m/paper.PDF", "pdf"},      {"/m/v1.2.pdf", "pdf"},     {"/m/none", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectDocumentType(c.path), c.type) << c.path;
}

TEST(DocumentZoom, DocumentsOpenAtLevelFourForFiveSecondsAndPagesAtTheirOwnSize) {
    DocumentZoom page;
    EXPECT_FALSE(page.Start("html"));
    EXPECT_FALSE(page.Start("htm"));
    EXPECT_EQ(page.Level(), 0.0);

    DocumentZoom doc;
    ASSERT_TRUE(doc.Start("docx"));
    EXPECT_EQ(doc.Level(), 4.0);
    // Starts at 1 because the final Tick, which returns false, is not counted by the loop body.
    // The total is therefore the number of calls made.
    int ticks = 1;
    while (doc.Tick()) ++ticks;
    EXPECT_EQ(ticks, DocumentZoom::kTicks);
}

// From 200, one notch up gives 210 and two down give 190. The level is (zoom - 100) / 25, so 190
// gives 3.6. Deltas other than 120 and -120 are refused and change nothing; 240 is not split into
// two notches.
TEST(DocumentZoom, CtrlWheelMovesTheZoomByTenANotch) {
    DocumentZoom zoom;
    zoom.Start("pdf");
    EXPECT_TRUE(zoom.Wheel(120));
    EXPECT_EQ(zoom.Zoom(), 210);
    EXPECT_TRUE(zoom.Wheel(-120));
    EXPECT_TRUE(zoom.Wheel(-120));
    EXPECT_EQ(zoom.Zoom(), 190);
    EXPECT_DOUBLE_EQ(zoom.Level(), 3.6);
    EXPECT_FALSE(zoom.Wheel(60));
    EXPECT_FALSE(zoom.Wheel(240));
    EXPECT_EQ(zoom.Zoom(), 190);
}

TEST(HostStyleSheet, TheThemesColourOrNone) {
    const std::string head = "BODY{!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 //EN\"";
    EXPECT_EQ(HostStyleSheet("1"), head + ";background-color:#ffffff;}");
    EXPECT_EQ(HostStyleSheet("2"), head + ";background-color:#fff6ef;}");
    EXPECT_EQ(HostStyleSheet("3"), head + ";background-color:#effff7;}");
    EXPECT_EQ(HostStyleSheet("4"), head + ";background-color:#02746c;}");
    // "11" shows that the whole string is compared, not just its first character.
    for (const char* other : {"", "5", "0", "11"}) EXPECT_EQ(HostStyleSheet(other), "") << other;
}

}  // namespace
}  // namespace lectern
