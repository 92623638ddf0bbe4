/*
 * Works out quarter turns and makes each turned picture at most once per cache, next to its source
 * file.
 */
#include "dorided/photo_turns.h"

#include <opencv2/imgcodecs.hpp>

#include "dorided/booth_log.h"
#include "dorided/image_rotation.h"
#include "dorided/photo_names.h"

namespace crest::booth {

// Left adds 270 instead of taking 90 away: 0 gives 270, and right from 270 gives 360, which wraps
// to 0.
int NextAngle(int angle, bool right) { return ((angle + (right ? 90 : 270)) % 360 + 360) % 360; }

std::string MakeTurnedPhoto(const std::string& source, int angle) {
    const cv::Mat picture = cv::imread(source, cv::IMREAD_COLOR);
    if (picture.empty()) return {};
    cv::Mat turned;
    RotateImageKeepAll(picture, turned, -angle);
    const std::string path = NewPhotoPath(FolderOf(source));
    try {
        if (cv::imwrite(path, turned)) return path;
    } catch (const cv::Exception& e) {
        BoothLog().Writef("旋转图片保存失败：%s", e.what());
    }
    return {};
}

std::string TurnedPhotoPath(const std::string& source, int angle,
                            std::array<std::string, 3>& cache) {
    if (angle == 0) return source;
    // 90, 180 and 270 map to slots 0, 1 and 2; another angle has no slot here.
    std::string& cached = cache[angle / 90 - 1];
    // A failed attempt leaves the slot empty, so the next request tries again.
    if (cached.empty()) cached = MakeTurnedPhoto(source, angle);
    return cached;
}

}  // namespace crest::booth
