#pragma once
// One camera turned into a live picture: opened through the platform's
// camera input, decoded on a thread of its own, brightened through an eq
// filter graph, turned by quarter turns, converted to planar YUV 4:2:0 and
// handed to a frame sink (the SDL renderer of the video window); photos of
// the current picture are written through OpenCV.
//
//   CFFmpegHelper camera;
//   camera.SetFrameSinkFactory(MakeSdlRenderer);
//   if (camera.OpenVideoDevice("Doc Camera", "1280*720", renderWindow, 0)) {
//       camera.SetKeepSettings(true, true);
//       camera.StartDecoding();
//   }
//   camera.TakePhoto("/tmp/a.jpg");
//   camera.Stop();
//
// Threads: the interface calls come from the booth's windows (the GUI
// thread, or a worker that switches cameras); the decoding thread reads the
// settings they leave once per picture. Flags are atomics; the photo path,
// the filter description and the error text are guarded by mutex_.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "dorided/capture_settings.h"
#include "dorided/frame_sink.h"
#include "platform/media/av_ptr.h"
#include "platform/win/types.h"

namespace crest::booth {

class CFFmpegHelper {
  public:
    explicit CFFmpegHelper(CaptureSettings settings = {});
    // Stops decoding and closes the camera.
    ~CFFmpegHelper();
    CFFmpegHelper(const CFFmpegHelper&) = delete;
    CFFmpegHelper& operator=(const CFFmpegHelper&) = delete;

    // The sinks of the streams opened from now on; without one the pictures
    // are decoded and shown nowhere.
    void SetFrameSinkFactory(FrameSinkFactory factory);

    // Opens the camera `name` (its position in the whole camera list is
    // `index`) at the picture size `size` ("W*H" as the size list gives it),
    // to be drawn for `window`; the decoder is ready, decoding starts with
    // StartDecoding. False with the reason in GetErrorText; a missing name,
    // size or window leaves the error text as it was. A camera still open is
    // stopped and closed first.
    bool OpenVideoDevice(const std::string& name, const std::string& size, win::Hwnd window,
                         int index);
    std::string GetErrorText() const;
    // Which settings survive Close and the next open.
    void SetKeepSettings(bool keepRotation, bool keepBrightness);
    // Starts the decoding thread of the opened camera.
    void StartDecoding();
    // False once stopped; true while decoding and after the stream ended by
    // itself (the last picture stays shown until Stop).
    bool IsRunning() const { return !stopped_; }
    // Ends the decoding thread (waiting for it) and closes the camera.
    void Stop();
    void Close();

    void SetBrightness(int value);
    int GetBrightness() const { return brightness_; }
    bool IsFilterOn() const { return filterOn_; }
    std::string GetFilterDescription() const;
    // A quarter turn to the left (true) or the right.
    void Rotate(bool left);
    // The turn in degrees clockwise: 0, 90, 180 or 270.
    int GetRotation() const { return angle_; }

    // Writes the next decoded picture (before brightness, turned like the
    // screen) to `path` and waits for it; true when the file was written.
    // False at once without a path or when stopped, and false when decoding
    // ends or the time-out passes first.
    bool TakePhoto(const std::string& path);

    // The device number (ordinal among cameras of that name) of the last open.
    int GetDeviceNumber() const { return deviceNumber_; }

  private:
    struct Loop;
    void Reset();
    bool FindVideo();
    void SetError(std::string text);
    void DecodeLoop();
    bool HandlePicture(Loop& loop, AVFrame* decoded, CaptureSettings::Clock::time_point readAt);
    void TakeRequestedPhoto(Loop& loop, const AVFrame& decoded);
    void EndLoop();

    const CaptureSettings settings_;
    FrameSinkFactory sinkFactory_;

    // Interface side; the decoding thread reads them only while it runs.
    media::AvInputPtr input_;
    media::AvCodecContextPtr codec_;
    int streamIndex_ = 0;
    win::Hwnd target_ = 0;
    std::thread thread_;
    std::atomic<int> deviceNumber_{0};

    // Handed between the threads.
    std::atomic<bool> keepRotation_{false};
    std::atomic<bool> keepBrightness_{false};
    std::atomic<bool> stopped_{true};
    std::atomic<bool> decodeEnded_{true};
    std::atomic<bool> photoRequested_{false};
    std::atomic<bool> filterOn_{false};
    std::atomic<bool> filterRebuild_{false};
    std::atomic<int> brightness_{50};
    std::atomic<bool> rebuildRenderer_{false};
    std::atomic<bool> showWindowOnRebuild_{false};
    std::atomic<int> angle_{0};

    mutable std::mutex mutex_;
    std::condition_variable photoDone_;  // with mutex_
    std::string errorText_;              // guarded by mutex_
    std::string photoPath_;              // guarded by mutex_
    std::uint64_t photoRequest_ = 0;     // guarded by mutex_: the request being served
    std::optional<bool> photoResult_;    // guarded by mutex_: of request photoRequest_
    std::string filterDescription_;      // guarded by mutex_
};

}  // namespace crest::booth
