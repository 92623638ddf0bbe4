// platform_peer: the school platform's web services on a loopback port, for
// tests and the demo run.
//
//   platform_peer --port N [--fixtures DIR] [--record FILE] [--class-size N]
//
// Prints "listening on PORT" once it accepts (--port 0 picks a free port).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "answer_store.h"
#include "demo_class.h"
#include "endpoint_table.h"
#include "peer_server.h"
#include "platform/proc/signals.h"
#include "request_log.h"

namespace {

// Exit code 2 means a wrong command line; failures while starting up return 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: platform_peer --port N [--fixtures DIR] [--record FILE] [--class-size N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    int port = -1;
    std::string fixtures, record;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so an option in last place is refused here. This keeps each
        // argv[++i] below in range.
        if (i + 1 >= argc) return Usage();
        if (arg == "--port") {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character that is no digit, so "80x" leaves end on the x
            // and is refused.
            if (*end != '\0' || v < 0 || v > 65535) return Usage();
            port = static_cast<int>(v);
        } else if (arg == "--fixtures") {
            fixtures = argv[++i];
        } else if (arg == "--record") {
            record = argv[++i];
        } else if (arg == "--class-size") {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 0 || v > 250) return Usage();
            crest::peer::SetDemoClassSize(static_cast<int>(v));
        } else {
            return Usage();
        }
    }
    // The start value -1 marks a missing --port, as 0 is a valid request for a free port.
    if (port < 0) return Usage();

    crest::peer::EndpointTable table;
    crest::peer::BuildDefaultTable(table);
    crest::peer::AnswerStore answers;
    std::string error;
    if (!fixtures.empty() && !crest::peer::LoadFixtureFolder(fixtures, answers, error)) {
        std::fprintf(stderr, "platform_peer: %s\n", error.c_str());
        return 1;
    }
    crest::peer::RequestLog log;
    if (!record.empty() && !log.OpenRecordFile(record)) {
        std::fprintf(stderr, "platform_peer: cannot open record file %s: %s\n", record.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The server takes over all three objects, so set them up before this line and don't use them
    // after it.
    crest::peer::PeerServer server(std::move(table), std::move(answers), std::move(log));
    if (!server.Listen(port, error)) {
        std::fprintf(stderr, "platform_peer: %s\n", error.c_str());
        return 1;
    }
    // Prints the bound port, which differs from the argument for --port 0. The flush matters
    // because output to a pipe is buffered and Run blocks, so a waiting parent would not see the
    // line.
    std::printf("listening on %d\n", server.port());
    std::fflush(stdout);
    server.Run();
    return 0;
}
