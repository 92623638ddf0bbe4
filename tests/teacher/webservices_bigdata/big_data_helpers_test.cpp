// The reporter's small functions, its JSON writing and the pupil list reader.
#include <gtest/gtest.h>
#include <json/value.h>

#include <fstream>
#include <set>

#include "harness/temp_dir.h"
#include "platform/text/codepage.h"
#include "webservices/big_data_helpers.h"
#include "webservices/big_data_json.h"
#include "webservices/pupil_list.h"

namespace {

// The compact form is the fourteen digits of date and time with the milliseconds appended as a
// plain number, so its length varies. 08:15:02 with 7 ms gives 20240301081502 followed by 7,
// fifteen characters, while 999 ms gives seventeen. To split a compact time, take the first
// fourteen characters; the rest is the milliseconds.
TEST(EventTime, CompactTimeEndsWithUnpaddedMilliseconds) {
    struct Case {
        lectern::LocalTime time;
        const char* text;
        const char* compact;
    };
    const Case cases[] = {
        {{2024, 3, 1, 8, 15, 2, 7}, "2024-03-01 08:15:02", "202403010815027"},
        {{2024, 3, 1, 8, 15, 2, 0}, "2024-03-01 08:15:02", "202403010815020"},
        {{2024, 12, 31, 23, 59, 59, 999}, "2024-12-31 23:59:59", "20241231235959999"},
        {{2025, 1, 9, 0, 0, 0, 45}, "2025-01-09 00:00:00", "2025010900000045"},
    };
    for (const Case& c : cases) {
        const lectern::EventTime t = lectern::FormatEventTime(c.time);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.compact, c.compact);
    }
}

