// The receiver over loopback, fed by the screen_sender peer.

#include "screencast/cast_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cast_stream_writer.h"
#include "h264_encoder.h"
#include "log_watch.h"
#include "screencast/cast_log.h"
#include "screencast/cast_packet_header.h"
#include "sender_process.h"
#include "test_frame_sink.h"
#include "test_picture.h"

namespace crest::cast {
namespace {

using testing::CountOf;
using testing::InSenderOrder;
using testing::ReadFile;
using testing::SeenPicture;
using testing::SenderProcess;
using Pictures = std::vector<SeenPicture>;

int Connect(int port, const char* from = nullptr) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The wire bytes of `count` pictures of `width` x `height`, starting with a key frame.
std::vector<std::uint8_t> WireStream(int width, int height, int count) {
    sender::H264Encoder encoder({width, height, 60, 300, 1000000});
    std::vector<std::uint8_t> wire;
    for (int i = 0; i < count; ++i) {
        sender::DrawTestPicture(*encoder.picture(), i, 0);
        const auto packets = sender::PacketizeFrame(encoder.Encode(i));
        wire.insert(wire.end(), packets.begin(), packets.end());
    }
    return wire;
}

// True when the receiver closed `fd` within `timeout`.
bool ClosedByReceiver(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char byte;
    return ::recv(fd, &byte, 1, 0) <= 0;
}

// How long a wait may take on a loaded machine: each ends as soon as what it
// waits for holds.
constexpr std::chrono::seconds kDeadline{60};

template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds timeout = kDeadline) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// Settings under which no picture is dropped however far the decoder falls
// behind (a loaded machine may stall it for a while): the frame queue holds
// more than any stream of these tests sends. Without them the receiver drops
// to the next key frame by design.
ReceiverSettings Lossless() {
    ReceiverSettings settings;
    settings.frame_queue_frames = 128;
    return settings;
}

class CastReceiverTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCastLogBase(std::filesystem::current_path().string()); }

    void Start(ReceiverSettings settings = {}, bool run = true) {
        settings.port = 0;
        settings.bind_address = "127.0.0.1";
        settings.poll_interval = std::chrono::milliseconds(20);
        settings.decode_pause = std::chrono::milliseconds(0);
        receiver = std::make_unique<CastReceiver>(settings, notifier, sink);
        ASSERT_TRUE(receiver->StartListening());
        if (run) {
            ASSERT_TRUE(receiver->StartWorkers());
            ASSERT_TRUE(receiver->StartDecoding());
        }
    }
    int port() const { return receiver->port(); }

    testing::TestFrameSink sink;
    testing::TestNotifier notifier;
    std::unique_ptr<CastReceiver> receiver;
};

// Every picture the sender sends reaches the frame sink, whole and in order,
// however the stream is cut into reads or packets; damage between frames
// costs no picture.
TEST_F(CastReceiverTest, PicturesArriveInOrderThroughSplitGluedAndDamagedStreams) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"plain", {}},
        {"small packets", {"--max-payload", "700"}},
        {"split into 7-byte writes", {"--split", "7", "--fps", "200"}},
        {"glued five frames a write", {"--glue", "5"}},
        {"garbage between frames", {"--damage", "garbage:4"}},
        {"header with payload length 15001", {"--damage", "badlength:4"}},
    };
    Start(Lossless());
    int drops = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sink.pictures().size();
        std::vector<std::string> args{"--width",  "320", "--height", "240", "--fps",        "60",
                                      "--frames", "30",  "--gop",    "10",  "--hold-input", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SenderProcess sender(port(), args);
        ASSERT_TRUE(sender.started());
        // The stream stays open until every picture is in, so that each
        // case's pictures are counted before its sender's end clears them.
        ASSERT_TRUE(sink.WaitFor([&](const Pictures& p) { return p.size() >= before + 30; }));
        sender.CloseInput();
        EXPECT_EQ(sender.Wait(), 0) << sender.output();
        ASSERT_TRUE(notifier.WaitFor(++drops));
        const Pictures all = sink.pictures();
        Pictures mine(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(mine.size(), 30u);
        EXPECT_TRUE(InSenderOrder(mine));
        for (const auto& p : mine) {
            EXPECT_EQ(p.width, 320);
            EXPECT_FALSE(p.corrupt);
        }
    }
    EXPECT_EQ(receiver->stats().drops, static_cast<std::uint64_t>(drops));
    EXPECT_GE(sink.clears(), drops);
}

