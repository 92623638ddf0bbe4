/*
 * Checks the layout of a log line, which texts are left out of the log, and how secrets are
 * masked, by writing through a log kept in memory and reading its lines back.
 */
#include <gtest/gtest.h>

#include "comm/comm_mask.h"
#include "memory_sink.h"

namespace crest::comm {
namespace {

TEST(CommLog, WritesTitleTwoBlanksAndTextButNoHeartBeats) {
    testing::MemoryLog log;
    log.log.Write("TCP RECV: ", "10.0.0.5S|PS_StudentLogin|1234");
    log.log.Write("TCP SEND: ", "T|PT_HEARTBEAT|HeartBeat");
    log.log.Write("TCP RECV: ", "HeartBeat");  // anywhere, the first character too
    log.log.Write("HeartBeat", "x");           // the title does not count
    // Of four writes two lines remain, as the second and third carry HeartBeat in their text. The
    // first line shows three blanks because its title already ends with one.
    EXPECT_EQ(log.All(), (std::vector<std::string>{"TCP RECV:   10.0.0.5S|PS_StudentLogin|1234",
                                                   "HeartBeat  x"}));
}

TEST(CommLog, FtpPasswordAndTokensNeverReachTheLog) {
    testing::MemoryLog log;
    log.log.AddSecret("s3cret-pw");
    log.log.Write("TCP SEND: ",
                  "MT|MT_GeneralConnect|AA:BB|10.0.0.1|9520|10.0.0.1|8221|VantaFtpUser|s3cret-pw|"
                  "CRFTP/Teacher|30000|1920|1080|Room 1");
    // No secret was added for this value: it has to be masked because of the token= in front of
    // it.
    log.log.Write("接收窗口消息：", "T|PT_X|token=abc123&x=1");
    const auto lines = log.All();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("s3cret-pw"), std::string::npos);
    EXPECT_NE(lines[0].find("VantaFtpUser|***|CRFTP"), std::string::npos);
    EXPECT_EQ(lines[1].find("abc123"), std::string::npos);
    // The connect data's password field is masked even when it is no known value.
    EXPECT_EQ(MaskCommText("MT|MT_GeneralConnect|m|a|p|f|fp|u|other|x", {}),
              "MT|MT_GeneralConnect|m|a|p|f|fp|u|***|x");
}

}  // namespace
}  // namespace crest::comm
