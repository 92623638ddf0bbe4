/*
 * Checks the small text and network helpers behind the login with fixed inputs and known results.
 * Coding, reply parsing, splitting, digest and card number are tested as plain functions of their
 * arguments. The MAC and IP lookups read an adapter table shared by the process, so their fixture
 * undoes the replaced table after each test. The HTTP part looks mainly at how URLs are built.
 */
#include <gtest/gtest.h>

#include "gatepass/http_get_text.h"
#include "gatepass/mac_addr_helper.h"
#include "gatepass/md5_helper.h"
#include "gatepass/service_codec.h"
#include "platform/net/adapters.h"

namespace {

using gatepass::DecodeComponent;
using gatepass::EncodeComponent;

TEST(ServiceCodec, EncodesLikeEncodeUriComponent) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"abcXYZ019-_.!~*'()", "abcXYZ019-_.!~*'()"},
        {"a b|c", "a%20b%7Cc"},
        {"\"\\&=?/+%#", "%22%5C%26%3D%3F%2F%2B%25%23"},
        {"中", "%E4%B8%AD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // value_or turns a failed conversion into a readable mismatch, since dereferencing an
        // empty optional is undefined. Each pair is checked in both directions.
        EXPECT_EQ(EncodeComponent(c.in).value_or("<fail>"), c.out) << c.in;
        EXPECT_EQ(DecodeComponent(c.out).value_or("<fail>"), c.in) << c.out;
    }
    EXPECT_FALSE(EncodeComponent("\xED\xA0\x80"));  // a lone surrogate, as UTF-8 cannot hold it
    // Lower-case hex is accepted, and a plus sign stays a plus instead of becoming a space as in
    // form encoding.
    EXPECT_EQ(DecodeComponent("%e4%b8%ad+x").value_or("<fail>"), "中+x");
}

TEST(ServiceCodec, DecodeRejectsMalformedEscapes) {
    // Besides broken escapes, %E4%B8 stops inside a three-byte character, %FF never occurs in
    // UTF-8 and %C0%80 is an overlong zero.
    for (const char* bad : {"%", "%4", "abc%zz", "%E4%B8", "%FF", "%C0%80"})
        EXPECT_FALSE(DecodeComponent(bad)) << bad;
}

TEST(ServiceCodec, ParsesTwoBraceGroups) {
    auto reply = gatepass::ParseServiceReply("{\"Status\":0},{ABC-Token}");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, '0');
    EXPECT_EQ(reply->payload, "abc-token");  // the whole reply is lower-cased
    // Pieces after the second are ignored (the second still loses its last
    // character); an empty payload group is allowed.
    reply = gatepass::ParseServiceReply("{1},{ab},{c}");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, '1');
    // Cut at each "},{" the pieces are "{1", "ab" and "c}"; the second without its last character
    // is "a".
    EXPECT_EQ(reply->payload, "a");
    EXPECT_EQ(gatepass::ParseServiceReply("{0},{}")->payload, "");
    // The first three have no second piece; the last has an empty first piece and so no status
    // character.
    for (const char* bad : {"", "{0}", "true", "},{x}"})
        EXPECT_FALSE(gatepass::ParseServiceReply(bad)) << bad;
}

