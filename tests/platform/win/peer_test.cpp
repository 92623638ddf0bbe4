// Messages between processes: a helper program's window, reached by handle,
// by title and by broadcast; the datagram and table formats.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>

#include "peer_directory.h"
#include "peer_wire.h"
#include "win_test_support.h"

namespace crest::win {
namespace {

using testing::CountedPayload;
using testing::PumpUntil;
using testing::RecordingWindow;

std::string PeerProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "win_peer").string();
}

// QProcess::waitForFinished is false for a process already seen to end.
bool WaitFinished(QProcess& peer) {
    return peer.state() == QProcess::NotRunning || peer.waitForFinished(10000);
}

class PeerTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureQtApplication(); }

    // Starts the helper, which answers `host`; returns its window handle.
    Hwnd StartPeer(QProcess& peer, Hwnd host, const std::string& title, bool modal = false) {
        QStringList args{QString::number(static_cast<qulonglong>(host)),
                         QString::fromStdString(title)};
        if (modal) args << "modal";
        peer.start(QString::fromStdString(PeerProgram()), args);
        if (!peer.waitForStarted(10000) || !peer.waitForReadyRead(10000)) return 0;
        const QByteArray line = peer.readLine().trimmed();
        if (!line.startsWith("READY ")) return 0;
        return static_cast<Hwnd>(line.mid(6).toULongLong());
    }
};

TEST_F(PeerTest, MessagesReachAWindowOfAnotherProcessByHandleTitleAndBroadcast) {
    RecordingWindow host("PeerHostWnd");
    QProcess peer;
    const std::string title = "PeerWnd-" + std::to_string(getpid());
    const Hwnd remote = StartPeer(peer, host.hwnd(), title);
    ASSERT_NE(remote, 0u) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(ProcessOfWindow(remote), static_cast<int>(peer.processId()));

    // The other program's window is found by title, with its class.
    EXPECT_EQ(FindWindowByTitle(title), remote);
    EXPECT_EQ(FindWindowContaining("WinPeer", "PeerWnd-"), remote);
    // ... but not by a lookup of this process's own windows.
    EXPECT_EQ(FindProcessWindowByTitle(title), 0u);
    EXPECT_EQ(FindProcessWindowByTitle("peerhostwnd"), host.hwnd());
    auto info = GetWindowInfo(remote);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->class_name, "WinPeer");
    EXPECT_TRUE(IsWindow(remote));

    // By handle: integers go over and come back.
    EXPECT_TRUE(PostMessage(remote, kWmUser + 1, 21, -4));
    ASSERT_TRUE(PumpUntil([&] { return !host.seen(kWmUser + 2).empty(); }));
    EXPECT_EQ(host.seen(kWmUser + 2)[0].wparam, 42u);
    EXPECT_EQ(host.seen(kWmUser + 2)[0].lparam, -8);

    // A broadcast of a registered message reaches both processes' windows.
    const MessageId ping = RegisterWindowMessage("CrestPeerPing");
    EXPECT_TRUE(PostMessage(kHwndBroadcast, ping, 5));
    ASSERT_TRUE(PumpUntil([&] { return !host.seen(kWmUser + 3).empty(); }));
    EXPECT_EQ(host.seen(kWmUser + 3)[0].wparam, 5u);
    EXPECT_EQ(host.seen(ping).size(), 1u);

    // Showing a window of another process reaches its proc.
    EXPECT_TRUE(ShowWindow(remote, true));
    ASSERT_TRUE(PumpUntil([&] { return !host.seen(kWmUser + 4).empty(); }));
    EXPECT_TRUE(IsWindowVisible(remote));

    // A payload cannot leave the process: the post fails and hands it back.
    std::atomic<int> destroyed{0};
    PostResult refused =
        PostMessage(remote, kWmUser + 1, 0, 0, std::make_unique<CountedPayload>(&destroyed, 1));
    EXPECT_FALSE(refused);
    ASSERT_NE(refused.payload, nullptr);
    refused.payload.reset();
    EXPECT_EQ(destroyed, 1);

    // Closing it ends the program; its window is gone and posts to it fail.
    EXPECT_TRUE(PostMessage(remote, kWmClose));
    ASSERT_TRUE(WaitFinished(peer));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_FALSE(IsWindow(remote));
    EXPECT_FALSE(PostMessage(remote, kWmUser + 1));
    EXPECT_EQ(FindWindowByTitle(title), 0u);
    EXPECT_FALSE(
        std::filesystem::exists(detail::PeerSocketPath(static_cast<int>(peer.processId()))));
}

