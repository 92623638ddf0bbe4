/*
 * Checks that text survives compression to Base64 and back, and what comes out when the input is
 * damaged, too large or holds a NUL. The same operations are reached in three ways: through an
 * object created by the component runtime, by direct calls that also take an output limit, and
 * through a command-line host in its own process. The Base64 codec is then tested alone, without
 * the fixture.
 */
#include "squeezer/squeezer.h"

#include <gtest/gtest.h>

#include "common/codec/base64.h"
#include "harness/run_command.h"
#include "platform/com/runtime.h"
#include "squeezer/zlib_codec.h"

namespace {

using crest::com::Variant;

class Squeezer : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite: Call creates its object by name, which relies
    // on this registration.
    static void SetUpTestSuite() {
        ASSERT_EQ(crest::com::RegisterServer(std::getenv("SQUEEZER_LIB")),
                  crest::com::HResult::kOk);
    }
    // Each call creates a new object, so only the text itself passes from zipping to unzipping.
    std::string Call(const char* method, const std::string& text) {
        auto obj = crest::com::CreateObject("Squeezer.ClsMain");
        EXPECT_TRUE(obj) << obj.error().text;
        auto r = crest::com::Call(*obj.value(), method, {Variant::String(text)});
        EXPECT_TRUE(r);
        return r.value().ToString();
    }
};

TEST_F(Squeezer, RoundTripsThroughTheRuntime) {
    const std::string texts[] = {"hello, world", "课堂讲解 中文", "", std::string(100000, 'x'),
                                 std::string(100000, ' ')};
    for (const auto& text : texts) {
        std::string zipped = Call("ZipAndBase64", text);
        // Empty text stays empty instead of becoming the zlib stream of no bytes. As failures also
        // give "", an empty result alone does not tell the two apart.
        EXPECT_EQ(zipped.empty(), text.empty());
        EXPECT_EQ(Call("UNZipAndBase64", zipped), text) << text.size();
    }
    // A known vector: zlib's stream of "abc" at the default level.
    EXPECT_EQ(Call("ZipAndBase64", "abc"), "eJxLTEoGAAJNASc=");
}

TEST_F(Squeezer, DamagedInputGivesAnEmptyText) {
    std::string good = squeezer::ZipAndBase64("some text to compress, long enough");
    ASSERT_FALSE(good.empty());
    // The cuts to 6 and 7 characters leave 2 and 3 beyond a full group of four. The line break
    // goes in at index 10, the third place of the third group, and moves each later character by
    // one place.
    struct Case {
        std::string input;
        std::string why;
    } cases[] = {
        {"aGVsbG8gd29ybGQ=", "valid Base64, not a zlib stream"},
        {good.substr(0, good.size() - 8), "truncated stream"},
        {good.substr(0, 6), "length leaves a remainder of 2"},
        {good.substr(0, 7), "length leaves a remainder of 3"},
        {good.substr(0, 10) + "\n" + good.substr(10), "line break shifts the groups"},
    };
    for (const auto& c : cases) EXPECT_EQ(squeezer::UnzipAndBase64(c.input, 1 << 20), "") << c.why;
    // A remainder of 1 drops the last character.
    EXPECT_EQ(squeezer::UnzipAndBase64(good + "A", 1 << 20), "some text to compress, long enough");
}

TEST_F(Squeezer, OutputBeyondTheLimitFails) {
    std::string zipped = squeezer::ZipAndBase64(std::string(5000, 'a'));
    // The limit is inclusive and all or nothing: 5000 bytes pass at 5000, but at 4999 the result
    // is empty, not the first 4999 bytes.
    EXPECT_EQ(squeezer::UnzipAndBase64(zipped, 4999), "");
    EXPECT_EQ(squeezer::UnzipAndBase64(zipped, 5000).size(), 5000u);
}

TEST_F(Squeezer, TextWithNulComesBackCutAtIt) {
    // The explicit length is needed: built from the literal alone, the string would already end at
    // the NUL and the test would prove nothing.
    std::string text("ab\0cd", 5);
    EXPECT_EQ(squeezer::UnzipAndBase64(squeezer::ZipAndBase64(text), 1 << 20), "ab");
}

TEST_F(Squeezer, CommandLineHost) {
    auto run = crest::harness::RunCommand({std::getenv("COMHOST_BIN"), "call", "Squeezer.ClsMain",
                                           "UNZipAndBase64", "eJxLTEoGAAJNASc="},
                                          std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The closing quote is part of the match, so extra characters after "abc" would fail.
    EXPECT_NE(run.output.find("result: \"abc\""), std::string::npos) << run.output;
}

TEST(Base64, StandardAlphabetWithPadding) {
    EXPECT_EQ(crest::codec::EncodeBase64("f"), "Zg==");
    EXPECT_EQ(crest::codec::EncodeBase64("fo"), "Zm8=");
    EXPECT_EQ(crest::codec::EncodeBase64("foo"), "Zm9v");
    // Bytes above 0x7f are negative where char is signed, and sign extension would spoil the
    // groups. The 16 bits split into 63, 63 and 56, giving "/", "/" and "4".
    EXPECT_EQ(crest::codec::EncodeBase64("\xff\xfe"), "//4=");
    EXPECT_EQ(*crest::codec::DecodeBase64("Zm9v"), "foo");
    // Padding decodes as zero bits and is not trimmed: four characters give three bytes, here "f"
    // and two NULs.
    EXPECT_EQ(*crest::codec::DecodeBase64("Zg=="), std::string("f\0\0", 3));
}

}  // namespace