TEST(ServiceCodec, SplitKeepsEmptyPieces) {
    EXPECT_EQ(gatepass::SplitText("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(gatepass::SplitText("", ",").empty());
}

TEST(PasswordDigest, IsReversedLowerCaseMd5) {
    EXPECT_EQ(gatepass::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The hex characters are reversed one by one, not in byte pairs: a digest ending in 7f72
    // starts with 27f7.
    EXPECT_EQ(gatepass::GetPasswordDigest("abc"), "275e3f65221f0ee807ed13e612a8d2ae");
    // RFC 1321 vectors, reversed.
    EXPECT_EQ(gatepass::GetPasswordDigest("message digest"), "0d36c5ca3d4b22cd96cb0e5feb1075c1");
    std::string million_a(1000000, 'a');
    std::string md5 = gatepass::Md5Hex(million_a);
    EXPECT_EQ(md5, "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(gatepass::GetPasswordDigest(million_a), std::string(md5.rbegin(), md5.rend()));
    // Blanks count when there is something else; blank alone is no password.
    std::string lead = gatepass::Md5Hex(" abc");
    EXPECT_EQ(gatepass::GetPasswordDigest(" abc"), std::string(lead.rbegin(), lead.rend()));
    EXPECT_EQ(gatepass::GetPasswordDigest(""), "");
    EXPECT_EQ(gatepass::GetPasswordDigest("   "), "");
    // Hashed in the ANSI code page (GBK): "中" is the two bytes D6 D0.
    std::string gbk = gatepass::Md5Hex("\xD6\xD0");
    EXPECT_EQ(gatepass::GetPasswordDigest("中"), std::string(gbk.rbegin(), gbk.rend()));
}

crest::net::Adapter MakeAdapter(std::string name, std::vector<std::uint8_t> mac, std::string ip) {
    crest::net::Adapter a;
    a.name = std::move(name);
    a.mac = std::move(mac);
    a.addresses = {{std::move(ip), "255.255.255.0"}};
    return a;
}

class MachineIdentity : public ::testing::Test {
  protected:
    void TearDown() override { crest::net::SetAdapterTableForTesting(std::nullopt); }
};

TEST_F(MachineIdentity, MacSkipsAllZeroAdapters) {
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{
        MakeAdapter("tun0", {}, "0.0.0.0"), MakeAdapter("eth0", {0, 0, 0, 0, 0, 0}, "0.0.0.0"),
        MakeAdapter("eth1", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "10.0.0.1"),
        MakeAdapter("eth2", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}, "10.0.0.2")});
    EXPECT_EQ(gatepass::GetMacAddress(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(gatepass::GetLocalIP(), "10.0.0.1");

    // Only zero addresses: the last adapter's text.
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{
        MakeAdapter("eth0", {0, 0, 0, 0, 0, 0}, "0.0.0.0"), MakeAdapter("tun0", {}, "0.0.0.0")});
    // The same two adapters are tried in both orders: with tun0 last the text is empty, with eth0
    // last it is six zero bytes.
    EXPECT_EQ(gatepass::GetMacAddress(), "");
    EXPECT_EQ(gatepass::GetLocalIP(), "");
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{
        MakeAdapter("tun0", {}, "0.0.0.0"), MakeAdapter("eth0", {0, 0, 0, 0, 0, 0}, "0.0.0.0")});
    EXPECT_EQ(gatepass::GetMacAddress(), "00-00-00-00-00-00");

    // An empty table means no adapters at all, unlike the nullopt in TearDown, which lifts the
    // override.
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{});
    EXPECT_EQ(gatepass::GetMacAddress(), "");
}

TEST(CardRandom, SumOfOctetsModuloSixPlusFive) {
    // 10+0+0+1 is 11, 11 % 6 is 5, plus 5 gives 10. Valid addresses yield 5 to 10, so 0 can stand
    // for failure.
    EXPECT_EQ(gatepass::CardRandomOf("10.0.0.1"), 10);
    EXPECT_EQ(gatepass::CardRandomOf("127.0.0.1"), 7);
    EXPECT_EQ(gatepass::CardRandomOf("255.255.255.255"), 1020 % 6 + 5);
    EXPECT_EQ(gatepass::CardRandomOf(""), 0);
    bool ok = true;
    // The flag starts true, so finding it false proves that the call wrote it.
    EXPECT_EQ(gatepass::CardRandomOf("10.x.0.1", &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(HttpGetText, CacheBusterAndWireForm) {
    std::string probe = gatepass::AppendCacheBuster("http://h/UserMgr/Login/Api/Login.ashx");
    ASSERT_EQ(probe.rfind("http://h/UserMgr/Login/Api/Login.ashx?rnd=", 0), 0u) << probe;
    double number = std::stod(probe.substr(probe.find("rnd=") + 4));
    EXPECT_GE(number, 0.0);
    EXPECT_LT(number, 10.0);
    // A URL that already has a query gets "&" before rnd, one without gets "?".
    std::string method = gatepass::AppendCacheBuster("http://h/x?method=A&params=");
    EXPECT_NE(method.find("params=&rnd="), std::string::npos) << method;
    // Of these characters just the blank is escaped; %41 stays as it is, so an encoded part is not
    // encoded twice.
    EXPECT_EQ(gatepass::WireUrl("http://h/x?p=a|b| 2|%41"), "http://h/x?p=a|b|%202|%41");
    EXPECT_EQ(gatepass::HttpGetText("", {}), "");
}

}  // namespace
