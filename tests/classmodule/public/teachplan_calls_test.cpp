// The base-platform lookup and the teaching-plan calls against the platform peer.
#include <gtest/gtest.h>

#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "peer_env.h"

namespace deskpanel {
namespace {

using testing::Peer;

// Runs the calls against the peer in two ways: a test either sets a reply for a path with Answer,
// or leaves the path alone and gets the peer's built-in reply. The requests the peer recorded then
// show what was really sent.
class TeachPlanCallsTest : public testing::PeerTest {
  protected:
    // The trailing slash matters: the calls append paths such as "TeachingPlan/GetTextbookList"
    // directly to this base.
    std::string PlanBase() const { return Base() + "TeachPlan/"; }
    // The lookups take the port as text.
    std::string Port() const { return std::to_string(Peer().port()); }
};

// The same path serves to set replies and to find the recorded requests.
const char* const kSubSystem = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";

TEST_F(TeachPlanCallsTest, SubSystemLookupTakesTheFourthText) {
    Answer(kSubSystem,
           "<?xml version=\"1.0\"?><ArrayOfString><string>a</string><string>b</string>"
           "<string>c</string><string>d</string></ArrayOfString>");
    // Both outputs start with other values, so the checks below show that each one is overwritten,
    // and with the same fourth text.
    std::string first = "x";
    std::string second = "y";
    ASSERT_TRUE(Public::GetSubSystemServerInfo("127.0.0.1", Port(), "A00", "S 1", first, second));
    EXPECT_EQ(first, "d");
    EXPECT_EQ(second, "d");
    auto requests = Peer().RequestsTo(kSubSystem);
    ASSERT_EQ(requests.size(), 1u);
    // Pins the parameter order and the form encoding, where the space in "S 1" travels as '+'.
    EXPECT_EQ(requests[0].raw_query, "sysID=A00&subjectID=S+1");

    // Three strings leave no fourth to take, so a well-formed reply can still fail the lookup.
    Answer(kSubSystem,
           "<ArrayOfString><string>a</string><string/><string>c</string></ArrayOfString>");
    EXPECT_FALSE(Public::GetSubSystemServerInfo("127.0.0.1", Port(), "A00", "", first, second));
    Answer(kSubSystem, "not xml <");
    EXPECT_FALSE(Public::GetSubSystemServerInfo("127.0.0.1", Port(), "A00", "", first, second));
    // Failed lookups leave the output as it was, so a caller still holds the value of the last
    // success.
    EXPECT_EQ(first, "d");
    // Nothing listens on this port, so the failure comes from the connection and not from a reply.
    const std::string unused_port = std::to_string(crest::harness::FreeLoopbackPort());
    EXPECT_FALSE(
        Public::GetSubSystemServerInfo("127.0.0.1", unused_port, "A00", "", first, second));
}

TEST_F(TeachPlanCallsTest, TeachingPlanBaseFromTheLookupServesTheListCalls) {
    std::string plan_base;
    std::string unused;
    // No reply is set for this test: the peer's built-in answer for system 310 names its own
    // teaching-plan base, which then serves the list call unchanged.
    ASSERT_TRUE(Public::GetSubSystemServerInfo("127.0.0.1", Port(), "310", "", plan_base, unused));
    EXPECT_EQ(plan_base, PlanBase());
    std::vector<TextbookInfo> books;
    EXPECT_EQ(Public::GetTextbookList(plan_base, "tk", "T001", "S01", "SC1", books), 1);
    EXPECT_EQ(books.size(), 1u);
}

TEST_F(TeachPlanCallsTest, ResourceRootComesFromTheResourceSubsystem) {
    // The root is found in two steps. The lookup for system 300 gives a base address as its fourth
    // text, then "Global/GetBaseInfo" under that base gives the root itself.
    Answer(kSubSystem,
           "<ArrayOfString><string>300</string><string>资源</string><string>-</string><string>" +
               Base() + "Res/</string></ArrayOfString>");
    Answer("/Res/Global/GetBaseInfo",
           R"({"code":0,"Data":{"ResHttpServerRootUrl":"http://res:81/"}})");
    std::string root = "old";
    EXPECT_EQ(Public::GetResHttpServerRootUrl("127.0.0.1", Port(), root), 1);
    EXPECT_EQ(root, "http://res:81/");
    ASSERT_EQ(Peer().RequestsTo(kSubSystem).size(), 1u);
    EXPECT_EQ(Peer().RequestsTo(kSubSystem)[0].query.at("sysID"), "300");

    Answer("/Res/Global/GetBaseInfo", R"({"code":5})");
    // A reply with another code and no data still returns 1 and leaves the root alone. A result of
    // 1 therefore does not show that the root was filled in.
    root = "kept";
    EXPECT_EQ(Public::GetResHttpServerRootUrl("127.0.0.1", Port(), root), 1);
    EXPECT_EQ(root, "kept");
}

TEST_F(TeachPlanCallsTest, BuiltInTeachingPlanAnswersFillTheRecords) {
    // This root is module state and is put in front of the download addresses of listed plans. It
    // is set back to empty at the end so that later tests do not inherit it.
    SetResRootUrl("http://root/");
    // The record already in the list shows that results are appended: one kept and one fetched
    // make two, with the new one at index 1.
    std::vector<TextbookInfo> books{{"keep", "", "", false}};
    ASSERT_EQ(Public::GetTextbookList(PlanBase(), "tk-plan-9", "T001", "S01", "SC1", books), 1);
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[1], (TextbookInfo{"B01", "语文七年级上册", "G07", true}));
    auto requests = Peer().RequestsTo("/TeachPlan/TeachingPlan/GetTextbookList");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].raw_query, "UserID=T001&subjectId=S01&SchoolID=SC1");
    // The token travels in the Authorization header and not in the query checked above.
    EXPECT_EQ(requests[0].headers.at("authorization"), "X-Token=tk-plan-9");

