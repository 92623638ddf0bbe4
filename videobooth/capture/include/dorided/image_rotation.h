#pragma once
// Turning a picture by any angle without losing any of it.

#include <opencv2/core.hpp>

namespace crest::booth {

// Turns `source` by `angle` degrees (counter-clockwise for positive angles,
// as OpenCV counts) into `destination`, which is as large as the turned
// picture's bounding box; what lies outside the picture repeats its edge.
void RotateImageKeepAll(const cv::Mat& source, cv::Mat& destination, double angle);

}  // namespace crest::booth
