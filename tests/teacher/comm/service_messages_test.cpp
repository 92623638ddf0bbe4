// The hub's reports to the messaging service, by the platform's version:
// the request bytes at our own service peer, the publication as a second
// subscriber of Debian's mosquitto reads it, nothing at all in between; the
// upload notice; the teacher-start text; and the password kept out of the
// communication log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "base/text_helpers.h"
#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "comm/stand_in_owner.h"
#include "harness/harness.h"
#include "memory_sink.h"
#include "msgservice_peer/broker_account.h"
#include "msgservice_peer/main_log_lines.h"
#include "msgservice_peer/msgservice_peer.h"
#include "msgservice_peer/topic_watcher.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"

namespace crest::comm {
namespace {

using namespace std::chrono_literals;

// Runs at static initialisation, before main, so gtest starts the broker ahead of the first test
// and stops it after the last. gtest owns the environment object; this pointer only borrows it to
// read the port, account and URI, and must never be deleted.
auto* g_broker = static_cast<crest::harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::MosquittoFixture));

// Unusual enough that finding it in a log line can only mean the password itself leaked there.
constexpr const char* kFtpPassword = "ftp-S3cret-pw";

class ServiceMessagesTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so no test works with a missing
    // service peer or a null hub.
    void SetUp() override {
        ASSERT_TRUE(service_.ok()) << service_.error();
        ASSERT_TRUE(crest::peer::ConfigureBrokerAccount(g_broker->user(), g_broker->password()));
        HubSettings settings;
        settings.local_address = "10.1.2.3";
        settings.http_port = "8002";
        settings.ftp_port = "8221";
        settings.ftp_password = kFtpPassword;
        // Short limits keep the test with the silent service brief: its send has to give up before
        // it can report failure.
        settings.service_requests.send_timeout = 500ms;
        settings.service_requests.receive_timeout = 500ms;
        // PUB_BIN must hold the path of a file; the hub is given the folder that file lies in.
        settings.publisher_folder = std::filesystem::path(std::getenv("PUB_BIN")).parent_path();
        // No server is started in this fixture, so nothing listens here; the number only has to
        // come back in the teacher-start text.
        owner_.state.m_nTcpPort = 9520;
        hub_ = std::make_unique<CCommunicate>(owner_, log_.log, settings);
    }
    // Sets version and endpoint under one lock, so a reader holding the same mutex never sees a
    // new version with the old endpoint.
    void Version(int version) {
        std::lock_guard lock(owner_.mutex);
        owner_.service.server_version = version;
        owner_.service.send_endpoint =
            SendsByPublication(version) ? g_broker->Uri() : service_.RequestEndpoint();
    }
    // A second subscriber of the live-course topic.
    crest::peer::TopicWatcher& Watcher() {
        // Started on first use, so tests that publish nothing do without it. EXPECT stands here
        // because ASSERT needs a function returning void.
        if (!watcher_) {
            watcher_ = std::make_unique<crest::peer::TopicWatcher>();
            EXPECT_TRUE(watcher_->Start(g_broker->port(), g_broker->user(), g_broker->password(),
                                        "Tidecast", dir_.path()))
                << watcher_->error();
        }
        return *watcher_;
    }

    // Members are destroyed from the last one up: the watcher and the hub go before the log, owner
    // and service peer that the hub was set up with, and the folder outlasts the watcher.
    crest::peer::MainLogLines main_log_;  // the publishers' outcomes
    crest::harness::TempDir dir_{"service-messages"};
    crest::peer::MsgServicePeer service_;
    StandInOwner owner_;
    testing::MemoryLog log_;
    std::unique_ptr<CCommunicate> hub_;
    std::unique_ptr<crest::peer::TopicWatcher> watcher_;
};

TEST_F(ServiceMessagesTest, GoesAsARequestOnlyOn5101AndAsAPublicationFrom5201) {
    const std::string text = "MT|MT_Question|R101|李雷||这道题怎么做？||";
    // Subscribes before anything is sent: a late subscriber would miss publications, and a stray
    // one from the versions below 5201 has to be counted too.
    crest::peer::TopicWatcher& watcher = Watcher();

    Version(5101);
    hub_->SendServiceMessage(kStudentCode, text);
    ASSERT_TRUE(service_.WaitForRequests(1));
    EXPECT_EQ(service_.Requests()[0], "VS0000" + text);  // UTF-8, code first
    EXPECT_TRUE(log_.Contains("ZMQ SUCCESS！  VS0000:" + text));

    // Both ends of the silent range. Absence can't be waited for, so it is checked at the end,
    // once the later publications have arrived.
    for (const int version : {5102, 5200}) {
        Version(version);
        hub_->SendServiceMessage(kStudentCode, text);
        hub_->NotifyMaterialUpload("42");
    }

    Version(5201);
    hub_->SendServiceMessage(kTeacherCode, "MT|MT_TeacherStop|10.1.2.3");
    hub_->NotifyMaterialUpload("42");
    hub_->SendServiceMessage(kStudentCode, text);
    ASSERT_TRUE(watcher.WaitForCount(3));
    const auto payloads = watcher.Payloads();
    std::vector<std::string> expected = {
        "{\"MQTTType\":\"MT0000\",\"Operation\":\"MT|MT_TeacherStop|10.1.2.3\"}\n",
        "{\"MQTTType\":\"MT0000\",\"Operation\":\"upload\",\"CourseID\":\"42\"}\n",
        // The report's values go out in the ANSI code page; the publisher
        // hands the broker UTF-8.
        "{\"MQTTType\":\"VS0000\",\"Operation\":\"" + text + "\"}\n"};
    // Three separate publishers may deliver in any order, so both lists are sorted before they are
    // compared.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got(payloads.begin(), payloads.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(log_.Contains("MQTT SUCCESS！  {\"MQTTType\":\"VS0000\",\"Operation\":\"" +
                              crest::text::Utf8ToAnsi(text)));

    // Nothing reached either channel from 5102 and 5200, nor the upload notice on 5101.
    EXPECT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(watcher.Payloads().size(), 3u);
    // Each publisher confirmed its delivery (and its thread is done).
    EXPECT_TRUE(main_log_.WaitForCount("PUB MSG SUCCESS!", 3));
}

