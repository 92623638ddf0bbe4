// The chat client's conversions: nicks, delay stamps, bodies, the room's
// echo rule, and the masking of secrets in the library's log lines.
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gtest/gtest.h>

#include <memory>

#include "talk/talk_client.h"
#include "talk/talk_events.h"
#include "talk/talk_log_handler.h"
#include "talk/talk_room_handler.h"

namespace lectern::talk {
namespace {

TEST(TalkEvents, NicksSplitIntoParticipantAndSender) {
    struct Case {
        std::string nick, id, name, sender_id, sender_name;
    };
    // Each nick is read in two ways. As a sender it is cut at the first ampersand and the rest
    // stays whole, so "3&wang&王老师" gives "3" and "wang&王老师". As a participant the second part is
    // the id and the third the name. With no ampersand the whole nick is the id in both readings.
    const Case cases[] = {
        {"A&B&C", "B", "C", "A", "B&C"},
        {"3&wang&王老师", "wang", "王老师", "3", "wang&王老师"},
        {"A&B", "B", "", "A", "B"},
        {"solo", "solo", "", "solo", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        const Participant who = ParticipantOfNick(c.nick);
        EXPECT_EQ(who.id, c.id);
        EXPECT_EQ(who.name, c.name);
        const Sender from = SenderOfNick(c.nick);
        EXPECT_EQ(from.id, c.sender_id);
        EXPECT_EQ(from.name, c.sender_name);
    }
}

TEST(TalkEvents, DelayStampsAreShiftedEightHoursWithoutLeadingZeros) {
    // 02:05:03 plus eight hours gives 10:5:3, and the fraction is dropped. The shift has to carry
    // through the calendar: 20:00 on 31 December becomes 4:0:0 on 1 January, and 28 February 2020
    // runs into the leap day. Text that is no stamp gives an empty string, and month 13 is refused
    // rather than rolled over.
    const std::pair<std::string, std::string> cases[] = {
        {"2021-11-16T02:05:03.120Z", "2021-Nov-16 10:5:3"},
        {"2021-11-16T02:05:03Z", "2021-Nov-16 10:5:3"},
        {"2021-12-31T20:00:00.5Z", "2022-Jan-1 4:0:0"},  // across the year
        {"2020-02-28T23:59:59Z", "2020-Feb-29 7:59:59"},
        {"", ""},
        {"yesterday", ""},
        {"2021-13-01T00:00:00Z", ""},
    };
    for (const auto& [stamp, expected] : cases) {
        SCOPED_TRACE(stamp);
        EXPECT_EQ(SendTimeOfStamp(stamp), expected);
    }
}

TEST(TalkEvents, OnlyObjectsWithTypeAndBodyAreMessages) {
    bool parse_error = false;
    auto object =
        MessageObject(R"({"MessageType":"ask","MessageBody":{"Message":"q"},"X":1})", &parse_error);
    ASSERT_TRUE(object);
    EXPECT_FALSE(parse_error);
    // The parsed object becomes Params, and the sender and time are added beside the members that
    // came with the message.
    const Json::Value event = MessageEvent(*object, "A", "B&C", "2021-Nov-16 10:5:3");
    EXPECT_EQ(event["Code"].asString(), "msg_event");
    EXPECT_EQ(event["Params"]["X"].asInt(), 1);  // other members kept
    EXPECT_EQ(event["Params"]["MessageBody"]["Message"].asString(), "q");
    EXPECT_EQ(event["Params"]["SenderId"].asString(), "A");
    EXPECT_EQ(event["Params"]["SenderName"].asString(), "B&C");
    EXPECT_EQ(event["Params"]["SendTime"].asString(), "2021-Nov-16 10:5:3");

    EXPECT_FALSE(MessageObject("hello", &parse_error));
    EXPECT_TRUE(parse_error);
    for (const char* shape : {R"({"MessageType":"ask"})", "{}", "[1,2]", "3"}) {
        // The flag is still true from the "hello" call, so the first pass also proves that
        // MessageObject clears it. Valid JSON of the wrong shape, even an array or a bare number,
        // yields no object but is not a parse error.
        EXPECT_FALSE(MessageObject(shape, &parse_error)) << shape;
        EXPECT_FALSE(parse_error) << shape;
    }
}

// A room message as the library hands it: from room@conference/nick.
std::unique_ptr<gloox::Message> RoomMessage(const std::string& nick, const std::string& body,
                                            const std::string& stamp = {}) {
    auto message = std::make_unique<gloox::Message>(gloox::Message::Groupchat,
                                                    gloox::JID("teacher@localhost"), body);
    message->setFrom(gloox::JID("live001@conference.localhost/" + nick));
    // Without a stamp no delay element is attached, and the message then looks live to the
    // handler.
    if (!stamp.empty()) {
        // The message takes ownership of the extension, so the bare new needs no matching delete.
        message->addExtension(
            new gloox::DelayedDelivery(gloox::JID("live001@conference.localhost"), stamp));
    }
    return message;
}

TEST(TalkRoomMessages, TheTeachersOwnEchoIsDroppedUnlessItIsHistory) {
    TalkClient client;
    std::vector<Json::Value> events;
    client.RegisterRoomCallback(1, [&](const Json::Value& event) { events.push_back(event); });
    const std::string own = "3&wang&王老师";
    TalkRoomHandler handler(&client, own);
    const std::string body = R"({"MessageType":"ask","MessageBody":{"Message":"q"}})";

    // The checks follow each call directly, so the callback has to run before handleMUCMessage
    // returns.
    handler.handleMUCMessage(nullptr, *RoomMessage(own, body), false);
    EXPECT_TRUE(events.empty());

    // Nick and body are the same as in the dropped message. The stamp alone makes it history, and
    // it also supplies SendTime.
    handler.handleMUCMessage(nullptr, *RoomMessage(own, body, "2021-11-16T02:05:03.120Z"), false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["Params"]["SendTime"].asString(), "2021-Nov-16 10:5:3");
    EXPECT_EQ(events[0]["Params"]["SenderId"].asString(), "3");

    handler.handleMUCMessage(nullptr, *RoomMessage("A&B&C", body), false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["Params"]["SenderId"].asString(), "A");
    EXPECT_EQ(events[1]["Params"]["SenderName"].asString(), "B&C");

    // A body that does not parse raises no event, so the count stays at two.
    handler.handleMUCMessage(nullptr, *RoomMessage("A&B&C", "not json"), false);
    EXPECT_EQ(events.size(), 2u);
}

TEST(TalkLogMask, NoFormOfThePasswordSurvives) {
    const std::string password = "Pw7319xq";
    const std::string lines[] = {
        // SASL PLAIN: Base64 of "\0wang\0Pw7319xq"
        "<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' "
        "mechanism='PLAIN'>AHdhbmcAUHc3MzE5eHE=</auth>",
        "<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>Yz1iaXdzLHI9</response>",
        "<iq type='set' id='r1'><query xmlns='jabber:iq:register'><username>wang</username>"
        "<password>Pw7319xq</password></query></iq>",
        "the password Pw7319xq in plain text",
        // PLAIN token Base64 outside an element (another user name length)
        "AHdhbmdsaQBQdzczMTl4cQ==",
        "AHdhAFB3NzMxOXhx",
    };
    // Base64 works on groups of three bytes, so the same password is spelled in three ways,
    // depending on how many bytes stand before it. The last three searches below cover one
    // spelling each, and the PLAIN tokens above vary the user name length to produce them.
    for (const std::string& line : lines) {
        const std::string masked = MaskSecrets(line, password);
        SCOPED_TRACE(masked);
        EXPECT_EQ(masked.find(password), std::string::npos);
        EXPECT_EQ(masked.find("UHc3MzE5eHE"), std::string::npos);
        EXPECT_EQ(masked.find("dzczMTl4cQ"), std::string::npos);
        EXPECT_EQ(masked.find("B3NzMxOXhx"), std::string::npos);
    }
    // Lines without a secret must come back unchanged. An empty password element must not make the
    // mask swallow what follows it, and an element whose name merely begins with "password" does
    // not count as one.
    EXPECT_EQ(MaskSecrets("<password/><presence/>", password), "<password/><presence/>");
    EXPECT_EQ(MaskSecrets("<iq><passwords>x</passwords></iq>", password),
              "<iq><passwords>x</passwords></iq>");
}

}  // namespace
}  // namespace lectern::talk