// Damage on the wire costs the damaged frame only, and says so once: in a
// stream whose key frames are far apart (or that has none), decoding goes on
// with the next frame instead of freezing to the next key frame.
TEST_F(CastReceiverTest, DamagedFrameCostsThatFrameOnlyAndOneLogLine) {
    struct Case {
        const char* name;
        const char* damage;
        const char* logged;
    } cases[] = {
        {"frame length one byte short", "shortlength:20", "包长度不一致，丢掉该包，重新接收！"},
        {"marker byte spoilt", "marker:20", "skipped"},
    };
    Start(Lossless());
    int drops = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::LogWatch watch;
        const std::size_t before = sink.pictures().size();
        SenderProcess sender(
            port(), {"--width", "320", "--height", "240", "--fps", "60", "--frames", "60", "--gop",
                     "300", "--damage", c.damage, "--hold-input", "1"});
        ASSERT_TRUE(sink.WaitFor([&](const Pictures& p) { return p.size() >= before + 58; }));
        sender.CloseInput();
        EXPECT_EQ(sender.Wait(), 0);
        ASSERT_TRUE(notifier.WaitFor(++drops));
        const Pictures all = sink.pictures();
        EXPECT_EQ(all.size() - before, 58u) << "frames 20 and 40 lost, and nothing else";
        const Pictures intact(all.begin() + static_cast<long>(before),
                              all.begin() + static_cast<long>(before) + 20);
        EXPECT_TRUE(InSenderOrder(intact));
        const std::string log = watch.Added();
        EXPECT_EQ(CountOf(log, c.logged), 2u) << log;
    }
}

TEST_F(CastReceiverTest, TurnOfTheTabletChangesThePictureSize) {
    Start(Lossless());
    SenderProcess sender(port(), {"--width", "320", "--height", "240", "--fps", "60", "--frames",
                                  "30", "--turn-every", "10", "--gop", "30", "--hold-input", "1"});
    ASSERT_TRUE(sink.WaitFor([](const Pictures& p) { return p.size() >= 30; }));
    sender.CloseInput();
    EXPECT_EQ(sender.Wait(), 0);
    Pictures pictures = sink.pictures();
    EXPECT_EQ(pictures[0].width, 320);
    EXPECT_EQ(pictures[15].width, 240);
    EXPECT_EQ(pictures[15].height, 320);
    EXPECT_EQ(pictures[25].width, 320);
}

// The newest sender wins: the first one's connection is closed, the host is
// told, and the second one's pictures are shown.
TEST_F(CastReceiverTest, SecondSenderReplacesTheFirst) {
    Start();
    SenderProcess first(port(), {"--width", "320", "--height", "240", "--fps", "30"});
    ASSERT_TRUE(sink.WaitFor([](const Pictures& p) { return !p.empty(); }));
    SenderProcess second(port(), {"--width", "480", "--height", "272", "--fps", "30", "--frames",
                                  "20", "--pattern", "1"});
    EXPECT_EQ(first.Wait(kDeadline), 3);
    EXPECT_NE(first.output().find("closed"), std::string::npos);
    EXPECT_TRUE(notifier.WaitFor(1));
    EXPECT_EQ(second.Wait(), 0);
    ASSERT_TRUE(
        sink.WaitFor([](const Pictures& p) { return !p.empty() && p.back().width == 480; }));
    EXPECT_TRUE(notifier.WaitFor(2));
    EXPECT_EQ(receiver->State(), -1);
}

