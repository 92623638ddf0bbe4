// The live course's material upload against the FTP fixture (names on the
// wire in GBK), the platform peer for the course's attachments and their
// registration, and mosquitto for the upload notice.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "comm/communicate.h"
#include "comm/material_upload.h"
#include "comm/stand_in_owner.h"
#include "harness/harness.h"
#include "memory_sink.h"
#include "msgservice_peer/broker_account.h"
#include "msgservice_peer/topic_watcher.h"

namespace crest::comm {
namespace {

namespace fs = std::filesystem;

// Registered while the program's static objects are set up, so the peer is started before the
// first test runs. GoogleTest owns the object; the pointer here is only for use by the tests,
// which share the one peer.
auto* g_platform = static_cast<harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::PlatformPeerFixture));
auto* g_broker = static_cast<harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::MosquittoFixture));

// The hub reads the course's attachments from this path with GET and registers new ones on it with
// POST, so the helpers below tell the two apart by method.
constexpr const char* kAttachments = "/api/common/attachment";
constexpr const char* kAccountPath = "/CRFTP/R101/20240301";
// The folder of the FTP URL, the account path, the materials folder and the course key, in that
// order. It has no leading slash because Remote() joins it to the server's root, and joining an
// absolute path would replace that root.
const std::string kRemote = "Orbhall/RecordRes/CRFTP/R101/20240301/课堂资料/LIVE1";

