/*
 * Runs LoginSession against the peer and checks three things together: the result of the call, the
 * token and user left in the state, and the requests that reached the service. A typical test
 * initialises the session, sets canned answers or a launcher script, makes a call, and then counts
 * requests since the last Reset. The token links the tests: a valid one lets DoLogin and ReLogin
 * return at once, and a failed check or user read empties it together with the user.
 */
#include <gtest/gtest.h>

#include "gatepass/cls_reg_edit.h"
#include "gatepass/http_get_text.h"
#include "gatepass/md5_helper.h"
#include "harness/free_port.h"
#include "session_fixture.h"

namespace gatepass_test {
namespace {

using gatepass::AccountLoginOutcome;

TEST_F(SessionTest, InitDllTrimsTheAddressAndProbesTheService) {
    // With or without the final slash, the caller gets its own spelling back minus the blanks,
    // while ServerAddr ends in one slash.
    for (std::string tail : {"", "/"}) {
        // Clears the request list, so each pass can expect exactly one probe.
        ASSERT_TRUE(Peer().Reset());
        std::string address = "  " + Peer().BaseUrl() + tail + " ";
        EXPECT_TRUE(session().InitDLL(&address, "D00", "教学"));
        EXPECT_EQ(address, Peer().BaseUrl() + tail);  // written back without blanks
        EXPECT_EQ(state().ServerAddr(), Peer().BaseUrl() + "/");
        auto probes = Calls("");
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].raw_query.rfind("rnd=", 0), 0u) << probes[0].raw_query;
        EXPECT_EQ(probes[0].headers["content-type"], "text/plain;charset=utf-8");
    }
    EXPECT_EQ(state().SysID(), "D00");
    EXPECT_EQ(state().Title(), "教学");
    // No token for this computer: initialised, not logged in.
    EXPECT_EQ(state().Token(), "");
    // Counts the second pass only, because the Reset at its start dropped the requests of the
    // first.
    ASSERT_EQ(Calls("GetTokenByMac").size(), 1u);
    EXPECT_EQ(Calls("GetTokenByMac")[0].query["params"], mac_);
    EXPECT_FALSE(session().OnlineUserCheck());
    EXPECT_FALSE(session().watch().running());
}

TEST_F(SessionTest, InitDllFailsWithoutAddressOrService) {
    for (std::string blank : {"", "   "}) {
        EXPECT_FALSE(session().InitDLL(&blank, "D00", "t"));
        EXPECT_EQ(blank, "");
    }
    // A blank address is turned down before anything is sent.
    EXPECT_TRUE(Peer().Requests().empty());
    // A port with no listener stands for a service that cannot be reached; the 404 below stands
    // for a server that answers without having the service.
    std::string nowhere = "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort());
    EXPECT_FALSE(session().InitDLL(&nowhere, "D00", "t"));
    crest::harness::PeerAnswer missing;
    missing.path = kServicePath;
    missing.status = 404;
    ASSERT_TRUE(Peer().SetAnswer(missing));
    std::string address = Peer().BaseUrl();
    EXPECT_FALSE(session().InitDLL(&address, "D00", "t"));
    EXPECT_EQ(state().ServerAddr(), "");
    // Every web method then fails at once.
    EXPECT_FALSE(session().OnlineUserCheck());
    EXPECT_FALSE(session().Logout());
    EXPECT_FALSE(session().ReLogin());
}