// A sender that closes as the next one connects: every frame it sent up to
// its close is decoded before its picture is cleared and the host is told,
// and each sender's turn and end are logged, whichever of the close and the
// new connection the receiver sees first (the next sender connects just
// before or just after the close; before, the first is replaced with its
// last frames still unread).
TEST_F(CastReceiverTest, EverySenderIsDecodedUpToItsCloseAndItsTurnIsLogged) {
    Start(Lossless());
    constexpr std::size_t kFirst = 12;
    constexpr std::size_t kSecond = 6;
    const auto first = WireStream(320, 240, kFirst);
    const auto second = WireStream(240, 160, kSecond);
    const testing::LogWatch watch;
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::size_t before = sink.pictures().size();
        const int gone = notifier.count();
        const int a = Connect(port());
        ASSERT_GE(a, 0);
        ASSERT_TRUE(sender::WriteAll(a, first));
        int b = -1;
        if (run % 2 == 0) {
            ::close(a);
            b = Connect(port());
        } else {
            b = Connect(port());
            ASSERT_TRUE(Eventually([&] { return receiver->stats().connections >= 2u * run + 2; }));
            ::close(a);
        }
        ASSERT_GE(b, 0);
        ASSERT_TRUE(sender::WriteAll(b, second));
        ::close(b);
        ASSERT_TRUE(notifier.WaitFor(gone + 2));
        const Pictures all = sink.pictures();
        ASSERT_EQ(all.size(), before + kFirst + kSecond);
        for (std::size_t i = before; i < all.size(); ++i)
            EXPECT_EQ(all[i].width, i < before + kFirst ? 320 : 240) << "picture " << i - before;
        const auto marks = sink.clear_marks();
        ASSERT_EQ(marks.size(), 2u * run + 2);
        EXPECT_EQ(marks[marks.size() - 2], before + kFirst) << "cleared after the first's last";
        EXPECT_EQ(marks.back(), before + kFirst + kSecond);
        EXPECT_FALSE(receiver->stats().decoding) << "the decoder goes with its sender";
    }
    EXPECT_EQ(receiver->stats().decoders, 2u * kRuns);
    const std::string log = watch.Added();
    EXPECT_EQ(CountOf(log, "客户端重连成功"), 2u * kRuns) << log;
    EXPECT_EQ(CountOf(log, "客户端掉线"), 2u * kRuns);
    EXPECT_EQ(CountOf(log, "SendStopMsg"), 2u * kRuns);
}

// However the old connection's end and the new connection meet in the
// receiver, a replaced sender is one drop: the host hears of it exactly once,
// and the new sender stays current.
TEST_F(CastReceiverTest, ReplacedSenderIsAlwaysExactlyOneDrop) {
    enum class Order { kReplacedWhileSending, kEndsAsTheNextConnects, kReplacedUnread };
    Start();
    // Packets that make no frame, so the receiver reads without decoding.
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 100; ++i) {
        const auto header = WriteCastHeader(CastPacketHeader{true, 0, 0});
        stream.insert(stream.end(), header.begin(), header.end());
    }
    for (Order order :
         {Order::kReplacedWhileSending, Order::kEndsAsTheNextConnects, Order::kReplacedUnread}) {
        for (int run = 0; run < 50; ++run) {
            SCOPED_TRACE("order " + std::to_string(static_cast<int>(order)) + ", run " +
                         std::to_string(run));
            const int gone = notifier.count();
            int first = Connect(port());
            ASSERT_GE(first, 0);
            std::atomic<bool> writing{order != Order::kReplacedUnread};
            std::thread writer([&] {
                while (writing && ::send(first, stream.data(), stream.size(), MSG_NOSIGNAL) > 0) {
                }
            });
            if (order != Order::kReplacedUnread) {
                ASSERT_TRUE(Eventually([&] { return receiver->State() == 0; }));
            }
            if (order == Order::kEndsAsTheNextConnects) {
                writing = false;
                writer.join();
                ::shutdown(first, SHUT_RDWR);
            }
            int second = Connect(port());
            ASSERT_GE(second, 0);
            ASSERT_TRUE(notifier.WaitFor(gone + 1, kDeadline));
            writing = false;
            if (writer.joinable()) writer.join();
            ASSERT_TRUE(Eventually([&] { return receiver->State() == 0; }));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a second one now?
            EXPECT_EQ(notifier.count(), gone + 1);
            ::close(first);
            ::close(second);
            ASSERT_TRUE(notifier.WaitFor(gone + 2));
            ASSERT_TRUE(Eventually([&] { return receiver->State() == -1; }));
        }
    }
    EXPECT_EQ(receiver->stats().drops, 300u);
}

