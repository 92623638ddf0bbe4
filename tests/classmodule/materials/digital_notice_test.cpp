// What the digital resource window reads from the pane's notices and the
// library's address, without windows.
#include <gtest/gtest.h>

#include "deskpanel/materials/digital_notice.h"

namespace deskpanel {
namespace {

TEST(DigitalNotice, CommandWordAndTheFiveKeys) {
    using namespace std::string_literals;
    const DigitalNotice select = ParseDigitalNotice(
        R"(Select,{"FILE_PATH":"res/a,b.mp4","RESOURCE_ID":"R1","RESOURCE_NAME":"第一课",)"
        R"("RESOURCE_SIZE":1024,"RESOURCE_TYPE":6})");
    EXPECT_EQ(select, (DigitalNotice{"Select", true, "res/a,b.mp4", "R1", "第一课", "1024", 6}));
    // A number read as text, a type given as digits, the text cut at its NUL.
    const DigitalNotice view =
        ParseDigitalNotice("View,{\"RESOURCE_ID\":7,\"RESOURCE_TYPE\":\"5\"}\0garbage"s);
    EXPECT_EQ(view, (DigitalNotice{"View", true, "", "7", "", "", 5}));
    // What does not parse as an object gives its command word and no values.
    DigitalNotice unread;
    unread.command = "Select";
    for (const std::string& text :
         {"Select,{\"FILE_PATH\":"s, "Select,[1]"s, "Select"s, "Select,{}\0x"s.substr(0, 7)})
        EXPECT_EQ(ParseDigitalNotice(text), unread) << text;
    // Nesting deeper than the reader takes is refused, not thrown.
    EXPECT_EQ(ParseDigitalNotice("Select,{\"T\":" + std::string(5000, '[')), unread);
    EXPECT_EQ(ParseDigitalNotice("Select,{\"RESOURCE_TYPE\":\"six\"}").resourceType, 0);
}

TEST(DigitalNotice, SeveralPathsPickTheOneOfTheType) {
    const struct {
        const char* paths;
        int type;
        const char* chosen;
    } cases[] = {
        {"v/a.avi", 5, "v/a.avi"},  // one path: as it is
        {"d/a.pdf|d/a.WAV|d/a.mp3", kDigitalAudioType, "d/a.WAV"},
        {"d/a.mp3|d/a.MKV", kDigitalVideoType, "d/a.MKV"},
        {"d/a.pdf|d/b.doc", kDigitalVideoType, "d/a.pdf"},  // none fits: the first
        {"d/a.pdf|d/a.mp4", 1, "d/a.pdf"},                  // another type: the first
        {"|d/a.mp4", 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseResourcePath(c.paths, c.type), c.chosen) << c.paths;
}

TEST(DigitalNotice, LibraryAddressAndLocalNames) {
    EXPECT_EQ(LibraryHostPortOf("http://10.0.0.5:8080/"), (LibraryHostPort{"10.0.0.5", "8080"}));
    EXPECT_EQ(LibraryHostPortOf("https://res.school:443/"), (LibraryHostPort{"res.school", "443"}));
    EXPECT_EQ(LibraryHostPortOf("http://res/"), (LibraryHostPort{"res", ""}));
    EXPECT_EQ(DigitalLocalName("讲义:上", "/docs/plan.v2.doc"), "讲义：上.doc");
    EXPECT_EQ(DigitalLocalName("a", "/x.y/file"), "afile");
    // A name that would leave the folder keeps its last piece only.
    EXPECT_EQ(DigitalLocalName("../../etc/passwd", "/a.txt"), "passwd.txt");
    EXPECT_EQ(DigitalLocalName("", "/folder/"), "");
}

}  // namespace
}  // namespace deskpanel
