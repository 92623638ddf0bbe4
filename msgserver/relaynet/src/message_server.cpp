/*
 * Puts the host's plain C arguments and int results in front of a single Server. Start creates and
 * publishes it, and Stop takes it away; the other calls work on a shared_ptr copy from server(),
 * so the object lives until they return even if Stop runs meanwhile. Names and texts for clients
 * are converted to wire encoding first. Folder, client list and server pointer have separate
 * mutexes, so that a long call on one does not block the others.
 */
#include "relaynet/message_server.h"

#include <algorithm>

#include "relaynet/client_list_file.h"
#include "relaynet/host_text.h"

namespace relaynet {
namespace {

// Building a string_view from a null pointer is undefined, so null is taken as empty text.
std::string_view Text(const char* text) { return text == nullptr ? std::string_view() : text; }

constexpr const char* kClientListFile = "clientlist.txt";

}  // namespace

MessageServer::~MessageServer() { Stop(); }

std::shared_ptr<Server> MessageServer::server() const {
    std::lock_guard lock(mutex_);
    return server_;
}

int MessageServer::Start(const char* group, int udp_port, crest::win::Hwnd hwnd, int* tcp_port,
                         std::unique_ptr<HostSink> sink) {
    // Held for the whole start, so two calls cannot both find no server and start one each.
    std::lock_guard lock(mutex_);
    if (server_) return -1;
    Settings settings = fixed_settings_ ? *fixed_settings_ : LoadSettings();
    if (!sink) sink = std::make_unique<WindowHostSink>(hwnd);
    auto server = std::make_shared<Server>(std::move(settings), std::move(sink),
                                           [this] { return save_folder(); });
    const auto port = server->Start();
    if (!port) return -1;  // no port of the range binds: nothing runs
    if (tcp_port != nullptr) *tcp_port = *port;
    server->StartMulticast(std::string(Text(group)), udp_port);
    // Published last: other calls see either no server or one that has started.
    server_ = std::move(server);
    return 0;
}

int MessageServer::Stop() {
    std::shared_ptr<Server> server;
    {
        std::lock_guard lock(mutex_);
        // Leaves server_ null, so a second Stop finds nothing to do and a later Start is accepted.
        server = std::move(server_);
    }
    // Outside the lock: while the stop waits for a delivery to the host, the
    // host may call back into the library.
    if (server) server->Stop();
    return 0;
}

int MessageServer::Send(const char* text, const char* name, int mode) {
    const auto server = this->server();
    if (!server) return -1;
    const std::string wire = HostToWire(Text(text));
    // Measured after the conversion, which can change the byte count. With a maximum payload of
    // 100, a text of 99 bytes passes and one of 100 is refused.
    if (wire.size() + 1 > server->settings().max_payload()) return -1;
    switch (mode) {
        case kSendMulticast:
            return server->SendMulticast(wire) ? 0 : -1;
        case kSendToName: {
            std::uint64_t id = 0;
            {
                std::lock_guard lock(server->table().mutex());
                if (ClientSlot* slot = server->table().FindByName(HostToWire(Text(name)), true))
                    id = slot->id;
            }
            return id != 0 && server->SendText(id, wire) ? 0 : -1;
        }
        case kSendToAll:
            return server->SendTextToMany(wire, true, 0) ? 0 : -1;
        default:
            return server->SendTextToMany(wire, false, mode) ? 0 : -1;
    }
}

int MessageServer::Group(const char* name, int group) {
    const auto server = this->server();
    if (!server) return -1;
    std::lock_guard lock(server->table().mutex());
    // Passing false also accepts a slot that is not connected.
    ClientSlot* slot = server->table().FindByName(HostToWire(Text(name)), false);
    if (slot == nullptr) return -1;
    slot->group = group;
    return 0;
}

int MessageServer::ClearGroup(int group) {
    const auto server = this->server();
    if (!server) return -1;
    ClientTable& table = server->table();
    std::lock_guard lock(table.mutex());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Group 2 turns the groups 1, 2, 2 into 1, 0, 0, and -1 sets them all to 0.
        if (group == -1 || table.at(i).group == group) table.at(i).group = 0;
    }
    return 0;
}

int MessageServer::GetIpState(const char* name) {
    const auto server = this->server();
    if (!server) return -1;
    std::lock_guard lock(server->table().mutex());
    return server->table().FindByName(HostToWire(Text(name)), false) != nullptr ? 0 : -1;
}

int MessageServer::SetRecDir(const char* folder) {
    std::lock_guard lock(mutex_);
    record_folder_ = Text(folder);
    return 0;
}

int MessageServer::BeginSave(const char* folder) {
    {
        // Stored before the check: a refused call still changes the folder.
        std::lock_guard lock(folder_mutex_);
        save_folder_ = Text(folder);
        // Backslashes are not separators on Linux, so a\b is stored as a/b.
        std::replace(save_folder_.begin(), save_folder_.end(), '\\', '/');
    }
    const auto server = this->server();
    if (!server) return -1;
    return server->modes().BeginSave() ? 0 : -1;
}

int MessageServer::EndSave() {
    if (const auto server = this->server()) server->modes().EndSave();
    return 0;
}

int MessageServer::BeginTestNet(int period_seconds) {
    const auto server = this->server();
    if (!server) return -1;
    return server->modes().BeginTest(period_seconds) ? 0 : -1;
}

int MessageServer::EndTestNet() {
    if (const auto server = this->server()) server->modes().EndTest();
    return 0;
}

int MessageServer::WriteClientList() {
    // Keeps the lines of two simultaneous calls from mixing in the file. The table's own lock is
    // let go before the write, so clients do not wait for the disk. Without a server, empty text
    // is appended, and the answer still depends on whether the file opens.
    std::lock_guard lock(client_list_mutex_);
    std::string lines;
    if (const auto server = this->server()) {
        std::lock_guard table(server->table().mutex());
        lines = FormatClientList(server->table());
    }
    return AppendClientList(kClientListFile, lines) ? 0 : -1;
}

std::string MessageServer::save_folder() const {
    // The save thread calls this through the function given to Server. A mutex of its own means it
    // never waits for a Start that holds mutex_.
    std::lock_guard lock(folder_mutex_);
    return save_folder_;
}

std::string MessageServer::record_folder() const {
    std::lock_guard lock(mutex_);
    return record_folder_;
}

}  // namespace relaynet
