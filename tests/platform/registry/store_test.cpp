/*
 * The registry's store file is tested here: where it lives, who may read it, what happens to a
 * damaged or exposed one, and whether parallel writers lose anything. The path comes from
 * environment variables, so tests that move the store set a variable and then call
 * ResetStoreForTesting, and put both back afterwards because later tests in the process share
 * them. Read-only mode is checked through one common routine for both ways of switching it on. The
 * parallel tests start separate writer processes or threads and then count the values that landed.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/store.h"

// Handed to posix_spawn below, so that the writers inherit CRESTHALL_REGISTRY and open the same
// store as this test.
extern char** environ;

namespace reg = crest::registry;
using reg::Access;
using reg::Key;
using reg::Root;
using reg::Status;

namespace {

TEST(Store, LivesAtTheConfiguredPathReadableByItsOwnerOnly) {
    const char* configured = std::getenv("CRESTHALL_REGISTRY");
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(reg::StorePath(), configured);
    Key key;
    ASSERT_EQ(reg::CreateKey(Root::kCurrentUser, "Software\\StoreTest", Access::kAll, &key),
              Status::kSuccess);
    ASSERT_EQ(key.SetString("Secret", "value"), Status::kSuccess);
    struct stat st {};
    ASSERT_EQ(::stat(configured, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Written data can also sit in the "-wal" file beside the store, so that one must be closed to
    // others too. The mask 0077 looks only at the bits for group and others.
    ASSERT_EQ(::stat((std::string(configured) + "-wal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // What is written survives a new connection.
    key.Close();
    // The key is closed and the connection dropped first, so the value read below has to come from
    // the file and not from memory.
    reg::ResetStoreForTesting();
    std::string text;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\StoreTest", Access::kRead, &key),
              Status::kSuccess);
    ASSERT_EQ(key.GetString("secret", &text), Status::kSuccess);
    EXPECT_EQ(text, "value");
}

TEST(Store, ANewStoreFileInAMissingFolder) {
    // Neither "fresh" nor "sub" exists yet, so opening the store has to make both.
    std::string path = std::string(std::getenv("TMPDIR")) + "/fresh/sub/registry.db";
    ::setenv("CRESTHALL_REGISTRY", path.c_str(), 1);
    reg::ResetStoreForTesting();
    Key key;
    EXPECT_EQ(reg::CreateKey(Root::kLocalMachine, "SOFTWARE\\X", Access::kAll, &key),
              Status::kSuccess);
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string folder = path.substr(0, path.rfind('/'));
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The folder made for the store is for its owner only, whatever the umask allows.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    key.Close();
    // The variable holds for the whole process, so the usual path is put back and the store reset,
    // or later tests would go on in this one.
    std::string home = std::getenv("CRESTHALL_TEST_HOME");
    ::setenv("CRESTHALL_REGISTRY", (home + "/registry.db").c_str(), 1);
    reg::ResetStoreForTesting();
}

// Points the store at `path` for one test and back at the test's own after it.
class StoreLocationTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ::setenv("CRESTHALL_REGISTRY", (home_ + "/registry.db").c_str(), 1);
        // An empty string stands for a HOME that wasn't set at the start, and then it isn't set
        // now either.
        if (!saved_home_.empty()) ::setenv("HOME", saved_home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        // Comes after the variables, so that the next use opens the store at the restored path.
        reg::ResetStoreForTesting();
    }
    // Whether a key can be made in the store at `path`.
    static bool Opens(const std::string& path) {
        ::setenv("CRESTHALL_REGISTRY", path.c_str(), 1);
        // Without the reset the store opened earlier would stay in use, and the answer would be
        // about the old path.
        reg::ResetStoreForTesting();
        Key key;
        return reg::Ok(reg::CreateKey(Root::kCurrentUser, "Software\\Where", Access::kAll, &key));
    }
    // The mode is set by chmod because mkdir applies the umask: 0777 under a umask of 022 would
    // give 0755. A folder that already exists is kept and just gets the mode, so a second call
    // with the same name is fine.
    static std::string Folder(const std::string& name, mode_t mode) {
        std::string folder = std::string(std::getenv("TMPDIR")) + "/" + name;
        ::mkdir(folder.c_str(), 0700);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    // Both members are read when the fixture is built, before the test body changes the
    // environment.
    std::string home_ = std::getenv("CRESTHALL_TEST_HOME");
    // A std::string must not be built from a null pointer, so an unset HOME becomes "".
    std::string saved_home_ = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
};

TEST_F(StoreLocationTest, WithoutAHomeThereIsNoStore) {
    ::unsetenv("CRESTHALL_REGISTRY");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // With all three variables gone there is nothing to build a path from, so StorePath is empty
    // and creating a key fails.
    reg::ResetStoreForTesting();
    EXPECT_EQ(reg::StorePath(), "");
    Key key;
    EXPECT_NE(reg::CreateKey(Root::kCurrentUser, "Software\\Where", Access::kAll, &key),
              Status::kSuccess);
    ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
    // StorePath follows the variable at once, without another reset.
    EXPECT_EQ(reg::StorePath(), home_ + "/data/cresthall/registry.db");
}

// A store file of random bytes (a foreign file, a broken disk) is moved
// aside, named, and the store made anew; the program learns of it once, and
// a good store is never moved.
TEST_F(StoreLocationTest, AnUnreadableStoreIsMovedAsideAndMadeAnew) {
    const std::string folder = Folder("broken", 0700);
    const std::string path = folder + "/registry.db";
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    // The file gets mode 0600 in a 0700 folder, so only its content can be the trouble, not the
    // access rules tested further down.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
    ::close(fd);
    ASSERT_TRUE(Opens(path));
    const std::optional<reg::StoreRenewal> renewal = reg::TakeStoreRenewal();
    ASSERT_TRUE(renewal.has_value());
    EXPECT_EQ(renewal->path, path);
    // rfind with position 0 can match only at the start, so this asks whether the new name begins
    // with the old path and ".unreadable-".
    EXPECT_EQ(renewal->moved_to.rfind(path + ".unreadable-", 0), 0u) << renewal->moved_to;
    EXPECT_NE(renewal->reason.find(path), std::string::npos) << renewal->reason;
    // Taking the notice clears it, so a second call has nothing to give.
    EXPECT_FALSE(reg::TakeStoreRenewal().has_value()) << "told once";
    std::ifstream kept(renewal->moved_to, std::ios::binary);
    // Compared inside EXPECT_TRUE, so that a failure doesn't print two blocks of 8192 random
    // bytes.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == noise)
        << "the unreadable file is kept as it was";

    // The new store keeps what is written, and a good store stays where it is.
    Key key;
    ASSERT_EQ(reg::CreateKey(Root::kCurrentUser, "Software\\Anew", Access::kAll, &key),
              Status::kSuccess);
    ASSERT_EQ(key.SetString("Value", "kept"), Status::kSuccess);
    key.Close();
    // Opens the same path over a fresh connection; a sound store must give no new notice.
    ASSERT_TRUE(Opens(path));
    EXPECT_FALSE(reg::TakeStoreRenewal().has_value());
    std::string text;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\Anew", Access::kRead, &key),
              Status::kSuccess);
    ASSERT_EQ(key.GetString("Value", &text), Status::kSuccess);
    EXPECT_EQ(text, "kept");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        aside += entry.path().filename().string().find(".unreadable-") != std::string::npos;
    // Each matching file name adds 1, so a second move at the reopening would show here as 2.
    EXPECT_EQ(aside, 1) << "moved aside once";
}

// A store that another user could have written is refused: a link, a second
// name, a file or folder others may write, a file of someone else's. One of
// ours that others could only read is taken and closed to them.
TEST_F(StoreLocationTest, AStoreOthersCouldWriteIsRefused) {
    const std::string good = Folder("good", 0700) + "/registry.db";
    // The store is made first, so both links lead to a sound file and can be refused only for
    // being links.
    ASSERT_TRUE(Opens(good));
    const std::string links = Folder("links", 0700);
    ASSERT_EQ(::symlink(good.c_str(), (links + "/link.db").c_str()), 0);
    // A hard link gives the file a link count of 2, which shows under either name. For that reason
    // the good path isn't opened again after this.
    ASSERT_EQ(::link(good.c_str(), (links + "/second.db").c_str()), 0);
    const std::string open_file = Folder("openfile", 0700) + "/registry.db";
    // Made by the store itself and loosened afterwards, so the mode is the only thing wrong with
    // it.
    ASSERT_TRUE(Opens(open_file));
    ::chmod(open_file.c_str(), 0666);
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"a link", links + "/link.db"},
        {"a second name", links + "/second.db"},
        {"a file others may write", open_file},
        {"a folder others may write", Folder("openfolder", 0777) + "/registry.db"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Opens(c.path)) << c.what;
    // The process runs as root here and could open these files anyway, so a refusal must come from
    // the check of the owner and not from the system.
    if (::geteuid() == 0) {  // only root can give a file away
        const std::string foreign = Folder("foreign", 0700) + "/registry.db";
        ASSERT_TRUE(Opens(foreign));
        reg::ResetStoreForTesting();
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Opens(foreign)) << "another user's file";
        // The file is given back before the folder is given away, so the next refusal can only be
        // due to the folder.
        ASSERT_EQ(::chown(foreign.c_str(), 0, 0), 0);
        ASSERT_EQ(::chown(Folder("foreign", 0700).c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Opens(foreign)) << "another user's folder";
    }
    const std::string readable = Folder("readable", 0700) + "/registry.db";
    ASSERT_TRUE(Opens(readable));
    reg::ResetStoreForTesting();
    ::chmod(readable.c_str(), 0644);
    // Mode 0644 let others read but not write, so the content can still be relied on: the store
    // opens and the mode is tightened to 0600.
    EXPECT_TRUE(Opens(readable));
    struct stat st {};
    ASSERT_EQ(::stat(readable.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

class ReadOnlyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The key has to exist before the root becomes read-only, because creating it would then
        // be refused.
        Key key;
        ASSERT_EQ(reg::CreateKey(Root::kLocalMachine, "SOFTWARE\\ReadOnlyTest", Access::kAll, &key),
                  Status::kSuccess);
        ASSERT_EQ(key.SetString("Existing", "yes"), Status::kSuccess);
    }
    void TearDown() override {
        // Both switches are undone, whichever the test used, so later tests can write under the
        // machine root again.
        reg::SetReadOnly(Root::kLocalMachine, false);
        ::unsetenv("CRESTHALL_REGISTRY_READONLY");
    }
    // Every kind of write under HKLM fails; reads and HKCU writes still work.
    void ExpectReadOnlyMachine() {
        Key key;
        // Asking for write access is enough to be refused; no write has to be tried. The same key
        // opens for reading below.
        EXPECT_EQ(reg::OpenKey(Root::kLocalMachine, "SOFTWARE\\ReadOnlyTest", Access::kWrite, &key),
                  Status::kAccessDenied);
        EXPECT_EQ(reg::CreateKey(Root::kLocalMachine, "SOFTWARE\\ReadOnlyTest", Access::kAll, &key),
                  Status::kAccessDenied);
        // The classes root is part of the machine root, so it is closed along with it.
        EXPECT_EQ(reg::CreateKey(Root::kClassesRoot, "x", Access::kAll, &key),
                  Status::kAccessDenied);
        EXPECT_EQ(reg::DeleteTree(Root::kLocalMachine, "SOFTWARE\\ReadOnlyTest"),
                  Status::kAccessDenied);
        ASSERT_EQ(reg::OpenKey(Root::kLocalMachine, "SOFTWARE\\ReadOnlyTest", Access::kRead, &key),
                  Status::kSuccess);
        std::string text;
        EXPECT_EQ(key.GetString("Existing", &text), Status::kSuccess);
        EXPECT_EQ(text, "yes");
        // This handle is made from the root directly and not through OpenKey, so the refusal has
        // to come from the write itself.
        Key root(Root::kLocalMachine);
        EXPECT_EQ(root.SetString("v", "x"), Status::kAccessDenied);
        Key user;
        // Needs a writable user root, so this routine can't be used once the mode is "all".
        EXPECT_EQ(reg::CreateKey(Root::kCurrentUser, "Software\\ReadOnlyTest", Access::kAll, &user),
                  Status::kSuccess);
    }
};

TEST_F(ReadOnlyTest, ByCall) {
    reg::SetReadOnly(Root::kLocalMachine, true);
    // Only the machine root was set, yet the classes root inside it must report the same.
    EXPECT_TRUE(reg::IsReadOnly(Root::kClassesRoot));
    ExpectReadOnlyMachine();
}

TEST_F(ReadOnlyTest, ByEnvironment) {
    ::setenv("CRESTHALL_REGISTRY_READONLY", "HKLM", 1);
    // No reset follows the change of the variable, so it is looked at anew and not just when the
    // store opens.
    ExpectReadOnlyMachine();
    ::setenv("CRESTHALL_REGISTRY_READONLY", "all", 1);
    EXPECT_TRUE(reg::IsReadOnly(Root::kCurrentUser));
}

// Two processes writing into the same keys at once: every write of both lands.
TEST(Store, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kCount = 300;
    std::vector<pid_t> pids;
    for (const char* tag : {"first", "second"}) {
        std::string count = std::to_string(kCount);
        // posix_spawn wants an array of writable char pointers that ends with a null pointer. The
        // string count must live until the call returns, and it does, as both are in the loop
        // body.
        char* argv[] = {const_cast<char*>(REGISTRY_WRITER), const_cast<char*>(tag), count.data(),
                        nullptr};
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno, so 0 is the only success.
        // Both writers are started before either is waited for, so that their writes overlap.
        ASSERT_EQ(posix_spawn(&pid, REGISTRY_WRITER, nullptr, nullptr, argv, environ), 0);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A writer killed by a signal has no exit status, so this is checked before the status is
        // read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    Key top;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\Concurrency", Access::kRead, &top),
              Status::kSuccess);
    reg::KeyInfo info;
    ASSERT_EQ(top.QueryInfo(&info), Status::kSuccess);
    // The tags differ, so the value names never collide: 2 * 300 = 600 values in the top key. The
    // shared subkeys come from i % 7, which makes 7 whichever writer gets there first.
    EXPECT_EQ(info.values, 2u * kCount);
    EXPECT_EQ(info.subkeys, 7u);
    std::uint32_t strings = 0;
    std::string name;
    for (std::uint32_t i = 0; reg::Ok(top.EnumKey(i, &name)); ++i) {
        Key shared;
        ASSERT_EQ(reg::OpenKey(top, name, Access::kRead, &shared), Status::kSuccess);
        reg::KeyInfo sub;
        ASSERT_EQ(shared.QueryInfo(&sub), Status::kSuccess);
        // Of 300 writes per tag, Shared0 to Shared5 get 43 each and Shared6 gets 42, so over both
        // tags the sum is 2 * (6 * 43 + 42) = 600.
        strings += sub.values;
    }
    EXPECT_EQ(strings, 2u * kCount);
}

// Threads of one process share one connection; their writes all land too.
TEST(Store, ThreadsWritingAtOnceLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kCount = 100;
    std::vector<std::thread> threads;
    // One counter per thread, sized before the threads start, so each thread writes only its own
    // element and no lock is needed.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The number t is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kCount; ++i) {
                Key key;
                Status status =
                    reg::CreateKey(Root::kCurrentUser, "Software\\Threads", Access::kAll, &key);
                if (reg::Ok(status))
                    status = key.SetDword("t" + std::to_string(t) + "-" + std::to_string(i), i);
                if (!reg::Ok(status)) ++failures[t];
            }
        });
    }
    // The counters may be read only after all the joins; the vector must also outlive the threads
    // that refer to it.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    Key key;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\Threads", Access::kRead, &key),
              Status::kSuccess);
    reg::KeyInfo info;
    ASSERT_EQ(key.QueryInfo(&info), Status::kSuccess);
    // The names run from t0-0 to t3-99, all different, so 4 * 100 = 400 values must be there.
    EXPECT_EQ(info.values, static_cast<std::uint32_t>(kThreads * kCount));
}

}  // namespace
