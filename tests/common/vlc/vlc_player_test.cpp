// The media player on libvlc with its dummy outputs (through the setting):
// locations and paths, the three events of a real clip, a second Play and a
// Stop while the events flow.

#include "common/vlc/vlc_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "clip.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"

namespace crest::vlc {
namespace {

using namespace std::chrono_literals;

// What the callbacks saw, from libvlc's threads.
struct Events {
    std::atomic<int> playing{0};
    std::atomic<int> position{0};
    std::atomic<int> end{0};
    std::atomic<CVlcPlayer*> player{nullptr};

    void Listen(CVlcPlayer& p) {
        p.SetOnPlaying([this](CVlcPlayer* from) {
            player = from;
            ++playing;
        });
        p.SetOnPositionChanged([this](CVlcPlayer*) { ++position; });
        p.SetOnEndReached([this](CVlcPlayer*) { ++end; });
    }
    int total() const { return playing + position + end; }
};

class VlcPlayerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new harness::TempDir("vlc");
        ASSERT_TRUE(vlctest::SetVlcArguments("--vout=vdummy --aout=adummy --no-video-title-show"));
        std::string error;
        short_clip_ = vlctest::MakeClip(dir_->path(), "short.mp4", 1, &error);
        long_clip_ = vlctest::MakeClip(dir_->path(), "long.mp4", 20, &error);
        ASSERT_FALSE(short_clip_.empty()) << error;
        ASSERT_FALSE(long_clip_.empty()) << error;
        // libvlc unloads its plugins when its last instance goes, and what a
        // plugin still holds in its own data then looks lost to the leak
        // checker: one instance lives as long as the program.
        static CVlcPlayer* keeper = new CVlcPlayer;
        keeper->Play("");
    }
    static void TearDownTestSuite() { delete dir_; }

    static harness::TempDir* dir_;
    static std::string short_clip_;
    static std::string long_clip_;
};

harness::TempDir* VlcPlayerTest::dir_ = nullptr;
std::string VlcPlayerTest::short_clip_;
std::string VlcPlayerTest::long_clip_;

TEST(NetworkLocationTest, SchemesAtTheStartMakeALocation) {
    struct Case {
        const char* text;
        bool location;
    };
    for (const Case& c : {Case{"http://host/a.mp4", true}, Case{"https://host/a.mp4", true},
                          Case{"rtsp://host/live", true}, Case{"ftp://host/v.avi", true},
                          Case{"ftpvideos/a.mp4", true}, Case{"D:\\video\\a.mp4", false},
                          Case{"/home/t/a.mp4", false}, Case{"HTTP://host/a.mp4", false},
                          Case{"rstp://host/live", false}, Case{"", false}}) {
        EXPECT_EQ(IsNetworkLocation(c.text), c.location) << c.text;
    }
}

TEST_F(VlcPlayerTest, AnEmptyTextMakesNoPlayer) {
    CVlcPlayer player;
    EXPECT_FALSE(player.Play(""));
    EXPECT_FALSE(player.HasMedia());
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(VlcPlayerTest, AClipRaisesTheThreeEventsWithThePlayer) {
    CVlcPlayer player;
    Events events;
    events.Listen(player);
    ASSERT_TRUE(player.Play(short_clip_)) << player.last_error();
    ASSERT_TRUE(harness::WaitUntil([&] { return events.end > 0; }, 20s))
        << "playing " << events.playing << ", position " << events.position;
    EXPECT_EQ(events.playing, 1);
    EXPECT_GT(events.position, 0);
    EXPECT_EQ(events.end, 1);
    EXPECT_EQ(events.player, &player);
}

TEST_F(VlcPlayerTest, ASecondPlayReplacesTheFirstMedia) {
    CVlcPlayer player;
    Events events;
    events.Listen(player);
    ASSERT_TRUE(player.Play(long_clip_));
    ASSERT_TRUE(harness::WaitUntil([&] { return events.position > 0; }, 20s));
    ASSERT_TRUE(harness::WaitUntil([&] { return player.LengthMs() > 10000; }, 10s));

    ASSERT_TRUE(player.Play(short_clip_));
    // The short clip plays and ends long before the first could have.
    ASSERT_TRUE(harness::WaitUntil([&] { return events.end > 0; }, 10s));
    EXPECT_EQ(events.end, 1);
    EXPECT_EQ(events.playing, 2);
    EXPECT_LT(player.LengthMs(), 5000);
}

// Stop and the destructor detach the events before the player goes: once
// they return, no callback runs. Under AddressSanitizer a callback reaching
// a freed player shows.
TEST_F(VlcPlayerTest, StoppingDuringPlaybackEndsTheCallbacks) {
    for (int round = 0; round < 3; ++round) {
        Events events;
        {
            CVlcPlayer player;
            events.Listen(player);
            ASSERT_TRUE(player.Play(long_clip_));
            ASSERT_TRUE(harness::WaitUntil([&] { return events.position > 2; }, 20s));
            player.Stop();
            EXPECT_FALSE(player.HasMedia());
            EXPECT_FALSE(player.IsPlaying());
            const int seen = events.total();
            std::this_thread::sleep_for(200ms);
            EXPECT_EQ(events.total(), seen) << "a callback after Stop";

            // Played again, and destroyed while it plays.
            ASSERT_TRUE(player.Play(long_clip_));
            ASSERT_TRUE(harness::WaitUntil([&] { return events.position > seen + 2; }, 20s));
        }
        const int seen = events.total();
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(events.total(), seen) << "a callback after the destructor";
    }
}

}  // namespace
}  // namespace crest::vlc
