// The control's web transfers against the platform peer: upload bodies
// exactly the file, no header of our own, the download's time text, every
// failing answer giving "Can not download!" with nothing opened, and a new
// upload of a kind cancelling the running one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "../board/board_host_stand_in.h"
#include "drawing/board/paint_board.h"
#include "drawing/control/transfer_file.h"
#include "drawing/control/web_download.h"
#include "drawing/control/web_uploads.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs uploads and downloads against a peer server that records the requests it gets. Each test
// starts from a reset peer and a fixed clock, so request counts and time texts are exact.
// Downloads need something to fetch, so Keep first uploads a file under a name that the test then
// asks for. Several tests end by checking that the transfer folder is empty, since a transfer has
// to remove its temporary file whether it succeeded or not. GoogleTest owns the environment
// registered here and starts it before the first test.
auto* const peer = static_cast<harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::PlatformPeerFixture));

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TransferFile FileWith(const std::string& bytes, const std::string& suffix = ".bin") {
    // The check cannot be an ASSERT, which returns nothing and so compiles only in void functions.
    auto file = TransferFile::Create(suffix);
    EXPECT_TRUE(file.has_value());
    // The stream is a temporary: it is closed, and the bytes are on disk, at the end of this
    // statement, before an upload can read the file.
    std::ofstream(file->Path(), std::ios::binary) << bytes;
    return std::move(*file);
}

std::string Noise(std::size_t n) {
    // The fixed seed gives the same bytes on each run, and taking the generator's low byte avoids
    // the library's distributions, whose results differ between implementations.
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

bool TransferFolderEmpty() {
    const std::string folder = TransferFile::Folder();
    return fs::is_empty(folder);
}

class WebTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer->Reset());
        settings.stall = 60s;  // a loaded machine may pause a transfer; the stall case sets its own
        std::tm t{};
        // tm counts years from 1900 and months from 0, so this is 5 March 2024, 08:07:09 local
        // time; the 45 ms are added below because time_t holds whole seconds.
        t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 8, t.tm_min = 7, t.tm_sec = 9;
        t.tm_isdst = -1;
        const auto at = std::chrono::system_clock::from_time_t(std::mktime(&t)) + 45ms;
        settings.clock = [at] { return at; };
    }
    // Uploads `bytes` to the peer's file `name` and waits until it is sent.
    void Keep(const std::string& name, const std::string& bytes) {
        WebUploads uploads(settings);
        ASSERT_TRUE(uploads.Start(UploadKind::kDocument, peer->Url("/transfer/upload?name=" + name),
                                  FileWith(bytes)));
        const auto job = uploads.Current(UploadKind::kDocument);
        ASSERT_TRUE(job->WaitEnded(60s));
        ASSERT_EQ(job->GetState(), UploadJob::State::kSent);
    }
    std::unique_ptr<PaintBoard> Board() {
        auto board =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        board->OnInitDialog();
        return board;
    }

    TransferSettings settings;
    harness::TempDir data{"transfer"};
    testing::BoardHostStandIn host;
};

TEST_F(WebTransferTest, UploadBodiesAreTheFileBytesWithNoHeaderOfOurOwn) {
    // The length of 3 is needed: without it the literal would end at its leading NUL and add
    // nothing. NUL and CR LF at the end show up any handling of the body as a C string or as text.
    const std::string bytes = Noise(300000) + std::string("\0\r\n", 3);
    WebUploads uploads(settings);
    ASSERT_TRUE(uploads.Start(UploadKind::kImage, peer->Url("/transfer/upload?name=pic"),
                              FileWith(bytes, ".bmp")));
    const auto job = uploads.Current(UploadKind::kImage);
    ASSERT_TRUE(job->WaitEnded(60s));
    EXPECT_EQ(job->GetState(), UploadJob::State::kSent);
    EXPECT_EQ(job->Status(), 200);
    const auto got = peer->RequestsTo("/transfer/upload");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, bytes);
    // HTTP clients often add these two by themselves, a form content type for a POST and "Expect:
    // 100-continue" for a large body, so their absence has to be checked.
    EXPECT_EQ(got[0].headers.count("content-type"), 0u);
    EXPECT_EQ(got[0].headers.count("expect"), 0u);
    // The worker removed its file.
    EXPECT_TRUE(TransferFolderEmpty());
}

TEST_F(WebTransferTest, UploadsRefuseOtherAddressesAndEmptyFiles) {
    WebUploads uploads(settings);
    // A wrong scheme is refused at once and leaves no job behind. An empty file is found out
    // later: Start accepts it, and the job then fails without sending a request.
    EXPECT_FALSE(uploads.Start(UploadKind::kImage, "ftp://127.0.0.1/x", FileWith("abc")));
    EXPECT_EQ(uploads.Current(UploadKind::kImage), nullptr);
    ASSERT_TRUE(uploads.Start(UploadKind::kImage, peer->Url("/transfer/upload"), FileWith("")));
    ASSERT_TRUE(uploads.Current(UploadKind::kImage)->WaitEnded(60s));
    EXPECT_EQ(uploads.Current(UploadKind::kImage)->GetState(), UploadJob::State::kFailed);
    EXPECT_TRUE(peer->RequestsTo("/transfer/upload").empty());
    EXPECT_TRUE(TransferFolderEmpty());
}

