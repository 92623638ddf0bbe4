// Every teaching event end to end: the builder called on the teacher's side,
// the POST the platform peer receives, member by member.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "bigdata_test_support.h"
#include "platform/text/codepage.h"
#include "webservices/big_data.h"
#include "webservices/web_client_context.h"

namespace {

using namespace std::chrono_literals;
using bigdatatest::CompareFields;
using bigdatatest::Fields;
using bigdatatest::kPeerTerm;
using bigdatatest::Logs;
using bigdatatest::Peer;
using bigdatatest::PostedEvent;
using Json::Value;

// For a member that is sent with the JSON value null, such as Trains in the per-student record, as
// opposed to a member left out.
Value Null() { return Value(Json::nullValue); }

// Gives each test an emptied peer and log, a clock it sets by hand and a folder of its own for the
// pupil list. Reporters are locals of the test bodies, so they are gone before the clock_ they
// read from.
class EventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs against a peer that
        // could not be reset.
        ASSERT_TRUE(Peer().Reset()) << Peer().error();
        Logs().Clear();
        lectern::SetWebClientContext({false, "00-1A-2B-3C-4D-5E"});
    }
    // The context is shared by the whole process. The praise test leaves its group flag set to
    // true, which would change SysID in later tests.
    void TearDown() override { lectern::SetWebClientContext({false, "00-1A-2B-3C-4D-5E"}); }

    // The reporter comes back already started against the peer. It shares clock_, so a test sets
    // the time between two calls and the next record carries it.
    std::unique_ptr<lectern::CBigData> Reporter() {
        auto reporter = std::make_unique<lectern::CBigData>(bigdatatest::FastOptions(clock_));
        reporter->Start(bigdatatest::PeerIp(), bigdatatest::PeerPort());
        return reporter;
    }
    // Waits for exactly `count` events (and a moment for strays).
    std::vector<PostedEvent> Events(std::size_t count) {
        auto events = bigdatatest::WaitForEvents(count);
        std::this_thread::sleep_for(50ms);
        // The list is read again after the pause, so an event beyond `count` shows up in the size
        // that the caller checks.
        return bigdatatest::PostedEvents();
    }
    void WriteStudents(const std::string& xml) {
        std::ofstream out(dir_.File("student.xml"), std::ios::binary);
        // The pupil lists declare gbk while the literals here are UTF-8, so the text is converted
        // to the ANSI code page first. Binary mode keeps the bytes as they are, and an earlier
        // list is overwritten.
        out << crest::text::Utf8ToAnsi(xml);
    }

    bigdatatest::TestClock clock_;
    crest::harness::TempDir dir_{"bigdata-events"};
};

// Compares the type, the ending of the raw body and the decoded members. CompareFields returns an
// empty string when all agree, otherwise its text becomes the failure message.
void ExpectEvent(const PostedEvent& event, const std::string& type, const Fields& fields) {
    EXPECT_EQ(event.event_type, type);
    // One line feed, the last byte, as the platform's writer ends a text.
    EXPECT_EQ(event.body.find('\n'), event.body.size() - 1) << event.body;
    EXPECT_EQ(CompareFields(event.data, fields), "") << event.json_data;
}

// ---- start and the gates ----

TEST_F(EventsTest, StartFindsTheTermAndTheEventService) {
    auto reporter = Reporter();
    EXPECT_TRUE(reporter->enabled());
    EXPECT_TRUE(reporter->server_found());
    EXPECT_EQ(reporter->term(), kPeerTerm);
    EXPECT_EQ(reporter->post_url(), Peer().Url("/api/IndepedentEvent/PostOne"));
    EXPECT_EQ(reporter->server_host(), "127.0.0.1");
    EXPECT_EQ(reporter->server_port(), bigdatatest::PeerPort());
    EXPECT_NE(reporter->worker_thread(), 0u);
    EXPECT_TRUE(Logs().Has("获取大数据服务器地址：成功！" + reporter->post_url()));
    const auto lookups = Peer().RequestsTo(bigdatatest::kDiscoveryPath);
    // One start makes a single lookup of the event service. The check is fatal because the next
    // line reads the first element.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].query.at("sysID"), "890");
}

// Calls every builder once, as a lesson would.
void RunALesson(lectern::CBigData& r, const std::string& folder) {
    // The name and path given to RecordResourceEvent below must match this item, or the opening
    // would not be recorded and no S02 would follow.
    const lectern::FileItem item{"M1", "0", "a.mp4", "/m/a.mp4", ""};
    r.RecordLoginEvent(1, "T001", "S01");
    r.RecordTeachEvent(1, "T001", "L1", "S01", "SUB", "R1", "C1", "1");
    r.RecordResourceEvent(false, "a.mp4", "/m/a.mp4", "T001", {item}, "S01", "SUB");
    r.RecordToolUse(1, "TOOLT24");
    r.RecordTrainUse(1, "TRAINT10");
    // Praise does not wait for a closing call, so S11 leads the expected order although login,
    // lesson and resource were begun before it.
    r.RecordLikeEvent("ST001", "S01");
    r.RecordClassVideoEvent(1, "T001", "S01", "SUB");
    // The stopping calls here pass empty strings, since the values kept from the starting calls
    // are the ones sent.
    r.RecordClassVideoEvent(2, "", "", "");
    r.RecordResourceEvent(true, "", "", "T001", {}, "S01", "SUB");
    r.RecordLoginEvent(2, "T001", "S01");
    r.RecordTeachEvent(2, "", "", "", "", "", "", "");
    r.RecordAttendEvent("T001", folder, "L1", "R1", "C1", "1", "S01", "SUB", "2024-03-01 08:00:00");
    r.RecordStuLessonEvent("ST001", "L1", "S01", "SUB");
    lectern::ResultEventInput result;
    result.platform_ip = bigdatatest::PeerIp();
    result.platform_port = bigdatatest::PeerPort();
    result.token = bigdatatest::kSecretToken;
    result.folder = folder;
    // A learning result goes out only with a subject and a teaching class, so both are filled in
    // here.
    result.subject_id = "SUB";
    result.course_no = "YW07";
    result.course_class_id = "CC701";
    r.RecordResultEvent(result);
}

