// pub URI TOPIC PAYLOAD: publishes one message; exit code 1 when published,
// -1 (255) otherwise.

#include <string>
#include <thread>
#include <vector>

#include "brokerlink/brokerlink.h"
#include "platform/proc/signals.h"
#include "pub/pub_run.h"

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    std::vector<std::string> args(argv + 1, argv + argc);
    return pub::RunPub(args, brokerlink::LoadSettings(), PubMsg,
                       [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}