TEST_F(WebTransferTest, ANewUploadOfAKindCancelsTheRunningOneWithoutWaiting) {
    // Longer than the 20 s the server holds the first answer, so the stall limit cannot be what
    // ends that upload.
    settings.stall = 30s;
    WebUploads uploads(settings);
    ASSERT_TRUE(uploads.Start(UploadKind::kImage, peer->Url("/transfer/stall?ms=20000"),
                              FileWith("first")));
    // Kept here because Current gives the second job once the next picture upload has started.
    const auto first = uploads.Current(UploadKind::kImage);
    // The document kind is not touched by a new picture upload.
    ASSERT_TRUE(uploads.Start(UploadKind::kDocument, peer->Url("/transfer/stall?ms=1500"),
                              FileWith("doc")));
    // Both are at the server, which holds its answers.
    ASSERT_TRUE(
        harness::WaitUntil([] { return peer->RequestsTo("/transfer/stall").size() == 2; }, 60s));
    ASSERT_TRUE(uploads.Start(UploadKind::kImage, peer->Url("/transfer/upload?name=second"),
                              FileWith("second")));
    const auto second = uploads.Current(UploadKind::kImage);
    EXPECT_NE(first, second);
    // Start does not wait for the old job, so at this point it may still be winding down; its
    // final state is checked only after WaitEnded.
    EXPECT_NE(first->GetState(), UploadJob::State::kSent);
    ASSERT_TRUE(second->WaitEnded(60s));
    EXPECT_EQ(second->GetState(), UploadJob::State::kSent);
    // The first ends cancelled long before its answer would come.
    ASSERT_TRUE(first->WaitEnded(60s));
    EXPECT_EQ(first->GetState(), UploadJob::State::kCancelled);
    const auto document = uploads.Current(UploadKind::kDocument);
    ASSERT_TRUE(document->WaitEnded(60s));
    EXPECT_EQ(document->GetState(), UploadJob::State::kSent);
}

TEST_F(WebTransferTest, ADownloadNamesItsTimeAndOpensWhatCame) {
    auto source = Board();
    source->GetDrawText("从网上来", Rect{10, 10, 200, 60});
    const std::string saved = data.File("doc.crd");
    ASSERT_TRUE(source->SaveDocument(saved));
    // The saved document goes to the peer first, so that the download below has a real one to
    // return.
    Keep("doc.crd", Read(saved));

    auto board = Board();
    std::string opened;
    const std::string result = DownloadAndOpen(
        peer->Url("/transfer/file?id=5&name=doc.crd"), ".crd",
        [&](const std::string& path) {
            // The file is read inside the callback because it is temporary: the transfer folder
            // must be empty again after the call.
            opened = Read(path);
            board->OpenDocument(path);
        },
        settings);
    EXPECT_EQ(result, "");
    EXPECT_EQ(opened, Read(saved));
    ASSERT_NE(board->Drawing().At(1), nullptr);
    const auto got = peer->RequestsTo("/transfer/file");
    ASSERT_EQ(got.size(), 1u);
    // The raw query shows the escaped space as sent, the decoded one below shows that the server
    // reads the intended time from it.
    EXPECT_EQ(got[0].raw_query, "id=5&name=doc.crd&time=2024/03/05%2008:07:09.045");
    EXPECT_EQ(got[0].query.at("time"), "2024/03/05 08:07:09.045");
    EXPECT_TRUE(TransferFolderEmpty());
}

TEST_F(WebTransferTest, FailingAnswersOpenNothing) {
    // 5000 bytes, so that the limit of 4096 in the table is exceeded by a file the peer does have.
    Keep("doc.crd", Noise(5000));
    struct Case {
        const char* what;
        std::string path;
        std::size_t limit;
        // Cases that leave this out get 60 s, so a slow machine does not stall them; the stalled
        // case allows 400 ms against an answer held for 5000 ms.
        std::chrono::milliseconds stall = 60s;
    } cases[] = {
        {"404", "/transfer/file?name=missing.crd", settings.maxDownloadBytes},
        {"short body", "/transfer/short?name=doc.crd", settings.maxDownloadBytes},
        {"stalled", "/transfer/stall?name=doc.crd&ms=5000", settings.maxDownloadBytes, 400ms},
        {"over the limit", "/transfer/file?name=doc.crd", 4096},
        {"not http", "", settings.maxDownloadBytes},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one case's limits out of the next.
        TransferSettings s = settings;
        s.maxDownloadBytes = c.limit;
        s.stall = c.stall;
        bool opened = false;
        // An empty path stands for the address that is not HTTP, which the peer could not supply.
        const std::string url =
            c.path.empty() ? std::string("ftp://127.0.0.1/doc?x=1") : peer->Url(c.path);
        EXPECT_EQ(DownloadAndOpen(
                      url, ".crd", [&](const std::string&) { opened = true; }, s),
                  kCanNotDownload)
            << c.what;
        EXPECT_FALSE(opened) << c.what;
        EXPECT_TRUE(TransferFolderEmpty()) << c.what;
    }
}

TEST_F(WebTransferTest, AFailedDownloadLeavesTheTargetAsItWas) {
    const std::string target = data.File("kept.bmp");
    std::ofstream(target) << "old";
    // A failed download must not touch an existing target, nor create one that was missing, as the
    // second call checks.
    EXPECT_FALSE(DownloadFile(peer->Url("/transfer/file?name=none"), target, settings));
    EXPECT_EQ(Read(target), "old");
    const std::string fresh = data.File("fresh.bmp");
    EXPECT_FALSE(DownloadFile(peer->Url("/transfer/file?name=none"), fresh, settings));
    EXPECT_FALSE(fs::exists(fresh));
    // The one entry is kept.bmp: no partial file may stay beside the targets either.
    EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace crest::ink