    std::vector<BookUnitInfo> units;
    ASSERT_EQ(Public::GetBookCategoryInfo(PlanBase(), "tk", "T001", "B01", units), 1);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].UnionName, "第一单元");
    // Chapters are nested in their unit, so one call fills both levels.
    ASSERT_EQ(units[0].chapters.size(), 1u);
    EXPECT_EQ(units[0].chapters[0], (BookChapterInfo{"U1C1", "春"}));

    std::vector<TeachPlanListItem> plans;
    ASSERT_EQ(Public::SearchFloderOrTeachingPlanList(PlanBase(), "tk", "T001", "B01", "U1", plans),
              1);
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].Type, kTeachPlanFolder);
    EXPECT_EQ(plans[1].Type, kTeachPlanPackage);
    EXPECT_EQ(plans[2].Name, "春.docx");
    EXPECT_EQ(plans[2].DownloadUrl, "http://root/plans/P3.docx");
    // The three filters are sent with empty values rather than left out.
    EXPECT_EQ(Peer()
                  .RequestsTo("/TeachPlan/TeachingPlan/SearchFloderOrTeachingPlanListNoPage")[0]
                  .raw_query,
              "UserID=T001&BookNodeID=B01&NodeID=U1&Keyword=&ResourceTypeID=&FormatTypeID=");

    std::vector<TeachPlanPackageFile> files;
    ASSERT_EQ(Public::GetTeachPlanPackageInfo(PlanBase(), "tk", "T001", "B01", "U1", "P2", files),
              1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].FileName, "春.pptx");
    // This token is used in one call and is distinctive enough to search for; it must not appear
    // in the log, where the mask stands in its place.
    EXPECT_EQ(log().Text().find("tk-plan-9"), std::string::npos);
    EXPECT_TRUE(log().Has("token值:***"));
    EXPECT_TRUE(
        log().Has("进入查询教案列表函数->->->->->->->->->->->->->SearchFloderOrTeachingPlanList"));
    SetResRootUrl("");
}