// Gives each test its own FTP server, folders, owner and hub, while the platform peer is shared
// and reset. Tests put files on offer with Material() or by a share message, let the upload
// threads finish, and then compare the FTP server's disk with the registrations the platform
// received.
class MaterialUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        harness::FtpFixture::Options options;
        options.encoding = "gbk";
        ftp_ = std::make_unique<harness::FtpFixture>(options);
        ASSERT_TRUE(ftp_->Start()) << ftp_->error();
        // The platform outlives the single test, so requests recorded for an earlier one must go
        // before this one counts its own.
        ASSERT_TRUE(g_platform->Reset());
        CourseLists({});
        fs::create_directories(download_);
        fs::create_directories(temp_);
        // A reference into the owner, which the hub is given below; tests change the same context
        // later to alter the account or the course.
        MaterialUploadContext& context = owner_.upload_context;
        context.live_course = true;
        context.course_key = "LIVE1";
        context.room_id = "R101";
        context.web_base = g_platform->BaseUrl() + "/";
        context.ftp = {Url(), ftp_->user(), ftp_->password(), kAccountPath};
        context.temp_folder = temp_;
        context.user_id = "T001";
        context.user_name = "王老师";
        owner_.student_context.download_folder = download_;
        HubSettings settings;
        settings.local_address = "127.0.0.1";
        settings.publisher_folder = fs::path(std::getenv("PUB_BIN")).parent_path();
        hub_ = std::make_unique<CCommunicate>(owner_, log_.log, settings);
    }
    std::string Url(const std::string& folders = "Orbhall/RecordRes") const {
        return "ftp://127.0.0.1:" + std::to_string(ftp_->port()) + "/" + folders;
    }
    // The attachments the course has already.
    void CourseLists(const std::vector<std::string>& names) {
        // Made an array explicitly, so that a course without attachments is answered with an empty
        // list and not with null.
        Json::Value data(Json::arrayValue);
        for (const std::string& name : names) {
            Json::Value a;
            a["id"] = "A-" + name;
            a["name"] = name;
            data.append(a);
        }
        Json::Value answer;
        answer["code"] = 0;
        answer["message"] = "Success";
        answer["data"] = data;
        ASSERT_TRUE(g_platform->SetAnswer("GET", kAttachments, 200, answer.toStyledString()));
    }
    // Writes the file into the lesson folder and puts it on offer in the owner's list, under the
    // mutex that guards that list. Returns the path, so a test can still change the file.
    std::string Material(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File("lesson/" + name);
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(harness::WriteFile(path, bytes));
        std::lock_guard lock(owner_.state.materials_mutex);
        owner_.state.m_vecMaterials.push_back({"", "0", name, path, path});
        return path;
    }
    // The registrations the platform got, by name.
    std::map<std::string, Json::Value> Registered() {
        std::map<std::string, Json::Value> records;
        for (const auto& request : g_platform->RequestsTo(kAttachments)) {
            if (request.method != "POST") continue;
            Json::Value record;
            EXPECT_TRUE(Json::Reader().parse(request.body, record)) << request.body;
            // The map would silently keep one record per name, so a second registration has to be
            // caught here.
            EXPECT_EQ(records.count(record["name"].asString()), 0u) << "registered twice";
            records[record["name"].asString()] = record;
        }
        return records;
    }
    // The course's folder on the FTP server's disk (the server reads the
    // names in GBK and keeps them in UTF-8).
    fs::path Remote() const { return fs::path(ftp_->root()) / kRemote; }
    std::vector<std::string> Uploaded() {
        std::vector<std::string> names;
        // The course's folder may not exist when nothing was uploaded, and iterating over a
        // missing folder would throw.
        if (!fs::exists(Remote())) return names;
        for (const auto& entry : fs::directory_iterator(Remote()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified. Sorting goes by bytes, which puts ASCII names before
        // Chinese ones in the expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The result says whether an upload was started, not whether a file arrived. Joining first
    // means the disk and the platform's requests are final when the caller looks at them.
    bool Uploads() {
        const bool started = hub_->StartMaterialUpload();
        hub_->JoinMaterialUploads();
        return started;
    }

    // Must stay ahead of the two folder paths, which are initialised from it. The hub is declared
    // last so that it is destroyed before the owner and the log it was given.
    harness::TempDir dir_{"material-upload"};
    const std::string download_ = dir_.File("run/DownLoad");
    const std::string temp_ = dir_.File("run/Temp");
    std::unique_ptr<harness::FtpFixture> ftp_;
    StandInOwner owner_;
    testing::MemoryLog log_;
    std::unique_ptr<CCommunicate> hub_;
};

TEST_F(MaterialUploadTest, NewFilesArePublishedOnceRegisteredWithTheirLinkAndAnnounced) {
    ASSERT_TRUE(peer::ConfigureBrokerAccount(g_broker->user(), g_broker->password()));
    peer::TopicWatcher watcher;
    // Watching starts before the first upload, so the notice cannot be sent while nobody is
    // listening.
    ASSERT_TRUE(watcher.Start(g_broker->port(), g_broker->user(), g_broker->password(), "Tidecast",
                              dir_.path()))
        << watcher.error();
    {
        std::lock_guard lock(owner_.mutex);
        owner_.service = {5201, g_broker->Uri()};
    }

    // Already listed by the course, so the 课件.pptx offered below must be neither uploaded nor
    // registered.
    CourseLists({"课件.pptx"});
    // A document shown as its web page: the document is published.
    Material("report.docx.html", "<html>converted</html>");
    // Only the page is put on offer; its document merely lies beside it on disk, where the upload
    // has to find it.
    ASSERT_TRUE(harness::WriteFile(dir_.File("lesson/report.docx"), "the document"));
    Material("ftpnotes.doc", "notes");
    Material("课件.pptx", "listed already");
    ASSERT_TRUE(harness::WriteFile(download_ + "/作业.txt", "shared"));

    // The same file shared twice, by two threads started together.
    hub_->OnFileDownloadList("T|PT_FileDownloadList|1|作业.txt|6");
    // Either thread may take the file, but only one may upload it; Registered() would report a
    // second record.
    hub_->OnFileDownloadList("T|PT_FileDownloadList|1|作业.txt|6");
    hub_->JoinMaterialUploads();

    EXPECT_EQ(Uploaded(), (std::vector<std::string>{"ftpnotes.doc", "report.docx", "作业.txt"}));
    EXPECT_EQ(harness::ReadFile((Remote() / "report.docx").string()), "the document");
    EXPECT_EQ(harness::ReadFile((Remote() / "作业.txt").string()), "shared");
    // Each went from its copy in the run's Temp folder.
    EXPECT_TRUE(fs::exists(temp_ + "/report.docx"));
    EXPECT_TRUE(fs::exists(temp_ + "/作业.txt"));

    const auto records = Registered();
    ASSERT_EQ(records.size(), 3u);
    const Json::Value& notes = records.at("ftpnotes.doc");
    // The link keeps the FTP server's port, and the "ftp" inside ftpnotes.doc survives the change
    // of scheme.
    EXPECT_EQ(notes["url"].asString(),
              "http://127.0.0.1:" + std::to_string(ftp_->port()) + "/" + kRemote + "/ftpnotes.doc");
    EXPECT_EQ(notes["resType"].asString(), "6");
    EXPECT_EQ(notes["parentId"].asString(), "LIVE1");
    EXPECT_EQ(notes["size"].asString(), "5");
    EXPECT_EQ(notes["teacherId"].asString(), "T001");
    EXPECT_EQ(notes["teacherName"].asString(), "王老师");
    EXPECT_EQ(notes["classroomId"].asString(), "R101");
    // The converted page is published as its document, typed as what was offered.
    EXPECT_EQ(records.at("report.docx")["resType"].asString(), "5");
    // "the document" is 12 bytes long and the converted page 22, so this shows that the size is
    // the document's.
    EXPECT_EQ(records.at("report.docx")["size"].asString(), "12");

    // The notice follows the last file, from the one thread that had files.
    ASSERT_TRUE(watcher.WaitForCount(1));
    EXPECT_EQ(watcher.Payloads()[0],
              "{\"MQTTType\":\"MT0000\",\"Operation\":\"upload\",\"CourseID\":\"LIVE1\"}\n");

    // Offered once per run: sharing it again uploads nothing more.
    g_platform->Reset();
    // The course now lists nothing, so only the hub's own record of what it has taken can stop a
    // second upload of 作业.txt.
    CourseLists({});
    hub_->OnFileDownloadList("T|PT_FileDownloadList|1|作业.txt|6");
    hub_->JoinMaterialUploads();
    EXPECT_TRUE(Registered().empty());
    // The count stays at 1: a run without new files sends no notice.
    EXPECT_EQ(watcher.Payloads().size(), 1u);
}

TEST_F(MaterialUploadTest, WhatCannotBeUploadedIsNotRegistered) {
    // Above 200 MB (a sparse file), a converted page whose document is gone,
    // and a file that is uploaded.
    const std::string big = Material("lecture.mp4", "");
    // Extends the empty file to 201 MB without writing the data, just past the limit.
    ASSERT_EQ(::truncate(big.c_str(), 201LL * 1024 * 1024), 0);
    Material("gone.docx.html", "<html/>");
    Material("kept.txt", "kept");
    // True although two of the three files cannot go: one failing file neither prevents the start
    // nor holds up kept.txt.
    EXPECT_TRUE(Uploads());
    EXPECT_EQ(Uploaded(), std::vector<std::string>{"kept.txt"});
    const auto records = Registered();
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(records.count("kept.txt"), 1u);

    // The server refuses the account: nothing is registered.
    owner_.upload_context.ftp.password = "wrong";
    // A fresh name is needed, because files offered earlier in this run are not tried again and
    // would prove nothing about the account.
    Material("refused.txt", "x");
    g_platform->Reset();
    CourseLists({});
    // The upload still starts; the refusal comes only when its thread logs in, so it shows in the
    // missing registrations and not in the result.
    EXPECT_TRUE(Uploads());
    EXPECT_TRUE(Registered().empty());
}

TEST_F(MaterialUploadTest, NothingIsUploadedWithoutALiveCourseOrAUsableAccount) {
    Material("a.txt", "a");
    struct Case {
        const char* what;
        bool live_course;
        std::string room;
        std::string url;
        bool started;
    };
    const std::string port = std::to_string(ftp_->port());
    // The first two cases are turned down before an upload starts. The other four do start, and
    // end without a file because the URL lacks a folder or a usable port.
    const Case cases[] = {
        {"no live course", false, "R101", Url(), false},
        {"no classroom", true, "", Url(), false},
        {"no folder", true, "R101", "ftp://127.0.0.1:" + port + "/", true},
        {"no folder, no slash", true, "R101", "ftp://127.0.0.1:" + port, true},
        {"no port", true, "R101", "ftp://127.0.0.1/Orbhall/RecordRes", true},
        {"port no number", true, "R101", "ftp://127.0.0.1:x/Orbhall/RecordRes", true},
    };
    for (const Case& c : cases) {
        owner_.upload_context.live_course = c.live_course;
        owner_.upload_context.room_id = c.room;
        owner_.upload_context.ftp.url = c.url;
        {
            std::lock_guard lock(owner_.state.materials_mutex);
            // Keeps a.txt new for every case; otherwise a later one could pass merely because an
            // earlier one had left the file listed as taken.
            owner_.state.m_vecUploadedFiles.clear();
        }
        EXPECT_EQ(Uploads(), c.started) << c.what;
        EXPECT_TRUE(Registered().empty()) << c.what;
        EXPECT_TRUE(Uploaded().empty()) << c.what;
    }
    // Shares are kept for a later upload also without a live course; names
    // that are paths are not taken, and the count bounds the names.
    owner_.upload_context.live_course = false;
    // The count of 3 covers b.txt and the two paths, which are then refused, so 1, 2 and 3 are not
    // read as names. Below, a count of 9 with a single name takes just that name, and a count that
    // is no number takes nothing.
    hub_->OnFileDownloadList("T|PT_FileDownloadList|3|b.txt|../x.txt|/etc/passwd|1|2|3");
    hub_->OnFileDownloadList("T|PT_FileDownloadList|9|c.txt");
    hub_->OnFileDownloadList("T|PT_FileDownloadList|x|d.txt");
    std::lock_guard lock(owner_.state.materials_mutex);
    EXPECT_EQ(owner_.state.m_vecSharedFiles,
              (std::vector<std::string>{download_ + "/b.txt", download_ + "/c.txt"}));
}

// Checks the path and URL rules without servers. A URL needs both a port and a folder to be split,
// and doubled or trailing slashes vanish when the remote folder is built. Among the pages listed,
// only the .docx.html and .xlsx.html ones lose their ending; the others are published as they are.
// The link also accepts a scheme in capitals.
TEST(MaterialUploadRules, AccountUrlsPagesAndLinks) {
    EXPECT_FALSE(SplitFtpUrl("ftp://h:21/"));
    EXPECT_FALSE(SplitFtpUrl("ftp://h/a/b"));
    const auto url = SplitFtpUrl("ftp://h:2121/a//b/");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host, "h");
    EXPECT_EQ(url->port, 2121);
    EXPECT_EQ(RemoteMaterialFolder(*url, "/p/q/", "K"), "/a/b/p/q/课堂资料/K");
    for (const auto& [path, published] :
         std::vector<std::pair<std::string, std::string>>{{"/l/report.docx.html", "/l/report.docx"},
                                                          {"/l/a.xlsx.html", "/l/a.xlsx"},
                                                          {"/l/a.TXT.html", "/l/a.TXT.html"},
                                                          {"/l/page.html", "/l/page.html"},
                                                          {"/l/a.pptx.html", "/l/a.pptx.html"},
                                                          {"/l/a.doc", "/l/a.doc"}}) {
        EXPECT_EQ(PublishedFile(path), published) << path;
    }
    // Only the scheme turns into "http".
    EXPECT_EQ(AttachmentLink("FTP://h:21/ftp/", "ftproot", "K", "ftpnotes.doc"),
              "http://h:21/ftp/ftproot/课堂资料/K/ftpnotes.doc");
}

}  // namespace
}  // namespace crest::comm
