#pragma once
// A message server on free loopback ports whose events go to a recorder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "relaynet/message_server.h"
#include "test_support.h"

namespace relaynet::testing {

class ServerTest : public ::testing::Test {
  protected:
    void StartServer(Settings settings = TestSettings()) {
        settings_ = settings;
        server_ = std::make_unique<MessageServer>(settings);
        ASSERT_EQ(
            server_->Start("127.0.0.1", 0, 0, &port_, std::make_unique<ForwardingSink>(sink_)), 0);
    }
    void TearDown() override {
        if (server_) server_->Stop();
    }
    // A client that registered `name` and whose connect event arrived.
    std::unique_ptr<TestClient> Connect(const std::string& name,
                                        const std::string& source = "127.0.0.1",
                                        int receive_buffer = 0) {
        auto client = std::make_unique<TestClient>(port_, source, receive_buffer);
        EXPECT_TRUE(client->connected());
        if (name.empty()) return client;
        const std::size_t before = sink_.events(2).size();
        EXPECT_TRUE(client->Register(name));
        EXPECT_TRUE(sink_.WaitFor(2, before + 1)) << name;
        return client;
    }
    // Slots of the running server's table, as (index of name) or -1.
    int SlotOf(const std::string& name) {
        ClientTable& table = server_->server()->table();
        std::lock_guard lock(table.mutex());
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table.at(i).connected() && table.at(i).name == name) return static_cast<int>(i);
        }
        return -1;
    }
    // Waits until the server has taken `count` connections.
    bool WaitConnected(std::size_t count) {
        ClientTable& table = server_->server()->table();
        return sink_.WaitUntil([&](const std::vector<SeenEvent>&) {
            std::lock_guard lock(table.mutex());
            return table.connected_count() >= count;
        });
    }
    std::size_t TableSize() {
        ClientTable& table = server_->server()->table();
        std::lock_guard lock(table.mutex());
        return table.size();
    }

    Settings settings_;
    RecordingSink sink_;
    std::unique_ptr<MessageServer> server_;
    int port_ = 0;
};

}  // namespace relaynet::testing