TEST_F(EventsTest, WhatAnUnreadyReporterSends) {
    struct Case {
        const char* name;
        void (*setup)();
        bool enabled;
        bool server_found;
        std::vector<std::string> types;  // the events that go out, in order
    };
    // Without a term nothing is sent, even though the service was found. Without the event service
    // the learning result still goes out, because its own service is looked up separately.
    const Case cases[] = {
        {"everything found",
         [] {},
         true,
         true,
         {"S11", "S36", "S02", "S28", "S30", "S29", "S31", "R04_JX_V04"}},
        {"empty term",
         [] {
             ASSERT_TRUE(Peer().SetAnswer("GET", bigdatatest::kTermPath, 200, "<string></string>"));
         },
         false,
         true,
         {}},
        {"no event service",
         [] { bigdatatest::HideSubSystem("890"); },
         true,
         false,
         {"R04_JX_V04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Peer().Reset());
        Logs().Clear();
        c.setup();
        bigdatatest::WritePlatformAddressToRegistry();
        auto reporter = Reporter();
        EXPECT_EQ(reporter->enabled(), c.enabled);
        EXPECT_EQ(reporter->server_found(), c.server_found);
        // No pupil list is written to this folder. Attendance therefore reports zeros, and the
        // learning result takes its pupils from the platform.
        RunALesson(*reporter, dir_.path());
        // For the disabled case this waits for zero events, but the pause inside still gives a
        // stray one time to arrive.
        const auto events = Events(c.types.size());
        std::vector<std::string> types;
        for (const auto& e : events) types.push_back(e.event_type);
        // Comparing the whole list checks count and order together.
        EXPECT_EQ(types, c.types);
        if (!c.server_found) {
            EXPECT_TRUE(Logs().Has("获取大数据服务器地址：失败！"));
            // The reporter and then the worker each looked up the learning-results service.
            EXPECT_EQ(Logs().Count("获取大数据服务器地址（认知）：成功！"), 2);
        }
        if (!c.enabled) {
            // An enabled reporter would log that the pupil list failed to load. A count of zero
            // shows that a disabled one stops before it gets that far.
            EXPECT_EQ(Logs().Count("大数据上传"), 0);
        }
    }
}

TEST_F(EventsTest, BuildersPauseTheCallerByDefault) {
    // Declared before the reporter so that it is destroyed after it, as the reporter's options
    // hold a function taken from this clock.
    bigdatatest::TestClock clock;
    lectern::BigDataOptions options;
    options.clock = clock.Function();  // the pauses keep their real values
    lectern::CBigData reporter(options);
    reporter.Start(bigdatatest::PeerIp(), bigdatatest::PeerPort());
    // The pause is real time, so it is measured with the steady clock and not with the test clock,
    // which moves only when set. Only a lower bound is checked, as a busy machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    reporter.RecordLikeEvent("ST001", "S01");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(Events(1).size(), 1u);
}

// ---- login and praise ----

TEST_F(EventsTest, LoginIsSentAtLogoutAsItWasRecorded) {
    auto reporter = Reporter();
    // The arguments run from year down to milliseconds. Ids carry the milliseconds without
    // padding: 08:00:05 and 7 ms end in "0800057".
    clock_.Set(2024, 3, 1, 8, 0, 5, 7);
    reporter->RecordLoginEvent(1, "T001", "S01");
    reporter->RecordLoginEvent(3, "X", "Y");  // not a kind: nothing
    clock_.Set(2024, 3, 1, 9, 30, 0, 120);
    reporter->RecordLoginEvent(2, "OTHER", "S99");  // another user: still the login's
    clock_.Set(2024, 3, 1, 10, 0, 0, 5);
    reporter->RecordLoginEvent(2, "", "");  // a shutdown after the logout sends it again
    // Two events for four calls: the login waits for a logout, and kind 3 leaves neither an event
    // nor a trace in the record.
    const auto events = Events(2);
    ASSERT_EQ(events.size(), 2u);
    Fields login = {{"Context", "CONTEXT01"},
                    {"IndEventID", "S28202403010800057"},
                    {"LoginTime", "2024-03-01 08:00:05"},
                    {"LogoutTime", "2024-03-01 09:30:00"},
                    {"MainEventID", "I202403010800057"},
                    {"SchoolID", "S01"},
                    {"SysID", "D00"},
                    {"Term", kPeerTerm},
                    {"UserID", "T001"}};
    ExpectEvent(events[0], "S28", login);
    // The raw bytes are checked once here. The inner record is JSON text inside a JSON string,
    // hence the escaped quotes, with members in name order and no spaces. The std::string at the
    // start is needed because two literals cannot be added with +.
    EXPECT_EQ(
        events[0].body,
        std::string(R"({"eventType":"S28","jsonData":"{\"Context\":\"CONTEXT01\",)") +
            R"(\"IndEventID\":\"S28202403010800057\",\"LoginTime\":\"2024-03-01 08:00:05\",)" +
            R"(\"LogoutTime\":\"2024-03-01 09:30:00\",\"MainEventID\":\"I202403010800057\",)" +
            R"(\"SchoolID\":\"S01\",\"SysID\":\"D00\",\"Term\":\")" + kPeerTerm +
            R"(\",\"UserID\":\"T001\"}"})" + "\n");
    // Position 3 is LogoutTime. A member inserted above it in the list would shift this index.
    login[3].second = "2024-03-01 10:00:00";
    ExpectEvent(events[1], "S28", login);
}

TEST_F(EventsTest, LogoutWithoutLoginSendsOnlyTheLogoutTime) {
    auto reporter = Reporter();
    clock_.Set(2024, 3, 1, 9, 30, 0, 0);
    // The user and school passed here are not used. Term and SysID stay empty too, which shows
    // that they are filled in at login and not when the event is sent.
    reporter->RecordLoginEvent(2, "T001", "S01");
    const auto events = Events(1);
    ASSERT_EQ(events.size(), 1u);
    ExpectEvent(events[0], "S28",
                {{"Context", ""},
                 {"IndEventID", ""},
                 {"LoginTime", ""},
                 {"LogoutTime", "2024-03-01 09:30:00"},
                 {"MainEventID", ""},
                 {"SchoolID", ""},
                 {"SysID", ""},
                 {"Term", ""},
                 {"UserID", ""}});
}

TEST_F(EventsTest, PraiseIsSentAtOnce) {
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group teaching" : "multimedia classroom");
        ASSERT_TRUE(Peer().Reset());
        // Set before the reporter is created. The flag decides SysID: "D32" when it is true, "D00"
        // when it is false.
        lectern::SetWebClientContext({group, "00-1A-2B-3C-4D-5E"});
        auto reporter = Reporter();
        clock_.Set(2024, 3, 1, 8, 15, 2, 7);
        reporter->RecordLikeEvent("ST002", "S01");
        const auto events = Events(1);
        ASSERT_EQ(events.size(), 1u);
        ExpectEvent(events[0], "S11",
                    {{"BehaviorSubject", ""},
                     {"IndEventID", "S11202403010815027"},
                     {"LikeType", true},
                     {"MainEventID", "D1202403010815027"},
                     {"SchoolID", "S01"},
                     {"SysID", group ? "D32" : "D00"},
                     {"Term", kPeerTerm},
                     {"Time", "2024-03-01 08:15:02"},
                     {"UserID", "ST002"}});
    }
}

// ---- resource use ----

TEST_F(EventsTest, OpenedMaterialsAreSentAtClassEndOnce) {
    auto reporter = Reporter();
    // The expected Format letters follow the file names: "Photo.JPG" gives B in spite of its
    // capitals, "plan.ppt.html" gives A, "song.mp3" C and "clip.mkv" D.
    const std::vector<lectern::FileItem> items = {
        {"ID-PHOTO", "0", "Photo.JPG", "/m/Photo.JPG", ""},
        {"ID-PLAN", "0", "plan.ppt.html", "/m/plan.ppt.html", ""},
        {"ID-SONG", "0", "song.mp3", "C:\\new\\song.mp3", ""},  // "\\n" in a value survives
        {"ID-CLIP", "0", "clip.mkv", "/m/clip.mkv", ""},
    };
    struct Opening {
        std::size_t item;
        int minute;
        const char* format;
        float use_time;  // at the class end, 08:45:30
    };
    // UseTime is in minutes. From 08:00:00 to 08:45:30 is 45.5, and the one millisecond of the
    // opening does not count. All four values end in a half, which a float holds exactly, so they
    // can be compared for equality.
    const Opening openings[] = {
        {0, 0, "B", 45.5f}, {1, 10, "A", 35.5f}, {2, 20, "C", 25.5f}, {3, 30, "D", 15.5f}};
    for (const Opening& o : openings) {
        clock_.Set(2024, 3, 1, 8, o.minute, 0, 1);
        reporter->RecordResourceEvent(false, items[o.item].Name, items[o.item].Path, "T001", items,
                                      "S01", "SUB1");
    }
    // Not in the lesson's list (the path differs): not recorded.
    reporter->RecordResourceEvent(false, "song.mp3", "/other/song.mp3", "T001", items, "S01",
                                  "SUB1");
    // Five openings were reported and four are kept, since the list must hold an item with the
    // same path and not just the same name.
    ASSERT_EQ(reporter->resources().size(), 4u);
    // An opening is noted twice, as a resource to send at class end and as a material of the
    // lesson record. No lesson has been opened in this test, and the materials gather all the
    // same.
    const auto materials = reporter->teach_event().Materials;
    ASSERT_EQ(materials.size(), 4u);
    EXPECT_EQ(materials[2].ID, "ID-SONG");
    EXPECT_EQ(materials[2].Name, "song.mp3");
    EXPECT_EQ(materials[2].Source, "RS99");
    EXPECT_TRUE(Peer().RequestsTo(bigdatatest::kPostPath).empty()) << "openings are not sent";

    clock_.Set(2024, 3, 1, 8, 45, 30, 0);
    reporter->RecordResourceEvent(true, "", "", "T001", {}, "S01", "SUB1");
    // The events are expected in the order of the openings, which lets the loop below pair them by
    // index.
    const auto events = Events(4);
    ASSERT_EQ(events.size(), 4u);
    const auto resources_sent = reporter->resources();
    for (std::size_t i = 0; i < 4; ++i) {
        const Opening& o = openings[i];
        SCOPED_TRACE(items[o.item].Name);
        char start[32];
        std::snprintf(start, sizeof(start), "2024-03-01 08:%02d:00", o.minute);
        char compact[32];
        // The final "001" is not a padded millisecond count. It is second 00 followed by
        // millisecond 1, so the opening at minute 10 gives "202403010810001".
        std::snprintf(compact, sizeof(compact), "2024030108%02d001", o.minute);
        Value model(Json::objectValue);
        // One class end closes all openings, so each model carries the same end time but its own
        // start.
        model["EndTime"] = "2024-03-01 08:45:30";
        model["Model"] = "SM12";
        model["StartTime"] = start;
        Value models(Json::arrayValue);
        models.append(model);
        // The id is generated and cannot be known beforehand. It is read from the event, checked
        // for length and put into the expected members. The comparison after the loop shows that
        // two openings get different ids.
        const std::string resource_id = events[i].data["ResourceID"].asString();
        EXPECT_EQ(resource_id.size(), 16u);
        ExpectEvent(events[i], "S02",
                    {{"DetailLink", items[o.item].Path},
                     {"Format", o.format},
                     {"IndEventID", std::string("S02") + compact},
                     {"MainEventID", std::string("A1") + compact},
                     {"Progress", 0.0},
                     {"ResourceID", resource_id},
                     {"ResoureType", "RT11"},
                     {"SchoolID", "S01"},
                     {"Source", "RS99"},
                     {"StartTime", start},
                     {"StudyModels", models},
                     {"SubjectID", "SUB1"},
                     {"SysID", "D00"},
                     {"Term", kPeerTerm},
                     {"UseTime", static_cast<double>(o.use_time)},
                     {"UserID", "T001"}});
    }
    EXPECT_NE(events[0].data["ResourceID"], events[1].data["ResourceID"]);

    // A second class end has nothing left to report.
    reporter->RecordResourceEvent(true, "", "", "T001", {}, "S01", "SUB1");
    // The peer was not reset, so the four events of the first class end are still counted. A fifth
    // would mean that something was reported twice.
    EXPECT_EQ(Events(4).size(), 4u);
    EXPECT_TRUE(reporter->resources().empty());
}

// ---- tools, trainings and the lesson record ----

Value Tool(const char* start, const char* end, const char* type) {
    Value v(Json::objectValue);
    v["EndTime"] = end;
    // Each tool entry is expected with this same remark. Training entries have no such member,
    // which is why they have a builder of their own.
    v["Remark"] = "1";
    v["StartTime"] = start;
    v["Type"] = type;
    return v;
}

Value Train(const char* start, const char* end, const char* type) {
    Value v(Json::objectValue);
    v["EndTime"] = end;
    v["StartTime"] = start;
    v["Type"] = type;
    return v;
}

Value Material(const char* id, const char* name) {
    Value v(Json::objectValue);
    v["MaterialID"] = id;
    v["MaterialName"] = name;
    // The source is the same for all materials expected here. Only the id and the name vary.
    v["MaterialSource"] = "RS99";
    return v;
}

Value Array(std::initializer_list<Value> items) {
    // Starting from an array value keeps an empty list as [] instead of null, and the two differ
    // in the comparison.
    Value a(Json::arrayValue);
    for (const Value& v : items) a.append(v);
    return a;
}

TEST_F(EventsTest, LessonRecordWithMaterialsToolsAndTrainings) {
    auto reporter = Reporter();
    reporter->RecordToolUse(1, "TOOLT17");  // before the record opens: discarded
    clock_.Set(2024, 3, 1, 8, 0, 0, 3);
    reporter->RecordTeachEvent(1, "T001", "SCH1", "S01", "SUB1", "R101", "CC701", "1");
    // Material ids are cut to ten characters in the lesson record: "ABCDEFGHIJKL" is sent as
    // "ABCDEFGHIJ", while the ten-character id stays whole.
    const std::vector<lectern::FileItem> items = {
        {"ABCDEFGHIJKL", "0", "long.doc", "/m/long.doc", ""},  // 12 characters
        {"0123456789", "0", "ten.doc", "/m/ten.doc", ""},
    };
    for (const auto& item : items) {
        reporter->RecordResourceEvent(false, item.Name, item.Path, "T001", items, "S01", "SUB1");
    }
    clock_.Set(2024, 3, 1, 8, 1, 0, 0);
    reporter->RecordToolUse(1, "TOOLT17");
    clock_.Set(2024, 3, 1, 8, 2, 0, 0);
    // Two uses of the same tool are now open at once. The single matching end at 08:03 goes to the
    // one begun at 08:01, so the use begun at 08:02 is sent with an empty end time.
    reporter->RecordToolUse(1, "TOOLT17");
    reporter->RecordToolUse(2, "TOOLT24");  // none open: no change
    reporter->RecordToolUse(2, "toolt17");  // another code (case counts)
    clock_.Set(2024, 3, 1, 8, 3, 0, 0);
    reporter->RecordToolUse(2, "TOOLT17");  // ends the older one
    reporter->RecordToolUse(1, "TOOLT24");
    reporter->RecordTrainUse(1, "TRAINT10");
    clock_.Set(2024, 3, 1, 8, 4, 0, 0);
    reporter->RecordToolUse(2, "TOOLT24");
    reporter->RecordTrainUse(2, "TRAINT10");
    reporter->RecordToolUse(2, "TOOLT24");  // already ended: skipped, nothing else matches
    // Kinds other than 1 and 2 change nothing, for tools as for the lesson record below. If the
    // "X" calls had any effect, it would show in the members compared later.
    reporter->RecordToolUse(0, "TOOLT17");
    reporter->RecordToolUse(3, "TOOLT17");
    reporter->RecordTeachEvent(3, "X", "X", "X", "X", "X", "X", "X");
    reporter->RecordTeachEvent(0, "X", "X", "X", "X", "X", "X", "X");
    clock_.Set(2024, 3, 1, 8, 45, 0, 0);
    reporter->RecordTeachEvent(2, "", "", "", "", "", "", "");

    // The two openings raise no S02 here, because no class end was reported for resources.
    const auto events = Events(1);
    ASSERT_EQ(events.size(), 1u);
    // Tools are listed in the order they were started, whenever they ended. The later steps
    // address these members by position, so the order of this list matters.
    Fields lesson = {
        {"ClassID", "CC701"},
        {"ClassRoomID", "R101"},
        {"ClassType", "1"},
        {"EndTime", "2024-03-01 08:45:00"},
        {"IndEventID", "S30202403010800003"},
        {"Istourist", false},
        {"LessonID", "SCH1"},
        {"MainEventID", "C1202403010800003"},
        {"MaterialID",
         Array({Material("ABCDEFGHIJ", "long.doc"), Material("0123456789", "ten.doc")})},
        {"SchoolID", "S01"},
        {"StartTime", "2024-03-01 08:00:00"},
        {"SubjectID", "SUB1"},
        {"SysID", "D00"},
        {"TeachMode", "SM12"},
        {"Term", kPeerTerm},
        {"Tools", Array({Tool("2024-03-01 08:01:00", "2024-03-01 08:03:00", "TOOLT17"),
                         Tool("2024-03-01 08:02:00", "", "TOOLT17"),
                         Tool("2024-03-01 08:03:00", "2024-03-01 08:04:00", "TOOLT24")})},
        {"Trains", Array({Train("2024-03-01 08:03:00", "2024-03-01 08:04:00", "TRAINT10")})},
        {"UserID", "T001"}};
    ExpectEvent(events[0], "S30", lesson);

    // A second send without a new record: the same record, new end, null lists.
    clock_.Set(2024, 3, 1, 9, 0, 0, 0);
    reporter->RecordTeachEvent(2, "", "", "", "", "", "", "");
    const auto again = Events(2);
    ASSERT_EQ(again.size(), 2u);
    // Position 3 is EndTime, 8 is MaterialID, and 15 and 16 are Tools and Trains. The first send
    // emptied the three lists, while the ids and the start time stay as they were.
    lesson[3].second = "2024-03-01 09:00:00";
    lesson[8].second = Null();
    lesson[15].second = Null();
    lesson[16].second = Null();
    ExpectEvent(again[1], "S30", lesson);
}

TEST_F(EventsTest, ToolAndTrainingListsTakeWritersFromSeveralThreads) {
    auto reporter = Reporter();
    reporter->RecordTeachEvent(1, "T001", "SCH1", "S01", "SUB1", "R101", "CC701", "1");
    constexpr int kPerThread = 300;
    // The two tool threads use the same code, so one may end a use that the other began. That is
    // harmless to the totals: a thread ends only after it has started one, so an open use exists
    // at each end, and after 600 starts and 600 ends none is left open.
    auto writer = [&](bool tools) {
        for (int i = 0; i < kPerThread; ++i) {
            if (tools) {
                reporter->RecordToolUse(1, "TOOLT17");
                reporter->RecordToolUse(2, "TOOLT17");
            } else {
                reporter->RecordTrainUse(1, "TRAINT10");
                reporter->RecordTrainUse(2, "TRAINT10");
            }
        }
    };
    std::thread ui(writer, true);
    std::thread copy(writer, true);
    std::thread messages(writer, false);
    ui.join();
    copy.join();
    messages.join();
    // Read after all three joins, so no writer is active while the record is copied.
    const lectern::TeachEventInfo record = reporter->teach_event();
    ASSERT_EQ(record.Tools.size(), 2u * kPerThread);
    ASSERT_EQ(record.Trains.size(), 1u * kPerThread);
    for (const auto& tool : record.Tools) EXPECT_FALSE(tool.EndTime.empty());
    reporter->RecordTeachEvent(2, "", "", "", "", "", "", "");
    const auto events = Events(1);
    ASSERT_EQ(events.size(), 1u);
    // The lists must also reach the peer complete: 600 tool uses and 300 trainings in one event.
    EXPECT_EQ(events[0].data["Tools"].size(), 2u * kPerThread);
    EXPECT_EQ(events[0].data["Trains"].size(), 1u * kPerThread);
}

// ---- attendance and per-student records ----

TEST_F(EventsTest, AttendanceCountsThePupilListStates) {
    struct Case {
        const char* name;
        const char* xml;  // nullptr: no file
        int total, present, late, absent;
        const char* present_ids;
        const char* late_ids;
        const char* absent_ids;
        const char* log;  // expected information line, or ""
    };
    // The first list holds seven pupils. Two are present, one is late and one absent. The pupil on
    // leave, the one whose state begins with a space and the one without a state count in the
    // total alone, so 2, 1 and 1 do not add up to 7.
    const Case cases[] = {
        {"five pupils",
         "<?xml version=\"1.0\" encoding=\"gbk\"?><students>"
         "<student><id>1001</id><name>李明</name><sex>男</sex><photo/><state>出勤</state></student>"
         "<student><id>1002</id><name>王芳</name><sex>女</sex><photo/><state>出勤</state></student>"
         "<student><id>1003</id><name>赵磊</name><sex>男</sex><photo/><state>迟到</state></student>"
         "<student><id>1004</id><name>钱</name><sex>女</sex><photo/><state>缺勤</state></student>"
         "<student><id>1005</id><name>孙</name><sex>男</sex><photo/><state>请假</state></student>"
         "<student><id>1006</id><name>周</name><sex>男</sex><photo/><state> 出勤</state></student>"
         "<student><id>1007</id><name>吴</name><sex>男</sex></student>"
         "</students>",
         7, 2, 1, 1, "1001|1002", "1003", "1004", ""},
        {"root without pupils", "<?xml version=\"1.0\" encoding=\"gbk\"?><students/>", 0, 0, 0, 0,
         "", "", "", ""},
        {"no element", "<?xml version=\"1.0\" encoding=\"gbk\"?>", 0, 0, 0, 0, "", "", "",
         "大数据上传：文件内容为空！"},
        {"no file", nullptr, 0, 0, 0, 0, "", "", "", "大数据上传：文件加载失败！"},
    };
    auto reporter = Reporter();
    // Set once for all cases, and sent as TeachIP.
    reporter->SetLocalIp("192.168.1.20");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Peer().Reset());
        Logs().Clear();
        // The folder is shared by all cases. Without this the last one, which needs a missing
        // file, would read the list left by the case before it. In the first pass there is nothing
        // to remove, and the result is ignored.
        std::remove(dir_.File("student.xml").c_str());
        if (c.xml != nullptr) WriteStudents(c.xml);
        clock_.Set(2024, 3, 1, 8, 45, 0, 12);
        // The start time is passed in and sent unchanged, while the end time and the ids come from
        // the clock. 08:45:00 and 12 ms give "2024030108450012".
        reporter->RecordAttendEvent("T001", dir_.path(), "SCH1", "R101", "CC701", "0", "S01",
                                    "SUB1", "2024-03-01 08:00:00");
        const auto events = Events(1);
        // An event is due in each case: a missing or empty list gives zero counts and empty id
        // lists, not silence.
        ASSERT_EQ(events.size(), 1u);
        ExpectEvent(events[0], "S29",
                    {{"AbsenceNum", c.absent},
                     {"AbsenceStuIDs", c.absent_ids},
                     {"ClassID", "CC701"},
                     {"ClassRoomID", "R101"},
                     {"ClassStuNum", c.total},
                     {"ClassType", "0"},
                     {"EndTime", "2024-03-01 08:45:00"},
                     {"IndEventID", "S292024030108450012"},
                     {"LateNum", c.late},
                     {"LateStuIDs", c.late_ids},
                     {"LessonID", "SCH1"},
                     {"MainEventID", "C12024030108450012"},
                     {"NormalNum", c.present},
                     {"NormalStuIDs", c.present_ids},
                     {"SchoolID", "S01"},
                     {"StartTime", "2024-03-01 08:00:00"},
                     {"SubjectID", "SUB1"},
                     {"SysID", "D00"},
                     {"TeachIP", "192.168.1.20"},
                     {"Term", kPeerTerm},
                     {"UserID", "T001"}});
        if (*c.log != '\0') {
            // The message is followed directly by the full path of the list, so both are searched
            // for as one string.
            EXPECT_TRUE(Logs().Has(std::string(c.log) + dir_.File("student.xml")));
        } else {
            // This is the beginning shared by both file messages, so neither may appear.
            EXPECT_FALSE(Logs().Has("大数据上传：文件"));
        }
    }
}

