#pragma once
// A second subscriber of an MQTT topic for tests: Debian's mosquitto_sub as
// a child process, which writes each payload it receives as one line of hex
// digits, so the exact bytes can be compared (a trailing line feed
// included).
//
//   crest::peer::TopicWatcher watcher;
//   ASSERT_TRUE(watcher.Start(broker.port(), broker.user(), broker.password(),
//                             "Tidecast", dir)) << watcher.error();
//   ... publish ...
//   ASSERT_TRUE(watcher.WaitForCount(1));  watcher.Payloads()[0] == "{...}\n"

#include <chrono>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace crest::peer {

class TopicWatcher {
  public:
    ~TopicWatcher();

    // Subscribes on 127.0.0.1:`port`, then publishes probes with
    // mosquitto_pub until one arrives, so that every later publication is
    // seen; the probes are left out of Payloads(). False (with error()) when
    // the subscription did not come up.
    bool Start(int port, const std::string& user, const std::string& password,
               const std::string& topic, const std::string& folder);
    void Stop();
    const std::string& error() const { return error_; }

    // The payloads received since Start, probes left out, oldest first.
    std::vector<std::string> Payloads() const;
    bool WaitForCount(std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  private:
    std::vector<std::string> AllPayloads() const;

    crest::harness::ChildProcess sub_;
    std::string output_;
    std::string probe_;
    std::string error_;
};

}  // namespace crest::peer
