/*
 * Loads pictures by number, decodes them and keeps them in a cache. A miss in GetCachedPngImage
 * goes to LoadPngResource, which asks the current source for the bytes. That source is one
 * function for the whole process; until another is set, it reads files under the program folder.
 */
#include "drawing/board/png_cache.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

std::optional<std::vector<std::uint8_t>> ReadProgramResource(int id) {
    const std::string path = proc::ProgramFolder() + "/res/png/" + std::to_string(id) + ".png";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

PngResourceSource& Source() {
    static PngResourceSource source = ReadProgramResource;
    return source;
}

}  // namespace

void SetPngResourceSource(PngResourceSource source) {
    // An empty function brings back the program folder reader, so LoadPngResource can call the
    // source without checking it.
    Source() = source ? std::move(source) : PngResourceSource(ReadProgramResource);
}

PngCache& GetPngCache() {
    static PngCache* cache = new PngCache;  // lives until the process ends
    return *cache;
}

std::unique_ptr<QImage> LoadPngResource(int id) {
    const auto bytes = Source()(id);
    if (!bytes || bytes->empty()) return nullptr;
    auto image = std::make_unique<QImage>();
    if (!gfx::DecodeImage(bytes->data(), bytes->size(), image.get()) || image->isNull())
        return nullptr;
    return image;
}

const QImage* GetCachedPngImage(PngCache& cache, int id) {
    if (const auto it = cache.find(id); it != cache.end()) return it->second.get();
    std::unique_ptr<QImage> image = LoadPngResource(id);
    // A failure is not cached, so the next call for this id tries again.
    if (!image) return nullptr;
    return cache.emplace(id, std::move(image)).first->second.get();
}

}  // namespace crest::ink
