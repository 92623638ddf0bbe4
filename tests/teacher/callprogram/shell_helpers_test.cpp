// The shell's file and load helpers: the QR picture, the processor and memory
// load on tables of the test's own, and the recording server's command bytes.

#include <gtest/gtest.h>
#include <qrencode.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness/files.h"
#include "harness/hex.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "shell/qr_code_bmp.h"
#include "shell/recording_flag.h"
#include "shell/system_load.h"

namespace lectern {
namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// "hello" is a version 1 symbol at level H: 21 x 21 modules.
TEST(QrCodeBmpTest, TwentyOneModulesMakeA168PixelPictureRowsTopDown) {
    crest::harness::TempDir dir("qr");
    const std::string path = dir.File("qr.bmp");
    ASSERT_TRUE(GenerateQRCodeBmp("hello", path));
    const std::string bmp = crest::harness::ReadFile(path);
    ASSERT_EQ(bmp.size(), 84726u);

    // "BM", 84,726 bytes, pixels at 54; 40-byte header, 168 wide, -168 high
    // (top-down), one plane, 24 bits, the rest zero.
    const std::string golden = crest::harness::FromHex(
        "424df64a0100"
        "00000000"
        "36000000"  // file header
        "28000000"
        "a8000000"
        "58ffffff"
        "0100"
        "1800"                                                // information header
        "000000000000000000000000000000000000000000000000");  // compression ... colours
    EXPECT_EQ(bmp.substr(0, 54), golden);
    EXPECT_EQ(U32(bmp, 2), 84726u);

    // Every 8 x 8 block has the colour of its module, the top row first.
    QRcode* code = QRcode_encodeString("hello", 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    ASSERT_NE(code, nullptr);
    ASSERT_EQ(code->width, 21);
    int wrong = 0;
    for (int y = 0; y < 168; ++y) {
        for (int x = 0; x < 168; ++x) {
            const bool dark = (code->data[(y / 8) * 21 + x / 8] & 1) != 0;
            const std::size_t at = 54 + (static_cast<std::size_t>(y) * 168 + x) * 3;
            const std::string expected(3, dark ? '\0' : '\xFF');
            wrong += bmp.compare(at, 3, expected) != 0;
        }
    }
    QRcode_free(code);
    EXPECT_EQ(wrong, 0);
}

// A full disk (here a file-size limit) costs the picture, not the program;
// an older picture stays whole.
TEST(QrCodeBmpTest, AFailedWriteReturnsFalseAndKeepsTheOlderPicture) {
    crest::harness::TempDir dir("qr");
    const std::string path = dir.File("qr.bmp");
    ASSERT_TRUE(GenerateQRCodeBmp("older", path));
    const std::string older = crest::harness::ReadFile(path);

    calltest::Logs().Clear();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = GenerateQRCodeBmp("newer", path);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(crest::harness::ReadFile(path), older);
    EXPECT_EQ(calltest::Logs().Count("二维码生成 写入文件 失败！", google::GLOG_ERROR), 1);
    EXPECT_FALSE(GenerateQRCodeBmp("x", dir.File("no/such/folder/qr.bmp")));
    EXPECT_EQ(calltest::Logs().Count("二维码生成 打开文件 失败！", google::GLOG_ERROR), 1);
    const auto files = std::distance(std::filesystem::directory_iterator(dir.path()),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1) << "no temporary file stays";
}

void WriteTable(const std::string& root, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(root + "/proc");
    std::ofstream(root + "/proc/" + name) << text;
}

// Ticks: user nice system idle iowait irq softirq steal.
TEST(SystemLoadTest, ProcessorLoadIsTheBusyShareBetweenCalls) {
    crest::harness::TempDir dir("load");
    SystemLoad load(dir.path());
    EXPECT_EQ(load.SampleCpuTimes(), 0.0) << "no table: no time passed";

    WriteTable(dir.path(), "stat",
               "cpu  300 0 100 500 100 0 0 7 0 0\ncpu0 300 0 100 500 100 0 0 0 0 0\n");
    // The first call: the average since the system started.
    EXPECT_DOUBLE_EQ(load.SampleCpuTimes(), 40.0);
    WriteTable(dir.path(), "stat", "cpu  350 50 150 600 100 20 30 9 0 0\n");
    // busy 50 + 50 + 50 + 20 + 30 = 200 of 300.
    EXPECT_NEAR(load.SampleCpuTimes(), 200.0 * 100 / 300, 1e-9);
    EXPECT_EQ(load.SampleCpuTimes(), 0.0) << "no time passed";
    WriteTable(dir.path(), "stat", "garbage\n");
    EXPECT_EQ(load.SampleCpuTimes(), 0.0) << "an unreadable table counts as no time passed";
}

TEST(SystemLoadTest, MemoryLoadFromWholeMebibytes) {
    struct Case {
        const char* meminfo;
        double expected;
    };
    for (const Case& c : {
             Case{"MemTotal:  4194304 kB\nMemFree: 1 kB\nMemAvailable:  1048576 kB\n", 75.0},
             // 1023.9 MiB available reads as 1023 of 2047.
             Case{"MemTotal: 2097151 kB\nMemAvailable: 1048575 kB\n", (2047.0 - 1023) * 100 / 2047},
             Case{"MemAvailable: 1048576 kB\n", 0.0},               // no total
             Case{"MemTotal: 1023 kB\nMemAvailable: 0 kB\n", 0.0},  // under a MiB: 0
             Case{"", 0.0},
         }) {
        crest::harness::TempDir dir("mem");
        WriteTable(dir.path(), "meminfo", c.meminfo);
        EXPECT_NEAR(SystemLoad(dir.path()).GetMemoryUsage(), c.expected, 1e-9) << c.meminfo;
    }
    EXPECT_GT(GetMemoryUsage(), 0.0) << "the machine's own table";
}

TEST(RecordCommandTest, TextThenZerosUpToTwiceItsLengthAndOne) {
    struct Case {
        std::string text;
        std::size_t text_bytes;
        std::size_t size;
    };
    for (const Case& c : {
             Case{RecordStopText("00-1A-2B-3C-4D-5E"), 36, 73}, Case{RecordStopText(""), 19, 39},
             Case{"录播|1", 6, 9},  // four characters, the first two of two GBK bytes each
         }) {
        const std::string bytes = EncodeRecordCommand(c.text);
        ASSERT_EQ(bytes.size(), c.size) << c.text;
        EXPECT_EQ(bytes.find('\0'), c.text_bytes) << c.text;
        EXPECT_EQ(bytes.find_first_not_of('\0', c.text_bytes), std::string::npos) << c.text;
    }
    EXPECT_EQ(EncodeRecordCommand("00-1A-2B-3C-4D-5E|RecordServer|stop|").substr(0, 36),
              "00-1A-2B-3C-4D-5E|RecordServer|stop|");
}

}  // namespace
}  // namespace lectern
