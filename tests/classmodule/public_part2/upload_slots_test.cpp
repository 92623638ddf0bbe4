// The upload slots: fifty at once, the skips and their report, the reset of
// the lesson folder once per batch.
#include <algorithm>
#include <filesystem>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/upload_slots.h"
#include "harness/files.h"
#include "transfer_env.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

constexpr const char* kTeach = "/Orbhall/WebApi/Teach.ashx";

class UploadSlotsTest : public testing::TransferTest {
  protected:
    // Returns while uploads may still be running, so callers wait for idle slots before they check
    // results. The files land in TargetDir() + "T001/" + klass.
    void Upload(const std::vector<FileItem>& materials, const std::string& klass) {
        Public::UpLoadFile(WebService(), Host(), User(), Password(), Port(), "T001", klass,
                           materials, TargetDir());
    }
    // Fills both path fields with the same local path and takes the name from its last component,
    // so "/x/m7.txt" gives the name "m7.txt" and the id "id-m7.txt".
    FileItem Material(const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        return FileItem{"id-" + name, "0", name, path, path};
    }
    int Count(UploadOutcome outcome) {
        const auto report = UploadReport();
        return static_cast<int>(std::count_if(report.begin(), report.end(),
                                              [&](const auto& r) { return r.outcome == outcome; }));
    }
    // The reset's teacher-status removal answers slowly, so every upload of
    // the batch is still waiting behind it while the slots are handed out.
    void SlowReset(int delay_ms) {
        crest::harness::PeerAnswer answer;
        answer.path = kTeach;
        answer.query = "method=DeleteTeacherStatus";
        answer.body = R"({"error":"0","data":"True"})";
        answer.delay_ms = delay_ms;
        ASSERT_TRUE(testing::Peer().SetAnswer(answer)) << testing::Peer().error();
    }
    // Counts by the method in the query and not by path alone, so other requests to the same
    // address don't count.
    std::size_t Resets() {
        std::size_t resets = 0;
        for (const auto& r : testing::Peer().RequestsTo(kTeach)) {
            // count() comes first because at() throws when a request has no method.
            if (r.query.count("method") && r.query.at("method") == "DeleteTeacherStatus") ++resets;
        }
        return resets;
    }
};

TEST_F(UploadSlotsTest, SixtyFilesTakeFiftySlotsAndTheRestAreReported) {
    const std::string lesson = TargetDir() + "T001/一班";
    fs::create_directories(OnServer(lesson));
    ASSERT_TRUE(WriteFile(OnServer(lesson + "/old lesson.txt"), "old"));
    std::vector<FileItem> materials;
    for (int i = 0; i < 60; ++i) {
        materials.push_back(
            Material(LocalFile("m" + std::to_string(i) + ".txt", "material " + std::to_string(i))));
    }
    SlowReset(1500);
    // The peak outlives a batch, so it is cleared to make the 50 below belong to this one.
    ResetPeakUploadThreads();
    Upload(materials, "一班");
    // The first 50 of the 60 files hold every slot while the reset is still waiting for its slow
    // answer. The other 10 are skipped at once and are not queued.
    EXPECT_EQ(FreeUploadSlots(), 0);
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));

    EXPECT_EQ(Count(UploadOutcome::kUploaded), 50);
    EXPECT_EQ(Count(UploadOutcome::kNoFreeSlot), 10);
    EXPECT_EQ(PeakUploadThreads(), 50);
    for (int i = 0; i < 60; ++i) {
        const std::string name = "m" + std::to_string(i) + ".txt";
        SCOPED_TRACE(name);
        // Slots go out in list order, so m0 to m49 arrive and m50 to m59 don't.
        EXPECT_EQ(WasUploaded(materials[i].Path, name), i < 50);
        EXPECT_EQ(fs::exists(OnServer(lesson + "/" + name)), i < 50);
    }
    EXPECT_EQ(ReadFile(OnServer(lesson + "/m7.txt")), "material 7");
    EXPECT_TRUE(log().Has("没有空闲的上传线程，文件" + materials[55].Path + "未上传！"));
    // One reset for the whole batch, before any of its uploads: the old
    // lesson is gone, every new file is there.
    EXPECT_EQ(Resets(), 1u);
    EXPECT_FALSE(fs::exists(OnServer(lesson + "/old lesson.txt")));
    // The reset uses up the flag. While it stays 0, later calls leave the lesson folder's contents
    // alone.
    EXPECT_EQ(g_bResetLessonFolder.load(), 0);
    EXPECT_EQ(testing::Peer().RequestsTo(kTeach)[0].query.at("params"), "T001|一班");

    // The next call of the same batch only adds files.
    Upload(std::vector<FileItem>(materials.begin() + 50, materials.end()), "一班");
    // The ten skipped files go again, now that the slots are free.
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    EXPECT_EQ(Resets(), 1u);
    // The report adds up over calls: 50 from the first and 10 from the second.
    EXPECT_EQ(Count(UploadOutcome::kUploaded), 60);
    EXPECT_TRUE(fs::exists(OnServer(lesson + "/m0.txt")));
    EXPECT_TRUE(fs::exists(OnServer(lesson + "/m59.txt")));
}

