// The roll-call list file: written in GBK as the format gives it, and read back.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "deskpanel/codecs.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"

namespace deskpanel {
namespace {

// The records as a reader takes them: the children of each student by position.
std::vector<std::vector<std::string>> ReadBack(const std::string& path) {
    // A file that fails to load gives the same empty result as a root without students, so a test
    // that expects no rows has to check the bytes as well.
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return {};
    std::vector<std::vector<std::string>> rows;
    const auto* root = doc.FirstChildElement("students");
    // Without a students root the loop starts at null and yields no rows.
    for (const auto* s = root ? root->FirstChildElement() : nullptr; s;
         s = s->NextSiblingElement()) {
        std::vector<std::string> row;
        for (const auto* c = s->FirstChildElement(); c; c = c->NextSiblingElement()) {
            // The element name is kept with its text, so comparing a row checks the order of the
            // children as well as their values. The parser hands the file's bytes on as they are,
            // whatever encoding is declared, so the text is converted here. GetText gives null for
            // an element without text, and a string must not be built from null.
            row.push_back(std::string(c->Name()) + "=" +
                          AnsiToUtf8(c->GetText() ? c->GetText() : ""));
        }
        rows.push_back(row);
    }
    return rows;
}

RollCallStudent Pupil(std::string id, std::string name, std::string sex, std::string photo,
                      std::string state) {
    RollCallStudent p;
    p.UserID = std::move(id);
    p.UserName = std::move(name);
    p.Gender = std::move(sex);
    p.PhotoPath = std::move(photo);
    // Each record carries this marker; the exact five-item rows expected below would break if the
    // class were ever written out.
    p.ClassID = "not written";
    p.State = std::move(state);
    return p;
}

TEST(StudentXmlTest, WritesGbkRecordsInTheirOrderAndReadsBack) {
    testing::LogCapture log;
    crest::harness::TempDir dir("dpxml");
    const std::string path = dir.File("student.xml");
    // Content already at the path shows that the write replaces a file rather than adding to it.
    crest::harness::WriteFile(path, "an older list");
    const std::vector<RollCallStudent> pupils = {
        Pupil("ST001", "李明", "男", "/photos/ST001.jpg", "出勤"),
        Pupil("ST002", "A&B <c>", "", "", "缺勤"),
        Pupil("ST003", "王芳", "女", "/photos/ST003.jpg", "迟到"),
    };
    ASSERT_EQ(Public::WriteXmlFile(pupils, path), 1);

    const std::string bytes = crest::harness::ReadFile(path);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gbk\"?>", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("<name>\xC0\xEE\xC3\xF7</name>"), std::string::npos);  // 李明 in GBK
    // The same name as UTF-8 bytes must be absent, or the declaration would contradict the
    // content.
    EXPECT_EQ(bytes.find("李明"), std::string::npos);
    // Empty fields still get their elements, which keeps each child at its fixed position for
    // readers that go by position.
    EXPECT_NE(bytes.find("<sex></sex>"), std::string::npos);
    EXPECT_NE(bytes.find("<photo></photo>"), std::string::npos);
    EXPECT_NE(bytes.find("A&amp;B &lt;c&gt;"), std::string::npos);
    // Pins the layout: one element per line, indented by four spaces for each level.
    EXPECT_NE(bytes.find("\n    <student>\n        <id>ST001</id>\n"), std::string::npos) << bytes;

    const auto rows = ReadBack(path);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"id=ST001", "name=李明", "sex=男",
                                                 "photo=/photos/ST001.jpg", "state=出勤"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"id=ST002", "name=A&B <c>",
                                                 "sex=", "photo=", "state=缺勤"}));
    EXPECT_EQ(rows[2][4], "state=迟到");
    EXPECT_TRUE(log.Has("SaveFile返回结果:0"));
    EXPECT_TRUE(log.Has("xml写入成功！"));
}

TEST(StudentXmlTest, EmptyListGivesAnEmptyRootAndAMissingFolderFails) {
    testing::LogCapture log;
    crest::harness::TempDir dir("dpxml");
    ASSERT_EQ(Public::WriteXmlFile({}, dir.File("student.xml")), 1);
    const std::string bytes = crest::harness::ReadFile(dir.File("student.xml"));
    // With no students the root is written self-closed, and the call still counts as a success.
    EXPECT_NE(bytes.find("<students/>"), std::string::npos) << bytes;
    EXPECT_TRUE(ReadBack(dir.File("student.xml")).empty());

    // The folder "none" was never created, and the write does not create it.
    EXPECT_EQ(Public::WriteXmlFile({}, dir.File("none/student.xml")), 0);
    EXPECT_TRUE(log.Has("xml写入失败！"));
}

}  // namespace
}  // namespace deskpanel
