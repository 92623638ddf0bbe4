/*
 * Runs the recordserver program for a test and turns the file it writes into C++ values. Start
 * empties that file, translates the options into command line flags and lets the base class launch
 * the program and learn its port. The query methods share no cached state: each call reads the
 * file again through Lines, so a test can poll them while the server runs.
 */
#include "harness/record_server_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "harness/hex.h"

#ifndef CRESTHALL_BUILD_PROGRAM_DIR
#define CRESTHALL_BUILD_PROGRAM_DIR ""
#endif

namespace crest::harness {
namespace {

// Splits each line at tabs. A file that cannot be opened gives no lines, just like an empty one.
std::vector<std::vector<std::string>> Lines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        // getline yields no field after a final tab, so "closed\t1\t" would give two fields. The
        // empty third one is added here, so callers that count fields still accept a record with
        // no bytes.
        if (!line.empty() && line.back() == '\t') fields.emplace_back();
        lines.push_back(std::move(fields));
    }
    return lines;
}

}  // namespace

// A non-empty environment variable wins over the directory set at build time.
std::string RecordServerProgram() {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    const std::string base = (dir != nullptr && *dir != '\0') ? dir : CRESTHALL_BUILD_PROGRAM_DIR;
    return base + "/recordserver";
}

RecordServerFixture::RecordServerFixture() : RecordServerFixture(Options{}) {}

RecordServerFixture::RecordServerFixture(Options options)
    : ServerFixture("recordserver"), options_(std::move(options)) {
    record_file_ = temp_.File("recorded.txt");
}

bool RecordServerFixture::Start() {
    // Emptied before the launch so that records of an earlier run are not counted again.
    std::ofstream(record_file_, std::ios::trunc).close();
    // After a successful start port_ holds the port the server reported, so a second Start asks
    // for that same port.
    std::vector<std::string> argv = {RecordServerProgram(),
                                     "--port",
                                     std::to_string(port_),
                                     "--record",
                                     record_file_,
                                     "--reply-on",
                                     options_.reply_on,
                                     "--gap-ms",
                                     std::to_string(options_.gap_ms)};
    // One --reply flag for each entry, in the order of the options.
    for (const std::string& reply : options_.replies) argv.insert(argv.end(), {"--reply", reply});
    if (options_.split > 0) argv.insert(argv.end(), {"--split", std::to_string(options_.split)});
    if (options_.pad) argv.push_back("--pad");
    if (options_.close_after_reply) argv.push_back("--close-after-reply");
    if (options_.refuse) argv.push_back("--refuse");
    return LaunchAndReadPort(argv);
}

std::vector<RecordServerFixture::Command> RecordServerFixture::Commands() const {
    std::vector<Command> commands;
    for (const auto& fields : Lines(record_file_)) {
        if (fields.size() < 5 || fields[0] != "command") continue;
        commands.push_back({std::stoi(fields[1]), FromHex(fields[2]),
                            static_cast<std::size_t>(std::stoul(fields[3])), fields[4] == "1"});
    }
    return commands;
}

// Entry number - 1 holds the bytes of that connection. If only connection 3 has closed, the result
// has three entries and the first two are empty.
std::vector<std::string> RecordServerFixture::ConnectionBytes() const {
    std::vector<std::string> bytes;
    for (const auto& fields : Lines(record_file_)) {
        if (fields.size() < 3 || fields[0] != "closed") continue;
        const std::size_t number = static_cast<std::size_t>(std::stoul(fields[1]));
        if (number == 0) continue;
        if (bytes.size() < number) bytes.resize(number);
        bytes[number - 1] = FromHex(fields[2]);
    }
    return bytes;
}

// Counts lines, not connection numbers: with only connection 3 closed this is 1, while
// ConnectionBytes has three entries.
int RecordServerFixture::ClosedConnections() const {
    int closed = 0;
    for (const auto& fields : Lines(record_file_))
        if (!fields.empty() && fields[0] == "closed") ++closed;
    return closed;
}

}  // namespace crest::harness
