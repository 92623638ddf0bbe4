#pragma once

#include <string>
#include <vector>

#include "harness/server_fixture.h"

namespace crest::harness {

// The classroom recording server's stand-in (tests/peers/recordserver) on a
// loopback port it picks itself (kept across Restart()). It takes the padded
// command texts, records them and answers as the options say.
class RecordServerFixture : public ServerFixture {
  public:
    struct Options {
        // Sent, in order, after each command whose third '|' field is
        // `reply_on` ("stop", "start", or "any" for every command). None: silence.
        std::vector<std::string> replies;
        std::string reply_on = "stop";
        std::size_t split = 0;  // each reply in two writes: the first `split` bytes, then the rest
        int gap_ms = 100;       // between replies and between the two writes
        bool pad = false;       // replies zero-padded as commands are
        bool close_after_reply = false;
        bool refuse = false;  // every connection reset as soon as it is accepted
    };

    // One complete command as it came.
    struct Command {
        int connection = 0;  // 1 for the first that sent bytes, and so on
        std::string text;    // the ANSI bytes before the padding
        std::size_t bytes = 0;
        bool padded = false;  // every byte after the text was zero
    };

    RecordServerFixture();
    explicit RecordServerFixture(Options options);

    // Takes effect at the next Start() or Restart(); each start empties the record.
    void set_options(Options options) { options_ = std::move(options); }
    bool Start() override;

    std::vector<Command> Commands() const;
    // Every byte of each connection that has ended, by connection number - 1;
    // a connection still open has an empty entry.
    std::vector<std::string> ConnectionBytes() const;
    // How many connections that sent bytes have ended.
    int ClosedConnections() const;

  private:
    Options options_;
    std::string record_file_;
};

// The stand-in program: $CRESTHALL_PROGRAM_DIR/recordserver, else the
// build's program folder.
std::string RecordServerProgram();

}  // namespace crest::harness
