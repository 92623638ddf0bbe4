// The host window of the window layer hears of a sender that goes: message
// 2075 with the text "T|Screen|Close", through the library bound by name.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "harness/free_port.h"
#include "harness/wait_until.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"

namespace {

using InitFn = int (*)(void*, int, const char*, void**);
using HandleFn = int (*)(void*);
using StateFn = int (*)(void*, int*);

class ScreenCastWindow : public crest::win::WindowProc {
  public:
    crest::win::Lresult Handle(crest::win::Message& message) override {
        if (message.id == 2075) {
            const auto* text = message.Data<std::string>();
            texts.push_back(text ? *text : "<no text>");
            wparams.push_back(message.wparam);
        }
        return crest::win::DefWindowProc(message);
    }
    std::vector<std::string> texts;
    std::vector<crest::win::Wparam> wparams;
};

// Generous for a loaded machine: the waits end as soon as the state is there.
constexpr std::chrono::seconds kDeadline{120};

// A loopback port reserved for this program, so parallel tests never share it.
int FreePort() { return crest::harness::FreeLoopbackPort(); }

TEST(HostMessageTest, DroppedSenderPostsScreenCloseToTheHostWindow) {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    std::string path = std::string(dir ? dir : ".") + "/libmirrorcast.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto init = reinterpret_cast<InitFn>(dlsym(library, "Mrc_Init"));
    auto run = reinterpret_cast<HandleFn>(dlsym(library, "Mrc_Run"));
    auto stop = reinterpret_cast<HandleFn>(dlsym(library, "Mrc_Stop"));
    auto get_state = reinterpret_cast<StateFn>(dlsym(library, "Mrc_GetState"));

    ScreenCastWindow proc;
    crest::win::WindowSpec spec;
    spec.class_name = "ScreenCastWnd";
    spec.title = "screen cast";
    spec.rect = {0, 0, 1280, 800};
    const crest::win::Hwnd hwnd = crest::win::CreateWindow(spec, &proc);
    ASSERT_NE(hwnd, 0u);

    const int port = FreePort();
    void* handle = nullptr;
    ASSERT_EQ(init(reinterpret_cast<void*>(hwnd), port, "", &handle), 1);
    run(handle);  // without a display the drawing side fails; receiving still runs

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    int state = -1;
    crest::harness::WaitUntil([&] { return get_state(handle, &state) == 1 && state == 0; },
                              kDeadline);
    ASSERT_EQ(state, 0);
    ::send(fd, "hello", 5, MSG_NOSIGNAL);
    ::close(fd);

    crest::harness::WaitUntil(
        [&] {
            crest::win::ProcessPendingMessages();
            return !proc.texts.empty();
        },
        kDeadline);
    ASSERT_EQ(proc.texts.size(), 1u);
    EXPECT_EQ(proc.texts[0], "T|Screen|Close");
    EXPECT_EQ(proc.wparams[0], 0u);
    EXPECT_EQ(stop(handle), 1);
    crest::win::DestroyWindow(hwnd);
    dlclose(library);
}

}  // namespace
