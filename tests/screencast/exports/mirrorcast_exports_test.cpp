// The exports of libmirrorcast.so as the teacher program binds them: by name,
// from the library in the program folder.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/free_port.h"
#include "harness/wait_until.h"

namespace {

using InitFn = int (*)(void*, int, const char*, void**);
using HandleFn = int (*)(void*);
using ModeFn = int (*)(void*, int);
using StateFn = int (*)(void*, int*);

// A loopback port reserved for this program, so parallel tests never share it.
int FreePort() { return crest::harness::FreeLoopbackPort(); }

// Each test gets a new fixture object, so the library is loaded and its functions are looked up
// again every time. The tests call it only through these pointers and do not link against it.
class MirrorcastExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
        std::string path = std::string(dir ? dir : ".") + "/libmirrorcast.so";
        // RTLD_NOW resolves every function at load time, so a missing dependency fails here with a
        // dlerror text instead of at a later call.
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        init = reinterpret_cast<InitFn>(dlsym(library, "Mrc_Init"));
        set_show_mode = reinterpret_cast<ModeFn>(dlsym(library, "Mrc_SetShowMode"));
        run = reinterpret_cast<HandleFn>(dlsym(library, "Mrc_Run"));
        update_window = reinterpret_cast<HandleFn>(dlsym(library, "Mrc_UpdateWindow"));
        stop = reinterpret_cast<HandleFn>(dlsym(library, "Mrc_Stop"));
        get_state = reinterpret_cast<StateFn>(dlsym(library, "Mrc_GetState"));
        // dlsym gives null for a missing name. The fatal assertion then skips the test body, which
        // would otherwise call through a null pointer.
        ASSERT_TRUE(init && set_show_mode && run && update_window && stop && get_state);
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, so library may still be null. Tests stop their
        // handles before this point, while the code is still loaded.
        if (library) dlclose(library);
    }

    void* library = nullptr;
    InitFn init = nullptr;
    ModeFn set_show_mode = nullptr;
    HandleFn run = nullptr;
    HandleFn update_window = nullptr;
    HandleFn stop = nullptr;
    StateFn get_state = nullptr;
};

TEST_F(MirrorcastExportsTest, OnlyTheSixExportsAreVisible) {
    // This is the mangled name of crest::cast::CastReceiver::Stop(), an internal C++ method used
    // as a sample of what must stay hidden.
    EXPECT_EQ(dlsym(library, "_ZN5crest4cast12CastReceiver4StopEv"), nullptr);
}

TEST_F(MirrorcastExportsTest, NullHandleIsRefusedByEveryExport) {
    // 5 is neither of the states these tests expect (-1 and 0), so finding it unchanged shows that
    // a refused call leaves the output alone.
    int state = 5;
    EXPECT_EQ(set_show_mode(nullptr, 1), 0);
    EXPECT_EQ(run(nullptr), 0);
    EXPECT_EQ(stop(nullptr), 0);
    EXPECT_EQ(get_state(nullptr, &state), 0);
    EXPECT_EQ(state, 5);
    EXPECT_EQ(update_window(nullptr), 0);
}

// A null host window fails, yet leaves a handle that Mrc_Stop frees.
TEST_F(MirrorcastExportsTest, NullHostWindowFailsButWritesAHandle) {
    void* handle = nullptr;
    EXPECT_EQ(init(nullptr, FreePort(), "", &handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(stop(handle), 1);
}

// The window handle here names no window; the listener works regardless.
TEST_F(MirrorcastExportsTest, StateIsMinusOneUntilATabletConnects) {
    const int port = FreePort();
    void* handle = nullptr;
    ASSERT_EQ(init(reinterpret_cast<void*>(0x1234), port, "", &handle), 1);
    // Starting from 7 shows that the call really writes the -1.
    int state = 7;
    EXPECT_EQ(get_state(handle, &state), 1);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(set_show_mode(handle, 0), 1);
    // Mrc_Run has not been called on this handle: state and show mode already work, while the
    // window update returns 0.
    EXPECT_EQ(update_window(handle), 0);

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Generous for a loaded machine: the wait ends once the connection is seen.
    crest::harness::WaitUntil([&] { return get_state(handle, &state) == 1 && state == 0; },
                              std::chrono::seconds(120));
    // The result of the wait is ignored, so a time-out shows up here as a state still at -1.
    EXPECT_EQ(state, 0);
    // The socket is still open, so this stops a receiver with a tablet connected.
    EXPECT_EQ(stop(handle), 1);
    ::close(fd);
}

TEST_F(MirrorcastExportsTest, PortInUseOrOverlongAddressFails) {
    const int port = FreePort();
    void* first = nullptr;
    ASSERT_EQ(init(reinterpret_cast<void*>(0x1234), port, "", &first), 1);
    void* second = nullptr;
    // The first handle still listens on this port, so the second bind fails, yet it leaves a
    // handle that has to be stopped too.
    EXPECT_EQ(init(reinterpret_cast<void*>(0x1234), port, "", &second), 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stop(second), 1);

    void* third = nullptr;
    // The text is 24 characters long, where a dotted IPv4 address needs at most 15. A fresh port
    // rules out a busy one as the cause.
    EXPECT_EQ(init(reinterpret_cast<void*>(0x1234), FreePort(), "127.000.000.001.000.0001", &third),
              0);
    // A null handle would return 0, so 1 also proves that the failed call wrote one.
    EXPECT_EQ(stop(third), 1);
    EXPECT_EQ(stop(first), 1);
}

}  // namespace
