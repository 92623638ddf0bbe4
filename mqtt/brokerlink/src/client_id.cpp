/*
 * Builds MQTT client ids from five random characters, the process id and a per-process counter,
 * the last two written in base 62.
 */
#include "brokerlink/client_id.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <random>

namespace brokerlink {
namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr unsigned kAlphabetSize = 62;

// Writes the lowest digit first: 125 is 2 * 62 + 1 and gives "bc". The do-while makes 0 yield "a"
// rather than nothing.
std::string InAlphabet(unsigned long value) {
    std::string out;
    do {
        out += kAlphabet[value % kAlphabetSize];
        value /= kAlphabetSize;
    } while (value != 0);
    return out;
}

}  // namespace

std::string MakeClientId() {
    static std::mutex mutex;  // guards rng
    static std::mt19937 rng{std::random_device{}()};
    static std::atomic<unsigned long> counter{0};
    std::string id;
    {
        std::lock_guard lock(mutex);
        for (int i = 0; i < 5; ++i) id += kAlphabet[rng() % kAlphabetSize];
    }
    id += InAlphabet(static_cast<unsigned long>(::getpid()));
    id += InAlphabet(counter.fetch_add(1));
    return id;  // at most 5 + 4 + 11 characters: within MQTT 3.1.1's 23
}

}  // namespace brokerlink
