#pragma once
// What the screen-cast benches share: the sender's stream, encoded before
// the run so that encoding takes no time from it, written to a receiver on
// loopback at the stream's pace, and percentiles of what was timed.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "screencast/cast_receiver.h"

namespace cast_bench {

using Clock = std::chrono::steady_clock;
using WireFrames = std::vector<std::vector<std::uint8_t>>;

// `count` pictures of the sender's busy test picture, each cut into
// packets as a tablet sends them. With `numbered`, each picture carries its
// number in the code of picture_number.h at its top left corner.
WireFrames EncodeWireFrames(int width, int height, int fps, int count, bool numbered);

// The screen of the benches that draw on a real X server.
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

// A receiver with the product's settings on a free port of 127.0.0.1,
// listening, receiving and decoding; `decoder_threads` above 0 replaces the
// product's number of decoding threads.
std::unique_ptr<crest::cast::CastReceiver> StartLoopbackReceiver(crest::cast::HostNotifier& host,
                                                                 crest::cast::FrameSink& sink,
                                                                 int decoder_threads = 0);

// A connection to the receiver on 127.0.0.1:`port` without Nagle's delay;
// -1 when it fails.
int ConnectLoopback(std::uint16_t port);

// Writes every frame, one each 1/`fps` seconds; returns when each frame's
// write began.
std::vector<Clock::time_point> SendPaced(int fd, const WireFrames& frames, int fps);

// The value below which a share `p` (0.99: 99 %) of `values` lies.
double Percentile(std::vector<double> values, double p);

double Milliseconds(Clock::duration d);

}  // namespace cast_bench
