/*
 * Accepts loopback connections on a thread of its own and holds them open without sending, until
 * the destructor stops and joins it.
 */
#include "stall_server.h"

#include "harness/free_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace patchpull_test {

StallServer::StallServer() {
    listen_fd_ = crest::harness::ListenOnLoopback(&port_);
    thread_ = std::thread(&StallServer::Serve, this);
}

StallServer::~StallServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
}

void StallServer::Serve() {
    std::vector<int> held;
    while (!stop_) {
        pollfd fd{listen_fd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stop_ even when no client comes.
        if (::poll(&fd, 1, 50) > 0) {
            const int client = ::accept(listen_fd_, nullptr, nullptr);
            if (client >= 0) {
                // Closing here would show the client an end of stream instead of a stall.
                held.push_back(client);
                ++accepted_;
            }
        }
    }
    for (int client : held) ::close(client);
}

}  // namespace patchpull_test
