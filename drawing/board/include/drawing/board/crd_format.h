#pragma once
// The ".crd" drawing document, byte for byte (little-endian):
//
//   0    14  bitmap file header   type u16, size u32, reserved u16 x2, bits offset u32
//   14   40  bitmap info header
//   54    4  pixel byte count n (u32); 0 when no snapshot was taken
//   58    n  pixels: 32-bit rows (B, G, R, x), bottom-up
//   58+n     entity list: count (u16, or FFFF + u32), then each live entity
//            as an archived object (archive.h), newest first; a body is the
//            class fields followed by the six base fields
//   ...   4  count of embedded items (u32), 0
//
// Reading checks every size against the bytes left: the pixel count must be
// width x height x 4 of the info header (or 0), element counts and string
// lengths must fit in what follows, and a non-zero item count is refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/board/draw_doc_builder.h"

namespace crest::ink {

class CEntityList;

inline constexpr std::size_t kCrdPrefixSize = 58;

// Parses a whole document into `builder`. False, with the reason, when the
// bytes do not match the format; the builder may have seen part of it.
bool ReadCrd(const std::uint8_t* data, std::size_t len, IDrawDocBuilder& builder,
             std::string* error = nullptr);

// Appends the document's bytes to `out`.
void WriteCrd(const gfx::BitmapFileHeader& bfh, const gfx::BitmapInfoHeader& bih,
              const std::vector<std::uint8_t>& pixels, const CEntityList& entities,
              std::vector<std::uint8_t>* out);

}  // namespace crest::ink