TEST_F(SessionTest, InitDllWithTokenByMacReadsTheUserAndStartsTheWatch) {
    // The status may come as a JSON object, as here, or as a bare {0}, as in the next answer. The
    // value is taken from the second pair of braces.
    Answer("GetTokenByMac", "{\"status\":0},{MacToken1}");
    Answer("GetUserInfo", "{0},{" + UserPayload() + "}");
    ASSERT_TRUE(Init());
    EXPECT_EQ(state().Token(), "mactoken1");  // replies are read in lower case
    EXPECT_EQ(state().user().UserName, "王老师");
    EXPECT_EQ(state().user().GradeName, "初中>七年级");
    EXPECT_EQ(state().user().UserType, 1);
    EXPECT_EQ(state().user().UserClass, 100000);
    // The payload holds T01; it arrives as t01 because of the same lower-casing.
    EXPECT_EQ(state().user().UserID, "t01");
    EXPECT_TRUE(session().watch().running());
    auto info = Calls("GetUserInfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].query["params"], "D00");
    EXPECT_EQ(info[0].query["Token"], "mactoken1");

    // A second InitDLL keeps the token and reads the user again.
    ASSERT_TRUE(Init());
    // Both counts run over the two Init calls: one token request in total, but one user request
    // for each.
    EXPECT_EQ(Calls("GetTokenByMac").size(), 1u);
    EXPECT_EQ(Calls("GetUserInfo").size(), 2u);
}

TEST_F(SessionTest, UserRecordMustBeWhole) {
    ASSERT_TRUE(Init());
    // The handwritten payloads have seven letters, two number fields and ten empty values, 19 in
    // all, so they fail on a bad value and not on the count. 40000 is above 32767, the largest
    // signed 16-bit number, while a UserClass of 100000 is accepted.
    struct Case {
        std::string payload;
        bool ok;
    } cases[] = {
        {UserPayload(19), true},
        {UserPayload(19) + ",extra,values", true},
        {UserPayload(18), false},
        {"a,b,c,d,e,f,g,,0" + std::string(10, ','), false},       // empty UserType
        {"a,b,c,d,e,f,g,40000,0" + std::string(10, ','), false},  // UserType beyond 16 bits
        {"a,b,c,d,e,f,g,1,x" + std::string(10, ','), false},
        {"a%zz,b,c,d,e,f,g,1,0" + std::string(10, ','), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Peer().Reset());
        Answer("GetUserInfo", "{0},{" + c.payload + "}");
        // A failed case empties the token, and without one no request would go out, so it is set
        // again for each case.
        state().SetToken("tok");
        EXPECT_EQ(session().service().CallGetUserInfo(), c.ok) << c.payload;
        EXPECT_EQ(state().Token(), c.ok ? "tok" : "") << c.payload;
        if (!c.ok) {
            EXPECT_EQ(state().user(), gatepass::UserFields{}) << c.payload;
        }
    }
    // No token: no request, nothing changes.
    ASSERT_TRUE(Peer().Reset());
    // The last case failed, so the token is already empty at this point.
    EXPECT_FALSE(session().service().CallGetUserInfo());
    EXPECT_TRUE(Peer().Requests().empty());
}

TEST_F(SessionTest, TokenCheckLooksForTrueAnywhere) {
    ASSERT_TRUE(Init());
    // The match ignores case and needs no word boundary: TRUE passes, and so does xtruex inside a
    // JSON text.
    struct Case {
        std::string reply;
        bool ok;
    } cases[] = {{"TRUE", true}, {"{\"result\":\"xtruex\"}", true}, {"false", false}, {"", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Peer().Reset());
        Answer("TokenCheck", c.reply);
        state().SetToken("tok");
        // Gives the state a user to lose; otherwise an empty UserID after a failed check would
        // prove nothing.
        gatepass::UserFields someone;
        someone.UserID = "someone";
        state().set_user(someone);
        EXPECT_EQ(session().OnlineUserCheck(), c.ok) << c.reply;
        EXPECT_EQ(state().Token(), c.ok ? "tok" : "") << c.reply;
        // A failed check forgets the user too.
        EXPECT_EQ(state().user().UserID, c.ok ? "someone" : "") << c.reply;
        auto checks = Calls("TokenCheck");
        ASSERT_EQ(checks.size(), 1u);
        // This method spells the parameter token, while GetUserInfo sends it as Token.
        EXPECT_EQ(checks[0].query["token"], "tok");
    }
}

TEST_F(SessionTest, AccountLoginThroughTheSeamAgainstTheService) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoginAsTeacher(true));
    EXPECT_EQ(launcher_.shown, 1);
    EXPECT_TRUE(state().LoginSucceeded());
    EXPECT_EQ(state().Token().rfind("tk", 0), 0u);
    EXPECT_EQ(state().user().UserName, "王老师");
    EXPECT_EQ(state().user().GroupName, "语文组/备课组");
    EXPECT_TRUE(session().watch().running());
    EXPECT_TRUE(session().OnlineUserCheck());

    auto logins = Calls("Login");
    ASSERT_EQ(logins.size(), 1u);
    const std::string digest = gatepass::GetPasswordDigest("123456");
    // Equal positions mean the long text begins exactly where params= does. In it, %201 is an
    // encoded space followed by the digit 1; a re-login sends 2 in that place.
    EXPECT_EQ(
        logins[0].raw_query.find("params=teacher01|" + digest + "|D00|%201|10.0.0.5|" + mac_ + "|"),
        logins[0].raw_query.find("params="))
        << logins[0].raw_query;
    // Only the digest goes over the wire, not the password typed.
    EXPECT_EQ(logins[0].raw_query.find("123456"), std::string::npos);

    // Remembered for the next window and for a re-login.
    EXPECT_EQ(session().ReadLoginInfo(), (gatepass::LoginInfoRecord{"teacher01", digest, 1}));
}

