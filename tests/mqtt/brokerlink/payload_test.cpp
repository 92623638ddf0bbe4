#include <gtest/gtest.h>

#include <set>

#include "brokerlink/callbacks.h"
#include "brokerlink/client_id.h"
#include "brokerlink/payload.h"

namespace {

TEST(Payload, OutgoingTextIsUtf8) {
    EXPECT_EQ(brokerlink::OutgoingText("{\"a\":\"课堂\"}"), "{\"a\":\"课堂\"}");
    // GBK bytes of "课堂" come out as their UTF-8 text, never overlong.
    EXPECT_EQ(brokerlink::OutgoingText("\xBF\xCE\xCC\xC3"), "课堂");
}

TEST(Payload, IncomingTextStopsAtNulAndAtTheBuffer) {
    // sizeof counts all four bytes, so the 'c' lies inside the length passed and only the NUL can
    // keep it out.
    const char with_nul[] = {'a', 'b', '\0', 'c'};
    EXPECT_EQ(brokerlink::IncomingText(with_nul, sizeof(with_nul)), "ab");
    std::string big(brokerlink::kMessageBufferSize + 10, 'x');
    // The input is 10 bytes longer than the buffer, and 11 are cut: one place less than the buffer
    // size is left for text.
    EXPECT_EQ(brokerlink::IncomingText(big.data(), big.size()).size(),
              brokerlink::kMessageBufferSize - 1);
}

TEST(ClientId, UniquePerCallAndWithinProtocolLimit) {
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        std::string id = brokerlink::MakeClientId();
        EXPECT_LE(id.size(), 23u);
        EXPECT_EQ(
            id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            std::string::npos);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
}

TEST(Callbacks, EachMessageReachesEveryCallbackInOrder) {
    std::vector<std::string> seen;
    brokerlink::AddCallback([&](std::string t) { seen.push_back("1:" + t); });
    // An empty callback must be passed over: calling an empty std::function would throw and keep
    // the message from the second callback.
    brokerlink::AddCallback(nullptr);
    brokerlink::AddCallback([&](std::string t) { seen.push_back("2:" + t); });
    brokerlink::DeliverToCallbacks("hi");
    EXPECT_EQ(seen, (std::vector<std::string>{"1:hi", "2:hi"}));
}

}  // namespace