TEST_F(UploadSlotsTest, SizeLimitMissingFilesAndTheDefaultClassName) {
    // The limit is inclusive: a file of exactly kUploadSizeLimit bytes is sent, and one byte more
    // is reported as kTooLarge.
    const std::string limit = LocalFileOfSize("limit.bin", kUploadSizeLimit);
    const std::string over = LocalFileOfSize("over.bin", kUploadSizeLimit + 1);
    const std::string missing = local().File("missing.doc");
    // Not from the recorded centre: the path becomes its folder and the Name.
    FileItem renamed{"r", "0", "renamed.txt", LocalFile("renamed.txt", "r"), ""};
    // No file called old-name.txt is ever written. The upload can only succeed by swapping the
    // last part of the path for the Name, which leads to renamed.txt.
    renamed.Path = local().File("old-name.txt");
    Upload({Material(limit), Material(over), Material(missing), renamed}, "");
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    // An empty class name is replaced by this default folder.
    const std::string lesson = TargetDir() + "T001/暂无班级";
    EXPECT_EQ(fs::file_size(OnServer(lesson + "/limit.bin")), kUploadSizeLimit);
    EXPECT_FALSE(fs::exists(OnServer(lesson + "/over.bin")));
    EXPECT_FALSE(fs::exists(OnServer(lesson + "/missing.doc")));
    EXPECT_EQ(ReadFile(OnServer(lesson + "/renamed.txt")), "r");
    const auto report = UploadReport();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        UploadRecord{over, "over.bin", UploadOutcome::kTooLarge}),
              report.end());
    EXPECT_NE(std::find(report.begin(), report.end(),
                        UploadRecord{missing, "missing.doc", UploadOutcome::kUnreadable}),
              report.end());
    // The report holds the rewritten path, so the lookup uses renamed.txt and not the Path that
    // was passed in.
    EXPECT_TRUE(WasUploaded(local().File("renamed.txt"), "renamed.txt"));
    EXPECT_TRUE(log().Has("文件" + over + "超过20M，未上传！"));
    EXPECT_EQ(RunningUploadThreads(), 0);
}

TEST_F(UploadSlotsTest, AFailedUploadFreesItsSlotAndIsReported) {
    // With the flag at 0 no folder reset runs first, so the wrong password is met by the upload
    // itself.
    g_bResetLessonFolder.store(0);
    const std::string file = LocalFile("a.txt", "a");
    Public::UpLoadFile(WebService(), Host(), User(), "wrong", Port(), "T001", "一班",
                       {Material(file)}, TargetDir());
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    EXPECT_EQ(UploadReport(), (std::vector<UploadRecord>{{file, "a.txt", UploadOutcome::kFailed}}));
    EXPECT_FALSE(fs::exists(OnServer(TargetDir() + "T001/一班/a.txt")));
    // An empty list starts nothing.
    Upload({}, "一班");
    EXPECT_TRUE(log().Has("结束上传资料函数" + Arrows("<-") + "UpLoadFile"));
    // Still the one failed record: an empty list adds none, and a new call doesn't clear the
    // report.
    EXPECT_EQ(UploadReport().size(), 1u);
}

TEST_F(UploadSlotsTest, TheResetNeverRunsUnderASendingUpload) {
    // A batch is sending a large file when the next batch is started.
    g_bResetLessonFolder.store(0);
    // 16 << 20 is 16777216 bytes: large enough to keep the upload busy, yet it has to stay within
    // kUploadSizeLimit or it would be skipped.
    const std::string big = LocalFileOfSize("big.bin", 16 << 20);
    fs::create_directories(OnServer(TargetDir() + "T001/一班"));
    Upload({Material(big)}, "一班");
    // Raised only after the first call has returned, so the reset belongs to the second batch
    // while the first may still be sending.
    g_bResetLessonFolder.store(1);
    Upload({Material(LocalFile("next.txt", "n"))}, "一班");
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    EXPECT_TRUE(WasUploaded(big, "big.bin"));
    const auto lines = log().Messages();
    // Gives the position of the first log message equal to the text, or lines.size() when there is
    // none. That is why the positions are checked against the size before they are compared.
    auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    const auto sending = at(big + "开始上传第六步！");
    const auto sent = at(TargetDir() + "T001/一班/big.bin上传成功！");
    const auto reset = at(TargetDir() + "T001/一班开始删除目录第一步！");
    ASSERT_LT(reset, static_cast<long>(lines.size()));
    ASSERT_LT(sent, static_cast<long>(lines.size()));
    // Either order is fine as long as the two don't overlap. With sending at 12 and sent at 20, a
    // reset at 9 or 25 passes and one at 15 fails.
    EXPECT_TRUE(reset < sending || reset > sent)
        << "reset at " << reset << ", upload " << sending << ".." << sent;
    EXPECT_EQ(ReadFile(OnServer(TargetDir() + "T001/一班/next.txt")), "n");
}

}  // namespace
}  // namespace deskpanel