TEST_F(EventsTest, PerStudentLessonRecord) {
    auto reporter = Reporter();
    // Second 1 and millisecond 2 give the ending "084512" written as "0845012": minute 45, second
    // 01, then 2 without padding.
    clock_.Set(2024, 3, 1, 8, 45, 1, 2);
    reporter->RecordStuLessonEvent("ST003", "SCH1", "S01", "SUB1");
    const auto events = Events(1);
    ASSERT_EQ(events.size(), 1u);
    // Attendance, scores and speaking count are not arguments of the call, so these are the fixed
    // values each such record starts with. Trains is sent as null and not left out.
    ExpectEvent(events[0], "S31",
                {{"Attendance", 1.0},
                 {"AttitudeScore", 0.0},
                 {"IndEventID", "S31202403010845012"},
                 {"Istourist", false},
                 {"LessonID", "SCH1"},
                 {"MainEventID", "C2202403010845012"},
                 {"SchoolID", "S01"},
                 {"SpeakTimes", 0},
                 {"SubjectID", "SUB1"},
                 {"SysID", "D00"},
                 {"Term", kPeerTerm},
                 {"TestScore", 0.0},
                 {"Trains", Null()},
                 {"UserID", "ST003"}});
}

// ---- class recording ----

TEST_F(EventsTest, ClassRecordingFromStartToStop) {
    auto reporter = Reporter();
    clock_.Set(2024, 3, 1, 8, 0, 5, 40);
    reporter->RecordClassVideoEvent(1, "T001", "S01", "SUB1");
    // The id is made when the recording starts. It is kept here because both stop events must
    // carry it.
    const std::string resource_id = reporter->class_video_event().ResourceID;
    EXPECT_EQ(resource_id.size(), 16u);
    reporter->RecordClassVideoEvent(3, "X", "X", "X");
    clock_.Set(2024, 3, 1, 8, 40, 0, 0);
    // The user passed with a stop is not used, so the event still names T001.
    reporter->RecordClassVideoEvent(2, "OTHER", "", "");
    clock_.Set(2024, 3, 1, 8, 50, 0, 0);
    reporter->RecordClassVideoEvent(2, "", "", "");  // sent again with a new end
    const auto events = Events(2);
    ASSERT_EQ(events.size(), 2u);
    Fields recording = {{"EndTime", "2024-03-01 08:40:00"},
                        {"EventType", "1"},
                        {"IndEventID", "S362024030108000540"},
                        {"MainEventID", "I2024030108000540"},
                        {"ResourceID", resource_id},
                        {"SchoolID", "S01"},
                        {"StartTime", "2024-03-01 08:00:05"},
                        {"SubjectID", "SUB1"},
                        {"SysID", "D00"},
                        {"Term", kPeerTerm},
                        {"UserID", "T001"}};
    ExpectEvent(events[0], "S36", recording);
    // Only EndTime, at position 0, changes with the second stop. The ids keep the start time,
    // 08:00:05 and 40 ms, as "08000540".
    recording[0].second = "2024-03-01 08:50:00";
    ExpectEvent(events[1], "S36", recording);

    // A recording started in the same second gets a resource id of its own.
    clock_.Set(2024, 3, 1, 8, 0, 5, 40);
    // The clock is set back to the exact moment of the first start, so an id made from the time
    // alone would repeat.
    reporter->RecordClassVideoEvent(1, "T001", "S01", "SUB1");
    EXPECT_NE(reporter->class_video_event().ResourceID, resource_id);
}