TEST_F(SessionTest, LogoutEmptiesTokenAndUserAndKeepsTheRememberedLogin) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoginAsTeacher(false));
    // Copied before Logout empties the state, to compare with the token in the request.
    const std::string token = state().Token();
    EXPECT_TRUE(session().Logout());
    EXPECT_EQ(state().Token(), "");
    EXPECT_EQ(state().user(), gatepass::UserFields{});
    EXPECT_FALSE(session().watch().running());
    ASSERT_EQ(Calls("Logout").size(), 1u);
    EXPECT_EQ(Calls("Logout")[0].query["token"], token);
    // Remember was false, yet the account and digest are stored and only the flag is 0. ReLogin
    // relies on this.
    EXPECT_EQ(session().ReadLoginInfo(),
              (gatepass::LoginInfoRecord{"teacher01", gatepass::GetPasswordDigest("123456"), 0}));
    // Logged out: nothing to send.
    EXPECT_FALSE(session().Logout());
    EXPECT_EQ(Calls("Logout").size(), 1u);

    // The service answering false still leaves the token empty.
    state().SetToken("tok");
    Answer("Logout", "false");
    EXPECT_FALSE(session().Logout());
    EXPECT_EQ(state().Token(), "");
}

TEST_F(SessionTest, ReLoginUsesTheRememberedLogin) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoginAsTeacher(false));
    ASSERT_TRUE(session().Logout());
    // Drops the first login from the request list, so the count below covers the re-login alone.
    ASSERT_TRUE(Peer().Reset());
    EXPECT_TRUE(session().ReLogin());
    EXPECT_EQ(state().user().UserID, "teacher01");
    EXPECT_TRUE(session().watch().running());
    auto logins = Calls("Login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0].raw_query.find("|D00|%202|"), std::string::npos) << logins[0].raw_query;
    // Valid token: true at once.
    EXPECT_TRUE(session().ReLogin());
    EXPECT_EQ(Calls("Login").size(), 1u);

    // A remembered account without a digest sends nothing.
    ASSERT_TRUE(session().Logout());
    // Written through a second object on the same two paths; the session picks the change up from
    // disk.
    ASSERT_TRUE(gatepass::LoginInfoFile(dir_.File("LoginInfo.dat"), dir_.File("key"))
                    .SaveLoginInfo({"teacher01", "", 1}));
    ASSERT_TRUE(Peer().Reset());
    EXPECT_FALSE(session().ReLogin());
    EXPECT_TRUE(Calls("Login").empty());
    EXPECT_FALSE(session().watch().running());
}

TEST_F(SessionTest, LoginRepliesOtherThanSuccess) {
    ASSERT_TRUE(Init());
    // A reply is {status},{code|text}. With status 0, code 4 gives kElsewhere and code 2 gives
    // kRefused, with the text percent-decoded. A status of 1 means no answer even if the second
    // part looks like a success, and a missing text or a bad escape such as %zz is malformed.
    struct Case {
        std::string reply;
        AccountLoginOutcome outcome;
        std::string text;
    } cases[] = {
        {"{0},{4|10.1.2.3}", AccountLoginOutcome::kElsewhere, "10.1.2.3"},
        {"{0},{2|%E5%AF%86%E7%A0%81%E9%94%99}", AccountLoginOutcome::kRefused, "密码错"},
        {"{1},{1|tok}", AccountLoginOutcome::kNoAnswer, ""},
        {"", AccountLoginOutcome::kNoAnswer, ""},
        {"{0},{1}", AccountLoginOutcome::kMalformed, ""},
        {"{0},{1|%zz}", AccountLoginOutcome::kMalformed, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Peer().Reset());
        Answer("Login", c.reply);
        auto result = session().LoginWithAccount("teacher01", "d", false);
        EXPECT_EQ(result.outcome, c.outcome) << c.reply;
        EXPECT_EQ(result.text, c.text) << c.reply;
        EXPECT_EQ(state().Token(), "") << c.reply;
        EXPECT_FALSE(state().LoginSucceeded()) << c.reply;
    }
    // Reserved characters of an account go out percent-encoded.
    ASSERT_TRUE(Peer().Reset());
    session().LoginWithAccount("a\"b\\c|d", "d", false);
    ASSERT_EQ(Calls("Login").size(), 1u);
    // A bare | separates the fields of params, so the one inside the account must go out as %7C or
    // it would split the account in two.
    EXPECT_NE(Calls("Login")[0].raw_query.find("params=a%22b%5Cc%7Cd|d|"), std::string::npos)
        << Calls("Login")[0].raw_query;
}

