/*
 * Builds control trees from skin XML without a window, and checks classes, attributes, failure
 * reasons and text measuring. SkinResources says where skin files come from (a folder, a zip file
 * or zip bytes in memory) and SkinBuilder reads through it. A build gives back the root of the
 * tree, or null with a reason in the optional error string. Control pointers found through a root
 * are good only as long as that root lives.
 */
#include "platform/ui/skin_builder.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <QDir>
#include <QFile>

#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/list.h"
#include "platform/ui/text_measure.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

class SkinBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        res_.SetFolder(test::SkinFolder());
    }
    SkinResources res_;
};

TEST_F(SkinBuilderTest, SampleBuildsEveryControlByNameAndClass) {
    SkinBuilder builder(res_);
    // Receives what belongs to the window and not to a control: its attributes as plain text, and
    // its fonts.
    SkinWindowInfo info;
    std::string error;
    auto root = builder.BuildFile("sample/sample.xml", &info, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(info.attrs["size"], "400,300");
    EXPECT_EQ(info.attrs["caption"], "0,0,0,30");
    // Fatal, because fonts[1] is read next; fonts count from 0.
    ASSERT_EQ(info.fonts.size(), 2u);
    EXPECT_EQ(info.fonts[1].pixelSize(), 16);
    EXPECT_TRUE(info.fonts[1].bold());
    const std::pair<const char*, const char*> expected[] = {{"root", "VerticalLayout"},
                                                            {"header", "HorizontalLayout"},
                                                            {"title", "Label"},
                                                            {"closeBtn", "Button"},
                                                            {"okBtn", "Button"},
                                                            {"opt1", "Option"},
                                                            {"check", "CheckBox"},
                                                            {"edit", "Edit"},
                                                            {"rich", "RichEdit"},
                                                            {"slider", "Slider"},
                                                            {"progress", "Progress"},
                                                            {"list", "List"},
                                                            {"row0", "ListLabelElement"},
                                                            {"row2", "ListContainerElement"},
                                                            {"combo", "Combo"},
                                                            {"tabs", "TabLayout"},
                                                            {"tiles", "TileLayout"},
                                                            {"gif", "GifAnim"},
                                                            {"host", "WndHost"},
                                                            {"body", "Container"},
                                                            {"note", "Text"}};
    for (const auto& [name, cls] : expected) {
        Control* c = root->FindControl(name);
        // A missing name ends the test, since the pointer is used next, while a wrong class is
        // only noted and the loop goes on.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->GetClass(), cls) << name;
    }
    // <Include count="4"> put four rows into the scrolling column.
    EXPECT_EQ(root->FindControl("scroller")->AsContainer()->GetCount(), 4);
    // <Default> gave every button white text before its own attributes.
    EXPECT_EQ(root->FindControl("okBtn")->TextColour(), QColor(255, 255, 255));
    EXPECT_EQ(root->FindControl("row0")->GetTag(), 100u);
}

TEST_F(SkinBuilderTest, AttributesAreSetAndReadAsText) {
    SkinBuilder builder(res_);
    // The window info may be null when only the controls are wanted.
    auto root = builder.BuildFile("sample/sample.xml", nullptr);
    ASSERT_TRUE(root);
    Control* ok = root->FindControl("okBtn");
    EXPECT_EQ(ok->GetAttribute("text"), "确定");
    EXPECT_EQ(ok->GetAttribute("userdata"), "ok");
    // "pos" holds left, top, right and bottom inside the container, so 10,10,90,40 is a button of
    // 80 by 30.
    EXPECT_EQ(ok->GetAttribute("pos"), "10,10,90,40");
    EXPECT_EQ(ok->GetAttribute("float"), "true");
    EXPECT_EQ(ok->GetAttribute("normalimage"), "sample/btn_normal.png");
    // Each value is set and must read back letter for letter, including quotes, a backslash and
    // text outside ASCII.
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {
        {"text", "好"},        {"tooltip", "提示"},  {"userdata", "C:\\a b"},
        {"visible", "false"},  {"enabled", "false"}, {"width", "77"},
        {"height", "33"},      {"minwidth", "5"},    {"bkimage", "file='a.png' dest='1,2,3,4'"},
        {"pos", "159,150,0,0"}};
    // The cases run in order on one button and add up, so the width set by one case is still there
    // after "pos", the last.
    for (const auto& c : cases) {
        ok->SetAttribute(c.name, c.value);
        EXPECT_EQ(ok->GetAttribute(c.name), c.value) << c.name;
    }
    // "pos" with r,b of 0 moves the control and keeps its size.
    EXPECT_EQ(ok->GetFixedWidth(), 77);
    // The cast result is used unchecked, so the skin must keep opt2 an Option; the same goes for
    // the slider below.
    auto* opt = dynamic_cast<Option*>(root->FindControl("opt2"));
    opt->SetAttribute("selected", "true");
    EXPECT_EQ(opt->GetAttribute("selected"), "true");
    EXPECT_EQ(opt->GetAttribute("group"), "g");
    auto* slider = dynamic_cast<Slider*>(root->FindControl("slider"));
    slider->SetAttribute("value", "250");
    EXPECT_EQ(slider->GetAttribute("value"), "100");  // clamped to max
    // Page 1 is the one the skin selects, readable without any window being shown.
    EXPECT_EQ(root->FindControl("tabs")->GetAttribute("selectedid"), "1");
    // A name that was never set reads as empty text, while one unknown to the control is kept once
    // set, as "custom" shows.
    EXPECT_EQ(root->FindControl("title")->GetAttribute("nosuch"), "");
    root->FindControl("title")->SetAttribute("custom", "x");
    EXPECT_EQ(root->FindControl("title")->GetAttribute("custom"), "x");
}

TEST_F(SkinBuilderTest, BadSkinsFailWithAReason) {
    SkinBuilder builder(res_);
    std::string error;
    EXPECT_FALSE(builder.BuildFile("sample/missing.xml", nullptr, &error));
    // The reason has to name the file that was not found.
    EXPECT_NE(error.find("missing.xml"), std::string::npos) << error;
    // Cleared before each build, so that text found afterwards can only come from that build.
    error.clear();
    // The elements are never closed, so this is not well-formed XML.
    EXPECT_FALSE(builder.BuildText("<Window><VerticalLayout>", nullptr, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // This one is well-formed, but a window with no control inside has no root to return.
    EXPECT_FALSE(builder.BuildText("<Window size=\"1,1\"/>", nullptr, &error));
    EXPECT_FALSE(error.empty());
    // Unknown classes are skipped; a factory can supply them.
    auto root = builder.BuildText(
        "<Window><HorizontalLayout><Gauge name=\"g\"/></HorizontalLayout></Window>", nullptr);
    ASSERT_TRUE(root);
    // Only the unknown element is dropped; the layout around it is still built.
    EXPECT_EQ(root->FindControl("g"), nullptr);
    // The factory only makes the object; the builder then applies the name and text from the skin.
    // Null means that the class is unknown here too.
    SkinBuilder withFactory(res_, [](const std::string& cls) -> std::unique_ptr<Control> {
        if (cls == "Gauge") return std::make_unique<Label>();
        return nullptr;
    });
    root = withFactory.BuildText(
        "<Window><HorizontalLayout><Gauge name=\"g\" text=\"7\"/></HorizontalLayout></Window>",
        nullptr);
    // The && keeps FindControl from being called on a null root.
    ASSERT_TRUE(root && root->FindControl("g"));
    EXPECT_EQ(root->FindControl("g")->GetText(), "7");
}

TEST_F(SkinBuilderTest, SkinsAreReadFromAZip) {
    const std::string zipPath = QDir::tempPath().toStdString() + "/skin_test.zip";
    // This mode starts a new archive, so one left by an earlier run does not matter.
    zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    const std::string xml =
        "<Window size=\"50,40\"><VerticalLayout name=\"zroot\"><Label name=\"zl\" "
        "text=\"从压缩包\"/>"
        "</VerticalLayout></Window>";
    zip_fileinfo zi{};
    // The member is stored under "skin/", yet the builder below asks for plain "Zipped.xml": for
    // an archive the folder is put in front.
    ASSERT_EQ(zipOpenNewFileInZip64(zf, "skin/Zipped.xml", &zi, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    // The size counts bytes, as the UTF-8 text has more bytes than characters.
    zipWriteInFileInZip(zf, xml.data(), static_cast<unsigned>(xml.size()));
    zipCloseFileInZip(zf);
    // Closing writes the archive's directory at its end, and a reader cannot find the members
    // without it.
    zipClose(zf, nullptr);

    SkinResources zipped;
    zipped.SetZip(zipPath);
    SkinBuilder builder(zipped);
    std::string error;
    auto root = builder.BuildFile("Zipped.xml", nullptr, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->FindControl("zl")->GetText(), "从压缩包");
    // A member that is not in the archive fails as a missing file does.
    EXPECT_FALSE(builder.BuildFile("Other.xml", nullptr, &error));

    // The same archive as bytes in memory, as a library carries its skins;
    // cut short it is no archive, and nothing is read past its end.
    QFile file(QString::fromStdString(zipPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    SkinResources inMemory;
    // From here on the skin comes from memory; the file on disk is no longer read.
    inMemory.SetZipBytes(std::make_shared<const QByteArray>(bytes));
    SkinBuilder fromBytes(inMemory);
    root = fromBytes.BuildFile("Zipped.xml", nullptr, &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->FindControl("zl")->GetText(), "从压缩包");
    // No bytes, half, and all but the last ten. A zip ends in a record of at least 22 bytes, so
    // losing ten already breaks it. The cast gives the three values one type, which the braced
    // list needs.
    for (qsizetype cut : {qsizetype(0), bytes.size() / 2, bytes.size() - 10}) {
        QByteArray part;
        EXPECT_FALSE(ReadZipMember(bytes.left(cut), "skin/Zipped.xml", &part)) << cut;
    }
}

TEST_F(SkinBuilderTest, TextWidthMeasureCanBeFixed) {
    QFont f;
    f.setPixelSize(12);
    EXPECT_GT(MeasureTextWidth(f, "abc"), 0);
    // The replacement holds for the whole program, not for one font. It gives 20 per byte, so
    // "abc" measures 3 * 20 = 60.
    SetTextWidthMeasure(
        [](const QFont&, const std::string& s) { return 20 * static_cast<int>(s.size()); });
    EXPECT_EQ(MeasureTextWidth(f, "abc"), 60);
    // An empty function brings back real measuring; otherwise later tests would lay out text with
    // the made-up widths.
    SetTextWidthMeasure({});
    // Three letters at 12 pixels are far narrower than 60, which shows that the fixed measure is
    // gone.
    EXPECT_LT(MeasureTextWidth(f, "abc"), 60);
}

}  // namespace
}  // namespace crest::ui
