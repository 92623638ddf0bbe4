/*
 * Runs mosquitto_sub with its output sent to a file and reads the received payloads back from that
 * file. Start must succeed first, since it sets the file name and the probe text that the reading
 * methods depend on. Waiting is done by polling the file, with no thread of its own.
 */
#include "msgservice_peer/topic_watcher.h"

#include <fstream>
#include <sstream>

#include "harness/run_command.h"
#include "harness/wait_until.h"

namespace crest::peer {
namespace {

// Two digits make one byte, so "7b0a" becomes "{" and a line feed; an odd last digit is ignored.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace

TopicWatcher::~TopicWatcher() { Stop(); }

bool TopicWatcher::Start(int port, const std::string& user, const std::string& password,
                         const std::string& topic, const std::string& folder) {
    // Counts across all watchers of the process, so each Start gets its own output file and its
    // own probe text.
    static int watchers = 0;
    output_ = folder + "/topic-watcher-" + std::to_string(++watchers) + ".txt";
    probe_ = "watcher probe " + std::to_string(watchers);
    const std::string p = std::to_string(port);
    if (!sub_.Start({"mosquitto_sub", "-h", "127.0.0.1", "-p", p, "-u", user, "-P", password, "-t",
                     topic, "-q", "1", "-F", "%x"},
                    output_, folder + "/topic-watcher-errors.txt")) {
        error_ = "mosquitto_sub could not be started";
        return false;
    }
    const bool up = crest::harness::WaitUntil(
        [&] {
            // The probe is sent anew on each poll, because one published before the subscription
            // is in place is not delivered. Several probes may therefore arrive, and Payloads
            // drops each of them.
            crest::harness::RunCommand({"mosquitto_pub", "-h", "127.0.0.1", "-p", p, "-u", user,
                                        "-P", password, "-t", topic, "-m", probe_},
                                       std::chrono::seconds(10));
            const auto all = AllPayloads();
            for (const std::string& payload : all)
                if (payload == probe_) return true;
            return false;
        },
        std::chrono::seconds(20), std::chrono::milliseconds(100));
    if (!up) error_ = "no probe reached mosquitto_sub on port " + p;
    return up;
}

void TopicWatcher::Stop() { sub_.Stop(); }

std::vector<std::string> TopicWatcher::AllPayloads() const {
    // The file is read from its beginning on each call, so the result covers all that has been
    // written so far.
    std::ifstream in(output_);
    std::vector<std::string> payloads;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are skipped, so a payload of zero bytes is not reported.
        if (!line.empty()) payloads.push_back(FromHex(line));
    }
    return payloads;
}

std::vector<std::string> TopicWatcher::Payloads() const {
    std::vector<std::string> payloads;
    for (std::string& payload : AllPayloads())
        if (payload != probe_) payloads.push_back(std::move(payload));
    return payloads;
}

bool TopicWatcher::WaitForCount(std::size_t count, std::chrono::milliseconds limit) const {
    return crest::harness::WaitUntil([&] { return Payloads().size() >= count; }, limit,
                                     std::chrono::milliseconds(20));
}

}  // namespace crest::peer