TEST_F(SessionTest, LoginWhoseUserCannotBeReadIsNoLogin) {
    ASSERT_TRUE(Init());
    // The login itself succeeds and hands out a token, but the user read that follows reports
    // status 1, which undoes the whole login.
    Answer("Login", "{0},{1|newtoken}");
    Answer("GetUserInfo", "{1},{}");
    launcher_.script = [](gatepass::LoginWindowHost& host, std::string*) {
        EXPECT_EQ(host.LoginWithAccount("teacher01", "d", true).outcome,
                  AccountLoginOutcome::kUserUnreadable);
        return true;
    };
    EXPECT_EQ(session().DoLogin(1, "", nullptr), std::optional<bool>(false));
    EXPECT_EQ(state().Token(), "");
    EXPECT_FALSE(session().watch().running());
    // Nothing was remembered although the script passed true, so a login that fails at the user
    // read leaves no record.
    EXPECT_EQ(session().ReadLoginInfo(), gatepass::LoginInfoRecord{});
}

// DoLogin has three results: true for logged in, false for a window closed without a login, and
// nullopt for a window that could not be shown. No script is set at first, so the launcher just
// counts the call and reports a window that was shown.
TEST_F(SessionTest, DoLoginWindowOrNot) {
    ASSERT_TRUE(Init());
    // Closed without a login: false, the arguments stored, the watch stopped.
    EXPECT_EQ(session().DoLogin(3, "2|3", nullptr), std::optional<bool>(false));
    EXPECT_EQ(launcher_.shown, 1);
    EXPECT_EQ(state().LoginType(), 3);
    EXPECT_EQ(state().OtherTypes(), "2|3");
    EXPECT_FALSE(session().watch().running());

    // Valid token: true without a window, the arguments left alone.
    ASSERT_TRUE(LoginAsTeacher());
    EXPECT_EQ(session().DoLogin(4, "x", nullptr), std::optional<bool>(true));
    // One window was closed and one used by LoginAsTeacher; the call with the valid token added
    // none. LoginType is still the 1 that LoginAsTeacher passed, not 4.
    EXPECT_EQ(launcher_.shown, 2);
    EXPECT_EQ(state().LoginType(), 1);

    // A window that cannot be shown fails the call.
    ASSERT_TRUE(session().Logout());
    launcher_.script = [](gatepass::LoginWindowHost&, std::string* error) {
        *error = "no display";
        return false;
    };
    std::string error;
    EXPECT_EQ(session().DoLogin(1, "", &error), std::nullopt);
    EXPECT_EQ(error, "no display");
}

TEST_F(SessionTest, PassPhraseLoginGivesNoPreviousIdentity) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(LoginAsTeacher());
    // The pass phrase is written below dir_, the same folder that SetUp gives the session as its
    // component folder, so the session finds it there.
    ASSERT_TRUE(gatepass::Cls_RegEdit(dir_.path())
                    .SetStringValueCR(std::string("HKEY_LOCAL_MACHINE\\") + gatepass::kLoginKeyPath,
                                      "LoginPwd", "口令1"));
    // With a failing check DoLogin opens the window instead of returning true on the teacher's
    // token.
    Answer("TokenCheck", "false");  // the token has expired meanwhile
    std::string error;
    launcher_.script = [&error](gatepass::LoginWindowHost& host, std::string*) {
        // A wrong phrase leaves the window usable: the same host accepts the right one on the next
        // try.
        EXPECT_FALSE(host.LoginWithPassPhrase("口令2", &error));
        EXPECT_FALSE(host.state().LoginSucceeded());
        return host.LoginWithPassPhrase("口令1", &error);
    };
    EXPECT_EQ(session().DoLogin(3, "", nullptr), std::optional<bool>(true));
    // Both attempts share this string, so the success must leave it empty.
    EXPECT_EQ(error, "");
    // True from DoLogin does not imply a token. A pass phrase login has neither token nor user,
    // the teacher's data must not show through, and the watch stays off.
    EXPECT_EQ(state().Token(), "");
    EXPECT_EQ(state().user(), gatepass::UserFields{});
    EXPECT_FALSE(session().watch().running());
}

}  // namespace
}  // namespace gatepass_test
