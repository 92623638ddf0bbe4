#pragma once
// Images kept in the module's PNG resources, decoded once and cached for the
// life of the process.

#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace crest::ink {

using PngCache = std::map<int, std::unique_ptr<QImage>>;

// The process-wide cache, created empty at first use.
PngCache& GetPngCache();
// The cached image of `id`, loading it on a miss; null when it cannot be
// loaded (nothing is cached then, so a later call tries again).
const QImage* GetCachedPngImage(PngCache& cache, int id);
// Decodes resource `id`; null when it is missing, empty or not a picture.
std::unique_ptr<QImage> LoadPngResource(int id);

// Where resources come from: the bytes of resource `id`, or empty. The
// default reads "<program folder>/res/png/<id>.png".
using PngResourceSource = std::function<std::optional<std::vector<std::uint8_t>>(int id)>;
void SetPngResourceSource(PngResourceSource source);

}  // namespace crest::ink