TEST_F(TeachPlanCallsTest, RepliesThatFailOrLackDataAppendNothing) {
    const std::string list = "/TeachPlan/TeachingPlan/SearchFloderOrTeachingPlanListNoPage";
    // One reply body and the result it must give; the list has to stay empty in every case.
    struct Case {
        std::string body;
        int result;
    };
    // A success message decides the result even when the list is missing, empty or an object
    // instead of an array. The fail message gives 0 and its one item is ignored, so items are not
    // taken before the message is checked.
    for (const Case& c :
         std::vector<Case>{{R"({"Msg":"success"})", 1},
                           {R"({"Msg":"success","Data":{"List":[]}})", 1},
                           {R"({"Msg":"success","Data":{"List":{}}})", 1},
                           {R"({"Msg":"fail","Data":{"List":[{"FloderOrTeachPlanID":"1"}]}})", 0},
                           {"<html>", 0}}) {
        SCOPED_TRACE(c.body);
        Answer(list, c.body);
        std::vector<TeachPlanListItem> plans;
        EXPECT_EQ(Public::SearchFloderOrTeachingPlanList(PlanBase(), "tk", "T", "B", "N", plans),
                  c.result);
        EXPECT_TRUE(plans.empty());
    }
    EXPECT_TRUE(log().Has("查询教案列表失败！"));
    // The peer refuses a request without a token.
    std::vector<TextbookInfo> books;
    EXPECT_EQ(Public::GetTextbookList(PlanBase(), "", "T", "S", "SC", books), 0);
    EXPECT_TRUE(log().Has("查询教案库教案资源类型失败！"));
    std::vector<BookUnitInfo> units;
    EXPECT_EQ(Public::GetBookCategoryInfo(RefusedBase(), "tk", "T", "B", units), 0);
}

TEST_F(TeachPlanCallsTest, DownloadAddressesAndPackagesTakeTheSpecifiedPieces) {
    SetResRootUrl("R/");
    // The address is the root plus the text between "params=" and the last '|'. So
    // "params=some/file.doc|1" gives "R/some/file.doc" and "params=a|b|c" gives "R/a|b". An
    // address without "params=" leaves the bare root "R/".
    Answer("/TeachPlan/TeachingPlan/SearchFloderOrTeachingPlanListNoPage",
           R"({"Msg":"success","Data":{"List":[
               {"FloderOrTeachPlanID":"1","FloderOrTeachPlanType":2,"DownloadUrl":"http://p/d.ashx?params=some/file.doc|1"},
               {"FloderOrTeachPlanID":"2","FloderOrTeachPlanType":"2","DownloadUrl":"http://p/plain.doc"},
               {"FloderOrTeachPlanID":"3","FloderOrTeachPlanType":null,"DownloadUrl":"x?params=a|b|c"}]}})");
    std::vector<TeachPlanListItem> plans;
    ASSERT_EQ(Public::SearchFloderOrTeachingPlanList(PlanBase(), "tk", "T", "B", "N", plans), 1);
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0].DownloadUrl, "R/some/file.doc");
    EXPECT_EQ(plans[1].DownloadUrl, "R/");
    // The type may arrive as a number or as text: 2 and "2" both give 2, while null gives 0.
    EXPECT_EQ(plans[1].Type, 2);
    EXPECT_EQ(plans[2].DownloadUrl, "R/a|b");
    EXPECT_EQ(plans[2].Type, 0);

    // The reply holds two packages with one file each; only the files of the first are taken,
    // which is why one record is expected.
    Answer("/TeachPlan/TeachingPlan/SearchCatalogAndFloderFileList",
           R"({"Msg":"success","Data":{"TeachPlanPackageInfo":[
               {"FileList":[{"FileID":"1","FileName":"a.ppt","FileUrl":"u1"}]},
               {"FileList":[{"FileID":"2","FileName":"b.ppt","FileUrl":"u2"}]}]}})");
    std::vector<TeachPlanPackageFile> files;
    ASSERT_EQ(Public::GetTeachPlanPackageInfo(PlanBase(), "tk", "T", "B", "N", "P", files), 1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], (TeachPlanPackageFile{"1", "a.ppt", "u1"}));
    SetResRootUrl("");
}

}  // namespace
}  // namespace deskpanel
