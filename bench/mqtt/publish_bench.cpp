// One publication as PubMsg makes it, from a new client to the broker's
// confirmation of the QoS 1 delivery and the disconnection, against Debian's
// mosquitto on loopback. The process holds no other MQTT client, as the
// publisher program does not.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "brokerlink/session.h"
#include "brokerlink/settings.h"
#include "harness/mosquitto_fixture.h"

namespace {

struct Broker {
    crest::harness::MosquittoFixture mosquitto;
    bool ok = mosquitto.Start();
};

Broker& Shared() {
    static Broker broker;
    return broker;
}

void BM_ConfirmedPublication(benchmark::State& state) {
    Broker& broker = Shared();
    if (!broker.ok) {
        state.SkipWithError("mosquitto did not start");
        return;
    }
    brokerlink::Settings settings;
    settings.user = broker.mosquitto.user();
    settings.password = broker.mosquitto.password();
    // The progress lines go to a sink, not into the report.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(sink, STDOUT_FILENO);
    int failed = 0;
    for (auto _ : state) {
        if (!brokerlink::Publish(broker.mosquitto.Uri(), "Tidecast", "{\"MQTTType\":\"CE0000\"}",
                                 settings)) {
            ++failed;
        }
    }
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(sink);
    state.counters["failed"] = failed;
}
BENCHMARK(BM_ConfirmedPublication)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
