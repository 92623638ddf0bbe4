#pragma once
// The library's state behind the exports: started or not, the host window,
// the save and record folders, and the server while it runs. The exports'
// return values (0 and -1) are decided here.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"
#include "relaynet/host_sink.h"
#include "relaynet/server.h"
#include "relaynet/settings.h"

namespace relaynet {

// CR_SendMessage's receivers.
inline constexpr int kSendToName = -3;
inline constexpr int kSendToAll = -2;
inline constexpr int kSendMulticast = -1;

class MessageServer {
  public:
    // The settings are read from the registry store at each start unless
    // given here.
    MessageServer() = default;
    explicit MessageServer(Settings settings) : fixed_settings_(std::move(settings)) {}
    ~MessageServer();

    // The host sink replaces the host window (tests); nullptr sends to `hwnd`.
    int Start(const char* group, int udp_port, crest::win::Hwnd hwnd, int* tcp_port,
              std::unique_ptr<HostSink> sink = nullptr);
    int Stop();
    int Send(const char* text, const char* name, int mode);
    int Group(const char* name, int group);
    int ClearGroup(int group);
    int GetIpState(const char* name);
    int SetRecDir(const char* folder);
    int BeginSave(const char* folder);
    int EndSave();
    int BeginTestNet(int period_seconds);
    int EndTestNet();
    // Appends the client table to "clientlist.txt" in the current folder.
    int WriteClientList();

    std::string save_folder() const;
    std::string record_folder() const;
    // The running server, for tests; nullptr when stopped.
    std::shared_ptr<Server> server() const;

  private:
    mutable std::mutex mutex_;  // guards the fields below; never held while a server stops
    std::shared_ptr<Server> server_;
    std::string record_folder_;
    mutable std::mutex folder_mutex_;  // guards save_folder_ (read by the save-queue thread)
    std::string save_folder_;
    std::optional<Settings> fixed_settings_;
    std::mutex client_list_mutex_;  // the client-list lock
};

}  // namespace relaynet
