#include "dorided/image_rotation.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace crest::booth {

void RotateImageKeepAll(const cv::Mat& source, cv::Mat& destination, double angle) {
    if (source.empty()) {
        destination.release();
        return;
    }
    // Pad to a square that holds the picture at every angle, repeating its
    // edge, turn the square about its centre and cut the turned picture's
    // bounding box out of its middle.
    const int side = static_cast<int>(std::max(source.cols, source.rows) * 1.414);
    const int top = (side - source.rows) / 2;
    const int left = (side - source.cols) / 2;
    cv::Mat padded;
    cv::copyMakeBorder(source, padded, top, top, left, left, cv::BORDER_REPLICATE);
    const cv::Point2f centre(static_cast<float>(padded.cols / 2),
                             static_cast<float>(padded.rows / 2));
    const cv::Mat turn = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::warpAffine(padded, padded, turn, padded.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar());
    const float radians = static_cast<float>(angle * CV_PI / 180.0);
    const float c = std::fabs(std::cos(radians));
    const float s = std::fabs(std::sin(radians));
    const int w = static_cast<int>(source.cols * c + source.rows * s);
    const int h = static_cast<int>(source.cols * s + source.rows * c);
    const cv::Rect box((padded.cols - w) / 2, (padded.rows - h) / 2, w, h);
    padded(box & cv::Rect(0, 0, padded.cols, padded.rows)).copyTo(destination);
}

}  // namespace crest::booth