TEST_F(ServiceMessagesTest, TheTeacherStartTextHasSixteenFieldsAndTheSeventhStaysEmpty) {
    {
        std::lock_guard lock(owner_.mutex);
        // These six values come back, counting from 1, as fields 5 to 8, 14 and 17 of the text.
        owner_.teacher_start = {"T001",
                                "王老师",
                                "http://10.0.0.1/p.jpg",
                                "高一(3)班",
                                "CRFTP/Teacher/20240301_080000/DownLoad",
                                "102"};
    }
    std::string text;
    hub_->BuildTeacherStartMessage(text);
    const auto fields = lectern::SplitString(text, '|');
    // Two leading tags plus the sixteen fields make 18. The check must stop the test, since the
    // lines below use the last element.
    ASSERT_EQ(fields.size(), 18u) << text;
    // The last field is the current time, so it is left out here and matched by shape alone.
    const std::vector<std::string> head(fields.begin(), fields.end() - 1);
    EXPECT_EQ(head,
              (std::vector<std::string>{
                  "MT", "MT_TeacherStart", "10.1.2.3", "9520", "T001", "王老师",
                  "http://10.0.0.1/p.jpg", "高一(3)班", "", "10.1.2.3", "8221", "VantaFtpUser",
                  kFtpPassword, "CRFTP/Teacher/20240301_080000/DownLoad", "1", "8002", "102"}));
    EXPECT_TRUE(std::regex_match(fields.back(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));

    // The service gets the password; the communication log never shows it.
    Version(5101);
    hub_->SendMtMessage(text);
    ASSERT_TRUE(service_.WaitForRequests(1));
    EXPECT_EQ(service_.Requests()[0], "MT0000" + text);
    // Proves the message was logged at all; otherwise the search for the password below would also
    // pass on an empty log.
    EXPECT_TRUE(log_.Contains("ZMQ SUCCESS！  MT0000:MT|MT_TeacherStart|10.1.2.3"));
    for (const std::string& line : log_.All())
        EXPECT_EQ(line.find(kFtpPassword), std::string::npos);
}

TEST_F(ServiceMessagesTest, ASilentServiceIsLoggedAsAFailureAndNotRepeated) {
    Version(5101);
    service_.StaySilent();
    EXPECT_FALSE(hub_->SendZmqMessage(kTeacherCode, "MT|MT_TeacherStop|10.1.2.3"));
    EXPECT_TRUE(log_.Contains("ZMQ FAILED！  MT0000:MT|MT_TeacherStop|10.1.2.3"));
    // The peer still records what it receives while silent, so a count of one shows that the
    // request went out and wasn't retried.
    EXPECT_EQ(service_.Requests().size(), 1u);

    // Without an endpoint nothing is sent, and that is a failure too.
    {
        std::lock_guard lock(owner_.mutex);
        owner_.service.send_endpoint.clear();
    }
    EXPECT_FALSE(hub_->SendZmqMessage(kTeacherCode, "x"));
}

TEST(ServiceTextTest, JsonObjectsAndFtpLinks) {
    EXPECT_EQ(CompactJsonObject({{"a", "q\"b\\c\n"}, {"k", std::string("\x01", 1)}}),
              "{\"a\":\"q\\\"b\\\\c\\n\",\"k\":\"\\u0001\"}\n");
    struct Case {
        const char* path;
        const char* root;
        const char* link;
    };
    // In order: the root is replaced by CRFTP; a trailing slash on the root changes nothing; a
    // path outside the root is cut to start at its own CRFTP folder, with backslashes turned;
    // /srv/ftpx merely begins with the same letters as /srv/ftp, so it stays whole; and a path
    // with neither only has its slashes turned.
    for (const Case c :
         {Case{"/srv/ftp/Teacher/1/DownLoad", "/srv/ftp", "CRFTP/Teacher/1/DownLoad"},
          Case{"/srv/ftp/Teacher", "/srv/ftp/", "CRFTP/Teacher"},
          Case{"C:\\CRFTP\\Teacher\\DownLoad", "/srv/ftp", "CRFTP/Teacher/DownLoad"},
          Case{"/srv/ftpx/Teacher", "/srv/ftp", "/srv/ftpx/Teacher"},
          Case{"D:\\other\\a", "", "D:/other/a"}}) {
        EXPECT_EQ(FtpLinkPath(c.path, c.root), c.link) << c.path;
    }
}

}  // namespace
}  // namespace crest::comm