// ---- learning results ----

Value Student(const char* id, const char* add_score, const char* attendance) {
    // The expected entry for one pupil. The id, the extra points and the attendance letter vary,
    // and the other members are the same for all pupils, several of them as empty strings.
    Value v(Json::objectValue);
    v["ActionCount"] = "";
    v["AddScore"] = add_score;
    v["Attendance"] = attendance;
    v["DetailLink"] = "";
    v["EndTime"] = "2024-03-01 08:45:00";
    v["Plagiarize"] = "0";
    v["Score"] = "";
    v["StartTime"] = "2024-03-01 08:00:00";
    v["UseTime"] = "";
    v["XH"] = id;
    return v;
}

lectern::ResultEventInput ResultInput(const std::string& folder) {
    lectern::ResultEventInput in;
    in.platform_ip = bigdatatest::PeerIp();
    in.platform_port = bigdatatest::PeerPort();
    in.token = bigdatatest::kSecretToken;
    in.folder = folder;
    in.start_time = "2024-03-01 08:00:00";
    in.subject_id = "SUB1";
    // Sent as one member joined with the class id: "C-7@77" at the level "大学". At the three school
    // levels tested the number is replaced, which gives "-1@77".
    in.course_no = "C-7";
    in.course_class_id = "77";
    in.study_level_name = "大学";
    in.teacher_id = "T001";
    in.teacher_name = "张老师";
    in.school_id = "S01";
    in.class_hour_no = "3";
    // Pupil 1001 appears twice on purpose. The points are joined in the order given, so "2" and
    // "3" become "2@3", while a pupil without an entry gets an empty string.
    in.extra_points = {{"1001", "2"}, {"1002", "1"}, {"1001", "3"}};
    return in;
}