// A sender whose stream announces a picture larger than the largest screen
// (4096 x 2160) is cut off with the reason logged, none of its pictures is
// decoded, the host is told it has gone, and the next sender is shown.
TEST_F(CastReceiverTest, SenderOfTooLargeAPictureIsCutOff) {
    Start();
    const testing::LogWatch watch;
    SenderProcess large(port(), {"--width", "4112", "--height", "2160", "--fps", "30"});
    EXPECT_EQ(large.Wait(kDeadline), 3) << "the endless sender ends only when cut off";
    EXPECT_NE(large.output().find("closed"), std::string::npos);
    ASSERT_TRUE(notifier.WaitFor(1));
    EXPECT_TRUE(sink.pictures().empty());
    EXPECT_FALSE(receiver->stats().decoding);
    const std::string log = watch.Added();
    EXPECT_EQ(CountOf(log, "announces a 4112x2160 picture"), 1u) << log;
    EXPECT_EQ(CountOf(log, "the sender is cut off"), 1u) << log;

    SenderProcess next(port(),
                       {"--width", "320", "--height", "240", "--fps", "60", "--frames", "5"});
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_TRUE(sink.WaitFor([](const Pictures& p) { return p.size() == 5; }));
    EXPECT_EQ(sink.pictures().back().width, 320);
}