// The result is the difference between the two times of day in seconds, divided by 60. From
// 23:59:00 (86340 s) to 00:01:00 (60 s) that is -86280 s, or -1438 minutes, so a negative value is
// possible. A start with a T separator, without seconds or with trailing text gives 0, the same as
// when no time has passed.
TEST(UseMinutes, FromTheTimeOfDayOnly) {
    struct Case {
        const char* start;
        const char* end;
        float minutes;
    };
    const Case cases[] = {
        {"2024-03-01 08:00:00", "2024-03-01 08:01:30", 1.5f},
        {"2024-03-01 08:00:00", "2024-03-01 08:45:30", 45.5f},
        {"2024-03-01 23:59:00", "2024-03-02 00:01:00", -1438.0f},  // the dates are ignored
        {"2024-03-01T08:00:00", "2024-03-01 08:01:30", 0.0f},
        {"2024-03-01 08:00", "2024-03-01 08:01:30", 0.0f},
        {"2024-03-01 08:00:00 x", "2024-03-01 08:01:30", 0.0f},
        {"", "", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(lectern::GetUseMinutes(c.start, c.end), c.minutes)
            << c.start << " " << c.end;
    }
}

// A leading zero must not switch to octal: 09 has to give 9. Trailing text is ignored, so 12a
// gives 12, and text without a leading digit gives 0, which a caller cannot tell from 00.
TEST(TwoDigitText, LeadingNumber) {
    const std::pair<const char*, int> cases[] = {{"00", 0},   {"07", 7},  {"09", 9},
                                                 {"10", 10},  {"59", 59}, {"5", 5},
                                                 {"12a", 12}, {"x", 0},   {"", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(lectern::TwoDigitTextToInt(text), value) << text;
}

TEST(RandomId, SixteenCharactersOfTheAlphabetAndDistinctWithinASecond) {
    const std::string alphabet = "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A set keeps one copy of equal IDs, so a final size of 200 proves that no two calls returned
    // the same one.
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        const std::string id = lectern::CreateRandomID();
        ASSERT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of(alphabet), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 200u);  // made within far less than a second
}

TEST(EventJson, EnvelopeEndsInItsOneLineFeedAndKeepsEscapedLineFeedsInValues) {
    Json::Value inner(Json::objectValue);
    inner["Zeta"] = "last";
    // The written JSON holds two backslashes and an n here, so a text replacement that strips
    // backslash-n pairs would damage the path.
    inner["Alpha"] = "C:\\new\\note.txt";  // backslash followed by n, twice
    inner["Mid"] = "line1\nline2";
    inner["Name"] = "张老师";
    const std::string text = lectern::WrapEvent("S11", inner);
    // find returns the first line feed, so meeting it at the last position also proves there is no
    // other. The one in Mid is escaped by the inner writer and again as part of the jsonData
    // string.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_EQ(text.rfind("{\"eventType\":\"S11\",\"jsonData\":\"", 0), 0u) << text;
    EXPECT_NE(text.find("张老师"), std::string::npos) << "UTF-8 is written as it is";

    const std::string data = lectern::WriteCompactJson(inner);
    // Members come out sorted by key, not in the order they were set, because jsoncpp keeps them
    // in a sorted map. Unlike the envelope, this text has no line feed at its end.
    EXPECT_EQ(data,
              "{\"Alpha\":\"C:\\\\new\\\\note.txt\",\"Mid\":\"line1\\nline2\",\"Name\":\"张老师\","
              "\"Zeta\":\"last\"}");
}

// ---- the pupil list file ----

void WriteGbk(const std::string& path, const std::string& utf8) {
    std::ofstream out(path, std::ios::binary);
    // The bytes have to match the encoding named in the XML declaration, while the expected fields
    // are UTF-8, so the reader's conversion is tested too. The stream closes on return, before the
    // reader opens the file.
    out << crest::text::Utf8ToAnsi(utf8);
}

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"gbk\"?>\n";

// Each child of the root is one pupil, whose first five children supply id, name, sex, photo and
// state in that order. Missing children leave empty fields and a sixth is ignored. A child that
// holds an element instead of text gives an empty field without shifting those after it.
TEST(PupilList, ReadsByPositionWhateverTheNames) {
    struct Case {
        const char* name;
        std::string xml;
        lectern::PupilListResult result;
        std::vector<lectern::PupilStateInfo> pupils;
    };
    const std::vector<Case> cases = {
        {"as written",
         std::string(kDeclaration) +
             "<students><student><id>1001</id><name>李明</name><sex>男</sex>"
             "<photo>C:\\p\\1001.png</photo><state>出勤</state></student>"
             "<student><id>1002</id><name>王芳</name><sex>女</sex><photo></photo>"
             "<state>迟到</state></student></students>",
         lectern::PupilListResult::kOk,
         {{"1001", "李明", "男", "C:\\p\\1001.png", "出勤"}, {"1002", "王芳", "女", "", "迟到"}}},
        {"other names, same nesting, a sixth child",
         std::string(kDeclaration) +
             "<a><b><c>7</c><d>n</d><e>s</e><f>p</f><g>缺勤</g><h>x</h></b></a>",
         lectern::PupilListResult::kOk,
         {{"7", "n", "s", "p", "缺勤"}}},
        {"three children",
         std::string(kDeclaration) + "<students><student><id>9</id><name>赵</name><sex>男</sex>"
                                     "</student></students>",
         lectern::PupilListResult::kOk,
         {{"9", "赵", "男", "", ""}}},
        {"a child with an element instead of text",
         std::string(kDeclaration) +
             "<students><student><id><x>1</x></id><name/><sex>女</sex><photo>p</photo>"
             "<state>出勤</state></student></students>",
         lectern::PupilListResult::kOk,
         {{"", "", "女", "p", "出勤"}}},
        {"root without children",
         std::string(kDeclaration) + "<students/>",
         lectern::PupilListResult::kOk,
         {}},
        {"declaration only", kDeclaration, lectern::PupilListResult::kEmptyDocument, {}},
        {"not well-formed",
         std::string(kDeclaration) + "<students><student>",
         lectern::PupilListResult::kLoadFailed,
         {}},
    };
    crest::harness::TempDir dir("pupils");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteGbk(lectern::PupilListPath(dir.path()), c.xml);
        // The stale entry shows that the reader replaces the list's contents even when it fails:
        // the last three cases expect no pupils, and only the result code tells them apart.
        std::vector<lectern::PupilStateInfo> pupils = {{"stale", "", "", "", ""}};
        EXPECT_EQ(lectern::ReadPupilListFile(lectern::PupilListPath(dir.path()), pupils), c.result);
        EXPECT_EQ(pupils, c.pupils);
    }
    std::vector<lectern::PupilStateInfo> pupils;
    EXPECT_EQ(lectern::ReadPupilListFile(dir.File("missing.xml"), pupils),
              lectern::PupilListResult::kLoadFailed);
}

// A trailing slash on the folder makes no difference to the path and is not doubled.
TEST(PupilList, PathJoinsTheFolder) {
    EXPECT_EQ(lectern::PupilListPath("/data/stu"), "/data/stu/student.xml");
    EXPECT_EQ(lectern::PupilListPath("/data/stu/"), "/data/stu/student.xml");
}

}  // namespace
