/*
 * Registers two process-wide test environments, the platform peer and the client's logs, time-outs
 * and decoder component, and runs tables of call cases against them. GoogleTest sets environments
 * up in the order of registration and tears them down in reverse, so the peer comes up before the
 * client and the log scan runs before the peer goes away. A case travels from its answer text into
 * the peer, through the client call, and back as a summary string that is compared with the
 * expected one.
 */
#include "platform_test_support.h"

#include <glog/logging.h>
#include <spdlog/logger.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/log/daily_log.h"
#include "platform/com/runtime.h"
#include "shell/comm_log.h"
#include "shell/main_log.h"
#include "webservices/curl_request.h"
#include "webservices/web_client_context.h"

namespace webtest {
namespace {

// Runs during static initialisation, before the tests start. GoogleTest owns the registered
// object, so it must not be deleted; the pointer is kept only to reach it from Peer().
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Points the main log, the communication log and the operation log at a
// folder of the test's own, shortens the time-outs and registers the decoder
// component. At the end every log file is scanned for secrets.
class ClientEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        folder_ = dir_.path();
        ASSERT_TRUE(lectern::GLog::GetInstance().Init(folder_));
        ASSERT_TRUE(lectern::CreateCommLogger(folder_));
        crest::http::HttpServiceSettings http = crest::http::HttpServiceSettings::Default();
        http.connect_timeout = std::chrono::milliseconds(1000);
        http.send_timeout = std::chrono::milliseconds(1000);
        http.receive_timeout = std::chrono::milliseconds(1000);
        crest::log::DailyLogOptions ops;
        // Below folder_, so the recursive scan in TearDown covers the operation log too.
        ops.folder = folder_ + "/Log";
        ops.file_pattern = "Operation_%Y%m%d.log";
        ops.tag = "(OPS)";
        http.operation_log = std::make_shared<crest::log::DailyLog>(ops);
        // The settings must be complete before they are handed over, the operation log included.
        lectern::SetWebHttpSettings(http);
        // Requests made through curl_request have time-outs of their own, apart from the HTTP
        // settings above.
        lectern::SetCurlRequestTimeouts(
            {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
        // The environment variable must name the decoder library; the check stops SetUp before a
        // null pointer reaches RegisterServer.
        const char* decoder = std::getenv("DECODER_LIB");
        ASSERT_NE(decoder, nullptr);
        ASSERT_EQ(crest::com::RegisterServer(decoder), crest::com::HResult::kOk);
    }

    void TearDown() override {
        // Both loggers may still hold lines in memory. Without the flushes the scan could miss the
        // last lines written.
        google::FlushLogFiles(google::GLOG_INFO);
        if (auto comm = lectern::CommLogger()) comm->flush();
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                EXPECT_EQ(line.find(kSecretMark), std::string::npos)
                    << "a secret in " << entry.path() << ":" << number << ": " << line;
            }
        }
        // With no files the loop above would pass without having looked at anything.
        EXPECT_GT(files, 0) << "no log was written to " << folder_;
    }

    const std::string& folder() const { return folder_; }

  private:
    crest::harness::TempDir dir_{"weblogs"};
    std::string folder_;
};

// Must stay below g_peer: the order of these two definitions is the order of set-up.
auto* g_client =
    static_cast<ClientEnvironment*>(::testing::AddGlobalTestEnvironment(new ClientEnvironment));

void SetAnswer(const CallCase& c, int status, const std::string& body) {
    crest::harness::PeerAnswer answer;
    answer.method = c.method;
    answer.path = c.path;
    answer.status = status;
    answer.body = body;
    ASSERT_TRUE(Peer().SetAnswer(answer)) << Peer().error();
}

}  // namespace

crest::harness::PlatformPeerFixture& Peer() { return *g_peer; }
const std::string& LogFolder() { return g_client->folder(); }

Target PeerTarget() {
    const std::string port = std::to_string(Peer().port());
    return {"127.0.0.1", port, "http://127.0.0.1:" + port + "/"};
}

// Asks for a free port on each call, so a connection to it is refused at once instead of running
// into a time-out.
Target RefusedTarget() {
    const std::string port = std::to_string(crest::harness::FreeLoopbackPort());
    return {"127.0.0.1", port, "http://127.0.0.1:" + port + "/"};
}

void RunCallCases(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the requests of the case before, so that the count below covers the success run
        // alone.
        ASSERT_TRUE(Peer().Reset()) << Peer().error();
        SetAnswer(c, 200, c.success);
        EXPECT_EQ(c.run(PeerTarget()), c.on_success) << "success answer";
        const auto requests = Peer().RequestsTo(c.path);
        // Checked before the next two answers are tried, because those runs reach the same path
        // and would raise the count to 3.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].raw_query, c.expected_query);
        EXPECT_EQ(requests[0].body, c.expected_body);

        SetAnswer(c, 200, c.malformed);
        EXPECT_EQ(c.run(PeerTarget()), c.on_malformed) << "malformed answer";
        // Takes the status from the case, since an error may arrive with 200 and an error body or
        // with a status such as 500.
        SetAnswer(c, c.error_status, c.error);
        EXPECT_EQ(c.run(PeerTarget()), c.on_error) << "error answer";
        EXPECT_EQ(c.run(RefusedTarget()), c.on_refused) << "refused connection";
    }
}

}  // namespace webtest