// A decoder that falls behind drops frames up to the next key frame: fewer
// pictures, still in order, none built on missing references.
TEST_F(CastReceiverTest, SlowDecodingDropsToKeyFramesWithoutBrokenPictures) {
    ReceiverSettings settings;
    settings.frame_queue_frames = 2;
    sink.delay = std::chrono::milliseconds(40);
    Start(settings);
    // Wide enough that the sender's square does not wrap within 120 pictures.
    SenderProcess sender(port(), {"--width", "1280", "--height", "144", "--fps", "120", "--frames",
                                  "120", "--gop", "8", "--glue", "4"});
    EXPECT_EQ(sender.Wait(), 0);
    ASSERT_TRUE(notifier.WaitFor(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Pictures pictures = sink.pictures();
    EXPECT_GT(receiver->stats().queue.dropped, 0u);
    EXPECT_LT(pictures.size(), 120u);
    EXPECT_TRUE(InSenderOrder(pictures));
    for (const auto& p : pictures) EXPECT_FALSE(p.corrupt);
}

// Senders that break their connections as they send, in a host that leaves
// SIGPIPE at its default: the receiver goes on and shows the next sender.
TEST_F(CastReceiverTest, SendersThatBreakTheirConnectionsNeverEndTheHost) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
    Start();
    const auto header = WriteCastHeader(CastPacketHeader{true, 0, 0});
    for (int i = 0; i < 30; ++i) {
        const int fd = Connect(port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(Eventually([&] { return receiver->State() == 0; }));
        ::send(fd, header.data(), header.size(), MSG_NOSIGNAL);
        if (i % 2 == 0) ::shutdown(fd, SHUT_WR);
        const linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        ::close(fd);
        ASSERT_TRUE(Eventually([&] { return receiver->State() == -1; }));
    }
    SenderProcess sender(port(), {"--width", "320", "--height", "240", "--fps", "60", "--frames",
                                  "10", "--hold-input", "1"});
    EXPECT_TRUE(sink.WaitFor([](const Pictures& p) { return !p.empty(); }));
}

TEST_F(CastReceiverTest, StateFollowsTheConnectionEvenBeforeRun) {
    Start({}, /*run=*/false);
    EXPECT_EQ(receiver->State(), -1);
    int fd = Connect(port());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Eventually([&] { return receiver->State() == 0; }));
    ::close(fd);
}

TEST_F(CastReceiverTest, FilterClosesOtherAddressesAndKeepsTheCurrentSender) {
    ReceiverSettings settings;
    settings.client_filter = "127.0.0.1";
    Start(settings);
    int good = Connect(port());
    ASSERT_GE(good, 0);
    ASSERT_TRUE(Eventually([&] { return receiver->State() == 0; }));
    int other = Connect(port(), "127.0.0.2");
    ASSERT_GE(other, 0);
    EXPECT_TRUE(ClosedByReceiver(other, kDeadline));
    EXPECT_FALSE(ClosedByReceiver(good, std::chrono::milliseconds(200)));
    EXPECT_EQ(receiver->State(), 0);
    EXPECT_EQ(notifier.count(), 0);
    ::close(other);
    ::close(good);
}

TEST_F(CastReceiverTest, PortInUseFailsAndIsLogged) {
    Start();
    ReceiverSettings settings;
    settings.port = static_cast<std::uint16_t>(port());
    settings.bind_address = "127.0.0.1";
    CastReceiver second(settings, notifier, sink);
    EXPECT_FALSE(second.StartListening());
    EXPECT_NE(ReadFile(CastLogFile()).find("TCP初始化失败"), std::string::npos);
}

TEST_F(CastReceiverTest, StopWithAnIdleSenderLeavesNoThreadBehind) {
    Start();
    int fd = Connect(port());
    ASSERT_TRUE(Eventually([&] { return receiver->State() == 0; }));
    auto begin = std::chrono::steady_clock::now();
    receiver->Stop();
    // Far below any time-out a thread could be stuck in; generous for load.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
    EXPECT_TRUE(ClosedByReceiver(fd, std::chrono::seconds(1)));
    EXPECT_EQ(notifier.count(), 0);  // stopping is no drop
    ::close(fd);
}

// With show mode 1 every frame's bytes are appended to the dump, exactly as
// they arrived; with show mode 0 the dump is not touched.
TEST_F(CastReceiverTest, ShowModeOneDumpsTheStream) {
    ReceiverSettings settings = Lossless();  // every frame reaches the dump
    settings.dump_path = "dump.h264";
    Start(settings);
    SenderProcess quiet(port(),
                        {"--width", "320", "--height", "240", "--fps", "60", "--frames", "5"});
    EXPECT_EQ(quiet.Wait(), 0);
    ASSERT_TRUE(notifier.WaitFor(1));
    EXPECT_FALSE(std::filesystem::exists("dump.h264"));

    receiver->SetShowMode(1);
    SenderProcess sender(port(), {"--width", "320", "--height", "240", "--fps", "60", "--frames",
                                  "20", "--dump", "sent.h264", "--hold-input", "1"});
    ASSERT_TRUE(Eventually([&] {
        std::error_code ec;
        auto sent = std::filesystem::file_size("sent.h264", ec);
        return sender.output().find("all sent\n") != std::string::npos && !ec && sent > 0 &&
               std::filesystem::file_size("dump.h264", ec) == sent;
    }));
    sender.CloseInput();
    EXPECT_EQ(sender.Wait(), 0);
    ASSERT_TRUE(notifier.WaitFor(2));
    EXPECT_EQ(ReadFile("dump.h264"), ReadFile("sent.h264"));
}

}  // namespace
}  // namespace crest::cast
