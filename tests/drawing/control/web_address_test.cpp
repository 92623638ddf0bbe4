// Addresses of the web transfers: how they split, the port a request goes
// to, and the time text of a download.

#include <gtest/gtest.h>

#include <ctime>

#include "drawing/control/web_address.h"

namespace crest::ink {
namespace {

// Checks how addresses are split and rebuilt for a request, and how a download's time is written
// into its address. LocalTime makes the time points through mktime with tm_isdst at -1, so the
// library settles summer time itself and the expected text is the same in whatever zone the tests
// run.
std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s,
                                                int ms) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

TEST(WebAddress, SplitsHttpAndHttpsOnly) {
    struct Case {
        const char* url;
        const char* request;  // nullptr: refused
    } cases[] = {
        {"http://example.test/board/up.aspx?id=5", "http://example.test:80/board/up.aspx?id=5"},
        {"HTTP://example.test", "http://example.test:80/"},
        {"https://example.test/a", "https://example.test:443/a"},
        {"http://example.test:8080?x=1#frag", "http://example.test:8080/?x=1"},
        {"http://user:pw@example.test:81/a", "http://example.test:81/a"},
        {"http://[::1]:82/a", "http://[::1]:82/a"},
        {"http://[::1]/a", "http://[::1]:80/a"},
        {"ftp://example.test/a", nullptr},
        {"file:///etc/passwd", nullptr},
        {"example.test/a", nullptr},
        {"http:///a", nullptr},
        {"http://example.test:0/a", nullptr},
        {"http://example.test:70000/a", nullptr},
        {"http://example.test:8o/a", nullptr},
    };
    for (const auto& c : cases) {
        const auto a = SplitWebAddress(c.url);
        if (c.request == nullptr) {
            EXPECT_FALSE(a.has_value()) << c.url;
        } else {
            ASSERT_TRUE(a.has_value()) << c.url;
            EXPECT_EQ(RequestUrl(*a), c.request) << c.url;
        }
    }
}

TEST(WebAddress, DownloadsNameTheLocalTimeEncoded) {
    const auto at = LocalTime(2024, 3, 5, 8, 7, 9, 45);
    // Milliseconds are padded to three digits: 45 becomes .045.
    EXPECT_EQ(DownloadTimeText(at), "2024/03/05 08:07:09.045");
    // Only the space is escaped; the slashes and colons of the time go out as they are.
    EXPECT_EQ(DownloadAddress("http://h/doc?id=5", at),
              "http://h/doc?id=5&time=2024/03/05%2008:07:09.045");
}

}  // namespace
}  // namespace crest::ink
