// The decoder on several threads gives the pictures one thread gives, in
// the same order, and holds none back once it is settled.

#include "screencast/h264_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "h264_encoder.h"
#include "screencast/cast_log.h"
#include "screencast/nal_scan.h"
#include "test_picture.h"

namespace crest::cast {
namespace {

// What a picture looks like, in a few numbers: its size and a sum over its
// three planes.
struct PictureSum {
    int width = 0;
    int height = 0;
    std::uint64_t sum = 0;
    bool operator==(const PictureSum&) const = default;
};

class SumSink : public FrameSink {
  public:
    void OnFrame(const AVFrame& picture) override {
        PictureSum p{picture.width, picture.height, 0};
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane == 0 ? picture.width : (picture.width + 1) / 2;
            const int h = plane == 0 ? picture.height : (picture.height + 1) / 2;
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* row = picture.data[plane] + y * picture.linesize[plane];
                for (int x = 0; x < w; ++x) p.sum = p.sum * 31 + row[x];
            }
        }
        pictures.push_back(p);
    }
    void OnClear() override {}
    std::vector<PictureSum> pictures;
};

// A stream as a tablet sends it: a key frame every `gop` pictures, and a
// turn (the picture's width and height swap, with new parameter sets) every
// `turn_every` pictures.
std::vector<std::vector<std::uint8_t>> Stream(int count, int gop, int turn_every) {
    std::vector<std::vector<std::uint8_t>> frames;
    bool portrait = false;
    auto make = [&] {
        const int w = portrait ? 240 : 432;
        const int h = portrait ? 432 : 240;
        return std::make_unique<sender::H264Encoder>(
            sender::EncoderOptions{w, h, 60, gop, 2000000});
    };
    auto encoder = make();
    for (int i = 0; i < count; ++i) {
        if (turn_every > 0 && i > 0 && i % turn_every == 0) {
            portrait = !portrait;
            encoder = make();
        }
        sender::DrawTestPicture(*encoder->picture(), i, 2);
        frames.push_back(encoder->Encode(i));
    }
    return frames;
}

// `count` pictures of `width` x `height`, the first a key frame.
std::vector<std::vector<std::uint8_t>> Frames(int width, int height, int count) {
    sender::H264Encoder encoder({width, height, 60, 30, 2000000});
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        sender::DrawTestPicture(*encoder.picture(), i, 2);
        frames.push_back(encoder.Encode(i));
    }
    return frames;
}

// The units of a key frame before its first slice: its parameter sets.
std::vector<std::uint8_t> LeadingUnits(const std::vector<std::uint8_t>& frame) {
    for (std::size_t i = 0; i + 4 < frame.size(); ++i) {
        if (frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 1) {
            const int type = frame[i + 3] & 0x1f;
            if (type >= 1 && type <= 5) {
                const std::size_t start = (i > 0 && frame[i - 1] == 0) ? i - 1 : i;
                return {frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(start)};
            }
        }
    }
    return {};
}

std::vector<PictureSum> OneThread(const std::vector<std::vector<std::uint8_t>>& frames) {
    H264Decoder decoder(1);
    SumSink sink;
    for (const auto& f : frames) decoder.Decode(f, sink);
    return sink.pictures;
}

class H264DecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        SetCastLogBase(::testing::TempDir());
    }
};

// Settled after each frame (a live stream: nothing waits), every frame's
// picture is out before the next frame goes in; sent one after another (a
// backlog), they come out in parallel and all of them after one settle.
// Either way the pictures are those one thread makes, in order, through
// key frames and turns.
TEST_F(H264DecoderTest, ThreadsGiveTheSamePicturesAndHoldNoneBack) {
    const auto frames = Stream(90, 20, 35);
    const auto expected = OneThread(frames);
    ASSERT_EQ(expected.size(), frames.size());
    for (int threads : {0, 2, 4, 9}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        {
            H264Decoder decoder(threads);
            ASSERT_TRUE(decoder.ok());
            if (threads != 0) {
                EXPECT_EQ(decoder.threads(), threads);
            }
            EXPECT_EQ(decoder.depth(), decoder.threads() - 1) << "frames decoded in parallel";
            SumSink sink;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                ASSERT_TRUE(decoder.Decode(frames[i], sink));
                decoder.Settle(sink);
                ASSERT_EQ(sink.pictures.size(), i + 1) << "picture of frame " << i << " held back";
            }
            EXPECT_EQ(sink.pictures, expected);
        }
        {
            H264Decoder decoder(threads);
            SumSink sink;
            for (const auto& f : frames) ASSERT_TRUE(decoder.Decode(f, sink));
            EXPECT_GE(sink.pictures.size() + decoder.depth(), frames.size());
            decoder.Settle(sink);
            EXPECT_EQ(sink.pictures, expected);
        }
    }
}

