#pragma once
// What reading a saved drawing produces, in file order. The reader calls a
// builder; the document (or a test, or a converter) builds from the calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/bitmap_headers.h"

namespace crest::ink {

class CEntity;

class IDrawDocBuilder {
  public:
    virtual ~IDrawDocBuilder() = default;
    // The two headers and the pixel bytes (empty when the count was 0).
    virtual void OnSnapshot(const gfx::BitmapFileHeader& bfh, const gfx::BitmapInfoHeader& bih,
                            std::vector<std::uint8_t> pixels) = 0;
    // The entity count that follows.
    virtual void OnEntityCount(std::uint32_t count) = 0;
    // One entity, newest first; null for an empty entry.
    virtual void OnEntity(std::unique_ptr<CEntity> entity) = 0;
    // The count of embedded items (always 0 in a file the reader accepts).
    virtual void OnItemCount(std::uint32_t count) = 0;
};

}  // namespace crest::ink
