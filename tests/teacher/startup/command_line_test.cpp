/*
 * Tests what the program takes from its start: the first argument, the platform URL in the
 * environment, the text shown when a copy is already running, and the placement of windows.
 * ParseStartArguments just returns a structure, while ParseCommandLine also writes the token and
 * teaching mode to globals and the address to the registry. Those outlive a test, so the tests
 * that use them clear them first.
 */
#include "shell/startup_command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/startup_placement.h"
#include "shell/startup_prompts.h"

namespace lectern {
namespace {

namespace reg = crest::registry;
using Form = StartArguments::Form;

std::string Stored(const char* value) {
    return ReadRegString(reg::Root::kLocalMachine, 0, kWebServiceKey, value);
}

// One argument list with the full result expected from it; empty strings and zeros mean that the
// parser found nothing for that field.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    Form form;
    std::string token, ip, port;
    bool group;
    // Stays 0 unless group is true, for example when the mode part is 3 or lacks its '/'.
    int mode;
};

TEST(StartArgumentsTest, FormsOfTheFirstArgument) {
    const std::string url = "http://10.1.2.3:8080/Base";
    const std::vector<ArgumentCase> cases = {
        {"none", {"lectern"}, Form::kNone, "", "", "", false, 0},
        {"web start",
         {"lectern", "u/x/TOK$" + url + "$1/a"},
         Form::kWebStart,
         "TOK",
         "10.1.2.3",
         "8080",
         false,
         0},
        {"only the first argument counts",
         {"lectern", "local", "groupteach:mode1"},
         Form::kLocal,
         "",
         "",
         "",
         false,
         0},
        {"two '/'-pieces give no token",
         {"lectern", "u/TOK$" + url + "$1/a"},
         Form::kWebStart,
         "",
         "10.1.2.3",
         "8080",
         false,
         0},
        {"four '/'-pieces give no token",
         {"lectern", "u/x/TOK/y$" + url + "$1/a"},
         Form::kWebStart,
         "",
         "10.1.2.3",
         "8080",
         false,
         0},
        {"a longer URL path stores nothing",
         {"lectern", "u/x/T$http://h:1/a/b$1/a"},
         Form::kWebStart,
         "T",
         "",
         "",
         false,
         0},
        {"a URL without port stores nothing",
         {"lectern", "u/x/T$http://h/a$1/a"},
         Form::kWebStart,
         "T",
         "",
         "",
         false,
         0},
        {"mode 2 selects group teaching",
         {"lectern", "u/x/T$" + url + "$2/z"},
         Form::kWebStart,
         "T",
         "10.1.2.3",
         "8080",
         true,
         2},
        {"mode 3 keeps broadcast teaching",
         {"lectern", "u/x/T$" + url + "$3/z"},
         Form::kWebStart,
         "T",
         "10.1.2.3",
         "8080",
         false,
         0},
        {"a mode without '/'",
         {"lectern", "u/x/T$" + url + "$2"},
         Form::kWebStart,
         "T",
         "10.1.2.3",
         "8080",
         false,
         0},
        {"keyword 1", {"lectern", "groupteach:mode1"}, Form::kGroupTeach, "", "", "", true, 1},
        {"keyword 2", {"lectern", "groupteach:mode2"}, Form::kGroupTeach, "", "", "", true, 2},
        {"keyword in other case",
         {"lectern", "GroupTeach:Mode1"},
         Form::kLocal,
         "",
         "",
         "",
         false,
         0},
        {"empty argument", {"lectern", ""}, Form::kOther, "", "", "", false, 0},
        {"two parts", {"lectern", "a$b"}, Form::kOther, "", "", "", false, 0},
        {"four parts", {"lectern", "a/b/c$" + url + "$2/z$d"}, Form::kOther, "", "", "", false, 0},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StartArguments parsed = ParseStartArguments(c.args);
        EXPECT_EQ(parsed.form, c.form);
        EXPECT_EQ(parsed.token, c.token);
        EXPECT_EQ(parsed.platform_ip, c.ip);
        EXPECT_EQ(parsed.platform_port, c.port);
        EXPECT_EQ(parsed.group_teach, c.group);
        EXPECT_EQ(parsed.group_teach_mode, c.mode);
    }
}

TEST(StartArgumentsTest, MaskingHidesTheToken) {
    EXPECT_EQ(MaskStartArgument("u/x/SECRETTOKEN$http://h:1/p$1/a"), "u/x/***$http://h:1/p$1/a");
    // Everything after the second '/' is masked, so a token part that the parser would refuse is
    // hidden too. With fewer pieces the whole part goes, and an argument without '$' stays
    // readable.
    EXPECT_EQ(MaskStartArgument("u/x/SECRET/more$url$m"), "u/x/***$url$m");
    EXPECT_EQ(MaskStartArgument("SECRET$url$m"), "***$url$m");
    EXPECT_EQ(MaskStartArgument("groupteach:mode1"), "groupteach:mode1");
}

TEST(ParseCommandLineTest, StoresTokenAddressAndMode) {
    reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
    // ParseCommandLine changes these globals, so they start from a known value.
    g_nGroupTeach = 0;
    g_nGroupTeachMode = 0;
    ParseCommandLine({"lectern", "u/x/TOK$http://10.0.0.9:81/x$2/z"});
    EXPECT_EQ(g_strWebToken, "TOK");
    EXPECT_EQ(Stored("WebServiceIP"), "10.0.0.9");
    EXPECT_EQ(Stored("WebServicePort"), "81");
    EXPECT_EQ(g_nGroupTeach, 1);
    EXPECT_EQ(g_nGroupTeachMode, 2);
    // Checked while the group teaching flag is still set by the call above.
    EXPECT_STREQ(ProductTitle(), "CorvelBrightdesk");

    // A second run empties the token first; a URL that stores nothing keeps
    // the address stored before.
    ParseCommandLine({"lectern", "u/TOK$http://h/a/b$1/a"});
    // "u/TOK" has two pieces, so it yields no token, and the old one must not survive.
    EXPECT_EQ(g_strWebToken, "");
    EXPECT_EQ(Stored("WebServiceIP"), "10.0.0.9");
    // Puts the defaults back for later tests in this process.
    g_nGroupTeach = 0;
    g_nGroupTeachMode = 0;
}

TEST(PlatformUrlTest, HostAndPortOfTheRunCommandsUrl) {
    std::string ip, port;
    EXPECT_TRUE(PlatformAddressFromUrl("http://127.0.0.1:41234", ip, port));
    EXPECT_EQ(ip, "127.0.0.1");
    EXPECT_EQ(port, "41234");
    // Unlike the start argument's URL, this one may have no path at all or end in a slash.
    EXPECT_TRUE(PlatformAddressFromUrl("https://school.example:8443/Base/", ip, port));
    EXPECT_EQ(ip, "school.example");
    EXPECT_EQ(port, "8443");
    // Each entry breaks one rule: no scheme, no port, empty host, port 0, port above 65535, a
    // letter in the port, a scheme other than http or https, and a user name before the host.
    for (const char* bad : {"127.0.0.1:80", "http://127.0.0.1", "http://:80", "http://h:0",
                            "http://h:70000", "http://h:8a", "ftp://h:21", "http://u@h:80"}) {
        EXPECT_FALSE(PlatformAddressFromUrl(bad, ip, port)) << bad;
    }

    reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
    ::setenv("CRESTHALL_PLATFORM_URL", "http://127.0.0.1:4321", 1);
    EXPECT_TRUE(ApplyPlatformUrlFromEnvironment());
    EXPECT_EQ(Stored("WebServiceIP"), "127.0.0.1");
    EXPECT_EQ(Stored("WebServicePort"), "4321");
    ::setenv("CRESTHALL_PLATFORM_URL", "not a url", 1);
    EXPECT_FALSE(ApplyPlatformUrlFromEnvironment());
    // A URL that cannot be read returns false and leaves the stored address as it was.
    EXPECT_EQ(Stored("WebServicePort"), "4321");
    ::unsetenv("CRESTHALL_PLATFORM_URL");
}

TEST(StartupPromptsTest, AlreadyRunningText) {
    // The running program is named in just two pairings: the first title with true and the second
    // with false. Other pairings, and an empty title, get the general text.
    EXPECT_EQ(AlreadyRunningText("广播教学", false), "程序正在运行，请关闭后重试！");
    EXPECT_EQ(AlreadyRunningText("广播教学", true), "CorvelAulora正在运行，请关闭后重试！");
    EXPECT_EQ(AlreadyRunningText("分组教学", false), "CorvelBrightdesk正在运行，请关闭后重试！");
    EXPECT_EQ(AlreadyRunningText("分组教学", true), "程序正在运行，请关闭后重试！");
    EXPECT_EQ(AlreadyRunningText("", true), "程序正在运行，请关闭后重试！");
}

TEST(StartupPlacementTest, WindowsOnAFullHdScreen) {
    // Across, (1920 - 1024) / 2 = 448. Down, centring would give (1080 - 720) / 2 = 180, but this
    // window sits 20 higher. The larger one is centred both ways: 240 and 90.
    EXPECT_EQ(MainWindowRect(false, 1920, 1080), (crest::win::Rect{448, 160, 1024, 720}));
    EXPECT_EQ(MainWindowRect(true, 1920, 1080), (crest::win::Rect{240, 90, 1440, 900}));
    // Halves are truncated toward zero, also on a screen smaller than the window.
    EXPECT_EQ(MainWindowRect(true, 1281, 801), (crest::win::Rect{-79, -49, 1440, 900}));
    EXPECT_EQ(ServerSetRect(1920, 1080), (crest::win::Rect{734, 397, 452, 286}));
}

}  // namespace
}  // namespace lectern