// A frame that makes no picture (cut short on the way, or parameter sets
// alone) costs no more than the decoder's depth in empty units, and the
// pictures around it still come out at once.
TEST_F(H264DecoderTest, FramesWithoutAPictureDoNotHoldTheOthers) {
    auto frames = Stream(40, 40, 0);
    // Frame 10 loses its second half; frame 20 is preceded by its parameter
    // sets alone, sent as a frame of their own.
    frames[10].resize(frames[10].size() / 2);
    const std::vector<std::uint8_t> parameter_sets = LeadingUnits(frames[0]);
    ASSERT_EQ(ClassifyFrame(parameter_sets), FrameKind::kConfig);
    H264Decoder decoder(4);
    SumSink sink;
    std::size_t with_picture = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == 20) {
            decoder.Decode(parameter_sets, sink);
            decoder.Settle(sink);
        }
        decoder.Decode(frames[i], sink);
        const auto settles = decoder.stats().settles;
        decoder.Settle(sink);
        EXPECT_LE(decoder.stats().settles - settles, static_cast<std::uint64_t>(decoder.depth()));
        if (i != 10) ++with_picture;
        EXPECT_GE(sink.pictures.size(), with_picture) << "after frame " << i;
    }
}

// After a flush the decoder takes a new stream from its key frame on, with
// nothing of the old one left inside.
TEST_F(H264DecoderTest, FlushStartsANewStream) {
    const auto first = Stream(12, 30, 0);
    const auto second = Stream(8, 30, 0);
    H264Decoder decoder(4);
    SumSink sink;
    for (const auto& f : first) decoder.Decode(f, sink);  // some still inside
    decoder.Flush();
    const std::size_t before = sink.pictures.size();
    for (const auto& f : second) decoder.Decode(f, sink);
    decoder.Settle(sink);
    ASSERT_EQ(sink.pictures.size(), before + second.size());
    const std::vector<PictureSum> shown(sink.pictures.begin() + before, sink.pictures.end());
    EXPECT_EQ(shown, OneThread(second));
}

// A stream may announce a picture up to a 4096 x 2160 screen, either way up.
// One that announces a larger picture, from the start or after smaller
// pictures, is refused from that frame on and none of its pictures is
// decoded; a flush takes a new stream again.
TEST_F(H264DecoderTest, PicturesLargerThanTheLargestScreenAreRefused) {
    struct Case {
        int width;
        int height;
        bool refused;
    };
    const auto small = Frames(320, 240, 2);
    for (const Case c : {Case{4096, 2160, false}, Case{2160, 4096, false}, Case{4112, 2160, true},
                         Case{4096, 2176, true}, Case{2176, 4096, true}, Case{1080, 4112, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto frames = Frames(c.width, c.height, 2);
        H264Decoder decoder(4);
        SumSink sink;
        for (const auto& f : small) ASSERT_TRUE(decoder.Decode(f, sink));
        decoder.Settle(sink);
        ASSERT_EQ(sink.pictures.size(), small.size());
        for (const auto& f : frames) EXPECT_EQ(decoder.Decode(f, sink), !c.refused);
        decoder.Settle(sink);
        EXPECT_EQ(decoder.refused(), c.refused);
        EXPECT_EQ(sink.pictures.size(), small.size() + (c.refused ? 0 : frames.size()));
        if (!c.refused) {
            EXPECT_EQ(sink.pictures.back().width, c.width);
            EXPECT_EQ(sink.pictures.back().height, c.height);
            continue;
        }
        EXPECT_EQ(decoder.announced().width, c.width);
        EXPECT_EQ(decoder.announced().height, c.height);
        EXPECT_FALSE(decoder.Decode(small[0], sink)) << "refused until a flush";
        decoder.Flush();
        EXPECT_FALSE(decoder.refused());
        for (const auto& f : small) EXPECT_TRUE(decoder.Decode(f, sink));
        decoder.Settle(sink);
        EXPECT_EQ(sink.pictures.size(), 2 * small.size());
    }
}

}  // namespace
}  // namespace crest::cast