// The states give the letters A, B and C in turn. The last pupil has an empty state and is still
// reported as A.
constexpr const char* kFourPupils =
    "<?xml version=\"1.0\" encoding=\"gbk\"?><students>"
    "<student><id>1001</id><name>李明</name><sex>男</sex><photo/><state>出勤</state></student>"
    "<student><id>1002</id><name>王芳</name><sex>女</sex><photo/><state>迟到</state></student>"
    "<student><id>1003</id><name>赵磊</name><sex>男</sex><photo/><state>缺勤</state></student>"
    "<student><id>1004</id><name>钱</name><sex>女</sex><photo/><state></state></student>"
    "</students>";

TEST_F(EventsTest, LearningResults) {
    struct Case {
        const char* name;
        const char* xml;  // nullptr: no file, the pupils come from the platform
        const char* level;
        const char* course_no;
        Value students;  // null: no "StudentList" member
    };
    // Pupils taken from the platform have no attendance state and get the letter Z. None of them
    // is in the extra points, so AddScore is empty. A list without pupils is still reported.
    const Case cases[] = {
        {"pupils from the file", kFourPupils, "大学", "C-7@77",
         Array({Student("1001", "2@3", "A"), Student("1002", "1", "B"), Student("1003", "", "C"),
                Student("1004", "", "A")})},
        {"a school level", kFourPupils, "初中", "-1@77",
         Array({Student("1001", "2@3", "A"), Student("1002", "1", "B"), Student("1003", "", "C"),
                Student("1004", "", "A")})},
        {"pupils from the platform", nullptr, "高中", "-1@77",
         Array({Student("ST001", "", "Z"), Student("ST002", "", "Z"), Student("ST003", "", "Z")})},
        {"no pupils", "<?xml version=\"1.0\" encoding=\"gbk\"?><students/>", "小学", "-1@77",
         Null()},
    };
    auto reporter = Reporter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Peer().Reset());
        Logs().Clear();
        std::remove(dir_.File("student.xml").c_str());
        if (c.xml != nullptr) WriteStudents(c.xml);
        lectern::ResultEventInput in = ResultInput(dir_.path());
        in.study_level_name = c.level;
        clock_.Set(2024, 3, 1, 8, 45, 0, 9);
        reporter->RecordResultEvent(in);
        const auto events = Events(1);
        ASSERT_EQ(events.size(), 1u);
        // Generated for each event, so it is read back, checked for its form and then used to
        // build the expected EventID and MainEventID.
        const std::string activity = events[0].data["ActID"].asString();
        ASSERT_EQ(activity.size(), 16u);
        // "%08X%04X%04x" of a new GUID: upper-case digits, then four lower-case ones.
        EXPECT_EQ(activity.substr(0, 12).find_first_not_of("0123456789ABCDEF"), std::string::npos)
            << activity;
        EXPECT_EQ(activity.substr(12).find_first_not_of("0123456789abcdef"), std::string::npos)
            << activity;
        // EventID joins its parts with bars and ends in the time, again with bare milliseconds:
        // 08:45:00 and 9 ms end in "0845009".
        Fields fields = {{"ActID", activity},
                         {"ActName", ""},
                         {"CourseNO", c.course_no},
                         {"DetailLink", ""},
                         {"EndTime", "2024-03-01 08:45:00"},
                         {"EventID", "R04_V03|D00|SUB1|" + activity + "|202403010845009"},
                         {"FatherActID", ""},
                         {"FullMarks", "3"},
                         {"IconLink", ""},
                         {"MainEventID", "A1" + activity},
                         {"PublishTime", "2024-03-01 08:45:00"},
                         {"PublishUserID", "T001"},
                         {"PublishUserName", "张老师"},
                         {"ReleaseTime", "2024-03-01 08:45:00"},
                         {"RzType", "A1"},
                         {"SchoolID", "S01"},
                         {"StartTime", "2024-03-01 08:00:00"},
                         {"SubjectID", "SUB1"},
                         {"SysID", "D00"},
                         {"Term", kPeerTerm}};
        // Here a null value means that the member must be missing, unlike the lesson record, where
        // null lists are sent as such.
        if (!c.students.isNull()) fields.push_back({"StudentList", c.students});
        ExpectEvent(events[0], "R04_JX_V04", fields);
        if (c.xml == nullptr) {
            EXPECT_TRUE(Logs().Has("大数据上传：文件加载失败！" + dir_.File("student.xml")));
            // The failed load is logged first, and then the platform is asked for the pupils of
            // the class exactly once.
            const auto asked = Peer().RequestsTo(
                "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/WS_UserMgr_G_GetCourseStudents");
            EXPECT_EQ(asked.size(), 1u);
        }
    }
}

