#pragma once
// Quarter turns of a photo: each angle's picture is made once from the file
// the photo was taken as and kept beside it.

#include <array>
#include <string>

namespace crest::booth {

// The angle after a quarter turn: right (true) 0 → 90 → 180 → 270 → 0,
// left the other way.
int NextAngle(int angle, bool right);

// Writes `source` turned clockwise by `angle` (90, 180 or 270) as a JPEG
// into its folder under a new photo name; returns that path, or "" when the
// source cannot be read as a picture or the file cannot be written.
std::string MakeTurnedPhoto(const std::string& source, int angle);

// The picture to show at `angle`: the source at 0, else the cached copy of
// that angle, made first when there is none yet (the cache keeps it; it
// stays empty when making it failed).
std::string TurnedPhotoPath(const std::string& source, int angle,
                            std::array<std::string, 3>& cache);

}  // namespace crest::booth
