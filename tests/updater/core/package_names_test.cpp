/*
 * Checks taking an FTP URL apart into host, port and path, and reducing a package name to a plain
 * file name; both results test false when the input is refused.
 */
#include <gtest/gtest.h>

#include "patchpull/ftp_url.h"
#include "patchpull/package_name.h"

namespace patchpull {
namespace {

TEST(SplitFtpUrl, NeedsHostPortAndPath) {
    auto ok = SplitFtpUrl("ftp://10.0.0.2:2121/update/pkg.run");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->host, "10.0.0.2");
    EXPECT_EQ(ok->port, 2121);
    EXPECT_EQ(ok->path, "update/pkg.run");
    // 99999 is refused because ports end at 65535.
    for (const char* bad : {"pkg.run", "ftp://10.0.0.2/update/pkg.run", "ftp://10.0.0.2:/pkg",
                            "ftp://10.0.0.2:21x/pkg", "ftp://10.0.0.2:99999/pkg", "ftp://:21/pkg",
                            "ftp://h:21/", "ftp://h:21"}) {
        EXPECT_FALSE(SplitFtpUrl(bad)) << bad;
    }
}

TEST(LocalPackageName, KeepsTheBaseNameAndRefusesEscapes) {
    EXPECT_EQ(LocalPackageName("setup.run"), "setup.run");
    EXPECT_EQ(LocalPackageName("v2/setup.run"), "setup.run");
    EXPECT_EQ(LocalPackageName("v2\\setup.run"), "setup.run");
    EXPECT_EQ(LocalPackageName("..setup"), "..setup");
    // A ".." component is refused even if the base name is fine, as in ../setup.run; "..setup"
    // passes because only a whole component counts.
    for (const char* bad : {"", ".", "..", "../setup.run", "a/../../x", "dir/", "a\\..\\b"})
        EXPECT_FALSE(LocalPackageName(bad)) << bad;
    // The explicit length keeps the NUL; without it only "a" would be tested.
    EXPECT_FALSE(LocalPackageName(std::string("a\0b", 3)));
    EXPECT_FALSE(LocalPackageName("a\nb"));
}

}  // namespace
}  // namespace patchpull
