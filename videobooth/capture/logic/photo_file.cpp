/*
 * Makes a packed BGR image from a camera frame and writes it to disk as a photo. SavePhotoFile
 * calls FrameToBgrImage, turns the result when an angle is given, and lets OpenCV pick the file
 * type from the extension of the path. An empty image stands for failure between the two, so a
 * frame that could not be converted ends in false, with no file written.
 */
#include "dorided/photo_file.h"

#include <spdlog/spdlog.h>

#include <opencv2/imgcodecs.hpp>

extern "C" {
#include <libswscale/swscale.h>
}

#include "dorided/image_rotation.h"

namespace crest::booth {

cv::Mat FrameToBgrImage(const AVFrame& picture, int width, int height, AVPixelFormat format,
                        SwsContext** scaler) {
    if (width <= 0 || height <= 0 || format == AV_PIX_FMT_NONE) return {};
    SwsContext* local = nullptr;
    // With a caller's scaler the context is stored there and reused while size and format stay the
    // same. Otherwise `local` holds it for this one call, and it is freed below.
    SwsContext** cache = scaler ? scaler : &local;
    *cache = sws_getCachedContext(*cache, width, height, format, width, height, AV_PIX_FMT_BGR24,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr);
    cv::Mat image;
    if (*cache) {
        image.create(height, width, CV_8UC3);
        std::uint8_t* planes[1] = {image.data};
        const int pitches[1] = {static_cast<int>(image.step)};
        sws_scale(*cache, picture.data, picture.linesize, 0, height, planes, pitches);
    }
    if (local) sws_freeContext(local);
    return image;
}

bool SavePhotoFile(const AVFrame& picture, int width, int height, AVPixelFormat format,
                   const std::string& path, int angle, SwsContext** scaler) {
    if (path.empty()) return false;
    cv::Mat image = FrameToBgrImage(picture, width, height, format, scaler);
    if (image.empty()) return false;
    if (angle != 0) {
        // OpenCV turns counter-clockwise for positive angles; the screen
        // turns clockwise.
        cv::Mat turned;
        RotateImageKeepAll(image, turned, -angle);
        image = turned;
    }
    // imwrite throws for an extension it has no encoder for, and returns false for some other
    // failures; callers get false for both.
    try {
        return cv::imwrite(path, image);
    } catch (const cv::Exception& e) {
        spdlog::warn("photo {} not written: {}", path, e.what());
        return false;
    }
}

}  // namespace crest::booth