TEST_F(PeerTest, AModalWindowOwnedByAWindowOfAnotherProcessDisablesItMeanwhile) {
    RecordingWindow host("BoothOwnerWnd");
    QProcess peer;
    const Hwnd remote = StartPeer(peer, host.hwnd(), "DoridedFrame", true);
    ASSERT_NE(remote, 0u) << peer.readAllStandardError().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowEnabled(host.hwnd()); }));
    EXPECT_EQ(GetOwner(remote), host.hwnd());

    // WM_CLOSE to the frame by its title, from here, ends the other program.
    EXPECT_TRUE(PostMessage(FindWindowByTitle("DoridedFrame"), kWmClose));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(host.hwnd()); }));
    ASSERT_TRUE(WaitFinished(peer));
    EXPECT_EQ(peer.exitCode(), 0);  // the loop ended by destruction, without a result
    EXPECT_TRUE(PumpUntil([&] { return host.seen(kWmEnable).size() == 2; }));
}

// A drag moves a window on every mouse move: the table that the other
// processes read is written at most once per turn of the loop for moves,
// and holds the last place once the turn ends. Other changes are written at
// once, as a peer may read them before this loop turns again.
TEST_F(PeerTest, MovesAreWrittenAtMostOncePerLoopTurn) {
    RecordingWindow window("DraggedWnd");
    const auto published = [&] {
        for (const WindowInfo& w : detail::ReadPeerTable(getpid()))
            if (w.hwnd == window.hwnd()) return w;
        return WindowInfo{};
    };
    EXPECT_EQ(published().title, "DraggedWnd");  // a new window is published at once
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    const int before = detail::PeerTableWrites();
    for (int i = 1; i <= 50; ++i) MoveWindow(window.hwnd(), {i, i, 300, 200});
    EXPECT_EQ(detail::PeerTableWrites(), before + 1);  // the first move, at once
    EXPECT_EQ(published().rect, (Rect{1, 1, 300, 200}));
    SetWindowText(window.hwnd(), "Dragged");  // written at once, with the moves so far
    EXPECT_EQ(published().title, "Dragged");
    EXPECT_EQ(published().rect, (Rect{50, 50, 300, 200}));
    MoveWindow(window.hwnd(), {60, 60, 300, 200});
    EXPECT_EQ(published().rect, (Rect{50, 50, 300, 200}));
    const int burst = detail::PeerTableWrites();
    ASSERT_TRUE(PumpUntil([&] { return published().rect == Rect{60, 60, 300, 200}; }));
    EXPECT_EQ(detail::PeerTableWrites(), burst + 1);  // the turn's end wrote the rest
}

TEST_F(PeerTest, APostToAProcessThatIsGoneFails) {
    const Hwnd nobody = (static_cast<Hwnd>(4194000) << 24) | 1;  // a pid no process holds
    EXPECT_FALSE(PostMessage(nobody, kWmUser));
    EXPECT_FALSE(IsWindow(nobody));
    EXPECT_FALSE(ShowWindow(nobody, true));
}

TEST_F(PeerTest, DatagramsDecodeOnlyWhole) {
    const detail::WireMessage message{detail::WireKind::kPost, (Hwnd{77} << 24) | 3, 3082,
                                      ~Wparam{0}, -123456789};
    const auto bytes = detail::EncodeWire(message);
    EXPECT_EQ(detail::DecodeWire(bytes.data(), bytes.size()), message);
    EXPECT_FALSE(detail::DecodeWire(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(detail::DecodeWire(nullptr, 0));
    for (std::size_t at : {0u, 4u, 20u}) {
        auto bad = bytes;
        bad[at] ^= 0x5A;
        EXPECT_FALSE(detail::DecodeWire(bad.data(), bad.size())) << "byte " << at;
    }
}

TEST_F(PeerTest, TablesKeepAwkwardTitlesAndSkipForeignOrTornLines) {
    WindowInfo w;
    w.hwnd = (Hwnd{1234} << 24) | 9;
    w.class_name = "C\tMain%Wnd";
    w.title = "课堂讲解\nline 2\r";
    w.visible = true;
    w.rect = {1, -2, 3, 4};
    w.thread = 6;
    const std::string text = detail::FormatPeerTable({w});
    auto parsed = detail::ParsePeerTable(text, 1234);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].title, w.title);
    EXPECT_EQ(parsed[0].class_name, w.class_name);
    EXPECT_EQ(parsed[0].rect, w.rect);
    EXPECT_TRUE(parsed[0].visible);
    EXPECT_EQ(parsed[0].pid, 1234);
    // A handle of another process is not believed; a line without its end is ignored.
    EXPECT_TRUE(detail::ParsePeerTable(text, 1235).empty());
    EXPECT_TRUE(detail::ParsePeerTable(text.substr(0, text.size() - 1), 1234).empty());
    EXPECT_TRUE(detail::ParsePeerTable("garbage\n1\t2\n", 1234).empty());
}

}  // namespace
}  // namespace crest::win