TEST_F(EventsTest, LearningResultsThatAreNotSent) {
    struct Case {
        const char* name;
        const char* xml;
        // Spoils one part of an otherwise complete input, so the refusal can be put down to that
        // part alone.
        void (*change)(lectern::ResultEventInput&);
        const char* log;
    };
    // A missing subject or class is passed over without a log line. A list with no element at all
    // also stops the event, with a message, whereas an empty students root in the test above did
    // not.
    const Case cases[] = {
        {"no subject", kFourPupils, [](lectern::ResultEventInput& in) { in.subject_id.clear(); },
         ""},
        {"no teaching class", kFourPupils,
         [](lectern::ResultEventInput& in) { in.course_class_id.clear(); }, ""},
        {"no element in the pupil list", "<?xml version=\"1.0\" encoding=\"gbk\"?>",
         [](lectern::ResultEventInput&) {}, "大数据上传：文件内容为空！"},
    };
    auto reporter = Reporter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Peer().Reset());
        // Start writes log lines of its own, and a case's outcome is judged by what is logged
        // after this point, so the log is emptied in each pass.
        Logs().Clear();
        WriteStudents(c.xml);
        lectern::ResultEventInput in = ResultInput(dir_.path());
        c.change(in);
        reporter->RecordResultEvent(in);
        // Nothing is awaited, but the pause inside gives an event sent by mistake time to arrive.
        EXPECT_EQ(Events(0).size(), 0u);
        if (*c.log == '\0') {
            EXPECT_TRUE(Logs().Lines().empty());
        } else {
            EXPECT_TRUE(Logs().Has(c.log));
        }
    }
}

TEST_F(EventsTest, ALearningResultThatCannotBePostedIsLogged) {
    lectern::CBigData reporter(bigdatatest::FastOptions(clock_));  // never started: no worker
    WriteStudents(kFourPupils);
    // The input is complete and the pupil list exists, because a result lacking either could stop
    // earlier and never reach the posting step. With no worker thread to take the message the post
    // fails, and the log line is there as soon as the call returns.
    reporter.RecordResultEvent(ResultInput(dir_.path()));
    EXPECT_TRUE(Logs().Has("学习成绩认知：PostThreadMessage SUBMIT_RESULT_EVENT_MSG 失败！"));
}

}  // namespace
