/*
 * Checks where the per-user data folder is placed and when it is refused, by pointing
 * XDG_DATA_HOME and HOME at folders under TMPDIR. Base makes such a folder and switches the
 * environment to it in one call, so each call changes what the next UserDataFolder sees. The
 * fixture saves both variables when it is built and restores them in TearDown, since the
 * environment is shared by the whole process.
 */
#include "platform/proc/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets XDG_DATA_HOME and HOME for one test and puts them back after it.
class UserDataFolderTest : public ::testing::Test {
  protected:
    // This runs after a failed ASSERT too, so a test that stops early does not leave its settings
    // to the next one.
    void TearDown() override {
        ::setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
        ::setenv("HOME", saved_home_.c_str(), 1);
    }
    // Creates missing parents as well, but not the cresthall folder inside, which is left to the
    // code under test or to the test itself.
    static std::string Base(const std::string& name) {
        const std::string base = std::string(std::getenv("TMPDIR")) + "/" + name;
        fs::create_directories(base);
        ::setenv("XDG_DATA_HOME", base.c_str(), 1);
        return base;
    }

    std::string saved_xdg_ = std::getenv("XDG_DATA_HOME");
    // Read at construction, before the test body changes anything. A std::string cannot be built
    // from null, hence the fallback for an unset HOME.
    std::string saved_home_ = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/";
};

TEST_F(UserDataFolderTest, MadeOwnerOnlyUnderTheDataHomeOrTheHome) {
    const std::string base = Base("fresh/share");
    std::string error;
    EXPECT_EQ(crest::proc::UserDataFolder(&error), base + "/cresthall") << error;
    struct stat st {};
    ASSERT_EQ(::stat((base + "/cresthall").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::unsetenv("XDG_DATA_HOME");
    // Nothing creates this home beforehand, so the call below has to make the whole chain down to
    // cresthall.
    const std::string home = std::string(std::getenv("TMPDIR")) + "/home";
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(crest::proc::UserDataFolder(), home + "/.local/share/cresthall");
}

// No shared fallback: without a home, and for a folder others could write
// or swap, there is no data folder at all.
TEST_F(UserDataFolderTest, RefusedWithoutAHomeOrWhenOthersControlIt) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    std::string error;
    EXPECT_EQ(crest::proc::UserDataFolder(&error), "");
    EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME"), std::string::npos) << error;
    EXPECT_EQ(crest::proc::DataFolder(), "") << "tests never use the program folder";

    const std::string open = Base("open");
    fs::create_directory(open + "/cresthall");
    // Set in a separate step because the umask would cut the mode given at creation.
    fs::permissions(open + "/cresthall", fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(crest::proc::UserDataFolder(&error), "");
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;
    // The refusal must leave the folder as found: tightening its mode would not undo what others
    // may have put there.
    EXPECT_EQ(fs::status(open + "/cresthall").permissions(), fs::perms::all) << "not re-moded";

    const std::string linked = Base("linked");
    // Base("target") also points XDG_DATA_HOME at the target, so the next line has to set it back
    // to the folder holding the link.
    fs::create_directory_symlink(Base("target"), linked + "/cresthall");
    ::setenv("XDG_DATA_HOME", linked.c_str(), 1);
    EXPECT_EQ(crest::proc::UserDataFolder(&error), "");
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;

    if (::geteuid() == 0) {  // only root can give a folder away
        const std::string foreign = Base("foreign");
        fs::create_directory(foreign + "/cresthall");
        ASSERT_EQ(::chown((foreign + "/cresthall").c_str(), 65534, 65534), 0);
        EXPECT_EQ(crest::proc::UserDataFolder(&error), "");
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
    }
}

}  // namespace
