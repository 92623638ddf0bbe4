/*
 * Turns a board document into bytes and back: two bitmap headers, a byte count with the picture's
 * pixels, the entity list and a closing item count. Each field passes singly through the archive
 * classes, so the call order in a Read helper is the file layout and must match its Write twin.
 * Parsed parts go to the builder at once, while a malformed file raises ArchiveError, which
 * ReadCrd turns into false and a message.
 */
#include "drawing/board/crd_format.h"

#include <cstdlib>

#include "drawing/board/archive.h"
#include "drawing/board/entity.h"
#include "drawing/board/entity_factory.h"
#include "drawing/board/entity_list.h"

namespace crest::ink {
namespace {

// Takes 14 bytes field by field; a struct copy could include padding between the 2-byte type and
// the 4-byte size.
gfx::BitmapFileHeader ReadFileHeader(ArchiveReader& ar) {
    gfx::BitmapFileHeader h;
    h.type = ar.ReadU16();
    h.size = ar.ReadU32();
    h.reserved1 = ar.ReadU16();
    h.reserved2 = ar.ReadU16();
    h.offBits = ar.ReadU32();
    return h;
}

gfx::BitmapInfoHeader ReadInfoHeader(ArchiveReader& ar) {
    gfx::BitmapInfoHeader h;
    h.size = ar.ReadU32();
    h.width = ar.ReadI32();
    h.height = ar.ReadI32();
    h.planes = ar.ReadU16();
    h.bitCount = ar.ReadU16();
    h.compression = ar.ReadU32();
    h.sizeImage = ar.ReadU32();
    h.xPelsPerMeter = ar.ReadI32();
    h.yPelsPerMeter = ar.ReadI32();
    h.clrUsed = ar.ReadU32();
    h.clrImportant = ar.ReadU32();
    return h;
}

void WriteFileHeader(ArchiveWriter& ar, const gfx::BitmapFileHeader& h) {
    ar.WriteU16(h.type);
    ar.WriteU32(h.size);
    ar.WriteU16(h.reserved1);
    ar.WriteU16(h.reserved2);
    ar.WriteU32(h.offBits);
}

void WriteInfoHeader(ArchiveWriter& ar, const gfx::BitmapInfoHeader& h) {
    ar.WriteU32(h.size);
    ar.WriteI32(h.width);
    ar.WriteI32(h.height);
    ar.WriteU16(h.planes);
    ar.WriteU16(h.bitCount);
    ar.WriteU32(h.compression);
    ar.WriteU32(h.sizeImage);
    ar.WriteI32(h.xPelsPerMeter);
    ar.WriteI32(h.yPelsPerMeter);
    ar.WriteU32(h.clrUsed);
    ar.WriteU32(h.clrImportant);
}

// The smallest list entry: a null tag.
constexpr std::size_t kMinObjectBytes = 2;

void ReadDocument(ArchiveReader& ar, IDrawDocBuilder& builder) {
    const gfx::BitmapFileHeader bfh = ReadFileHeader(ar);
    const gfx::BitmapInfoHeader bih = ReadInfoHeader(ar);
    const std::uint32_t nBits = ar.ReadU32();
    if (nBits != 0) {
        // Computed in 64 bits from absolute values, as a negative height is legal and marks rows
        // stored top-down: 100 x -50 expects 20000 bytes.
        const std::uint64_t expected = static_cast<std::uint64_t>(std::llabs(bih.width)) *
                                       static_cast<std::uint64_t>(std::llabs(bih.height)) * 4u;
        if (expected != nBits)
            throw ArchiveError("the pixel count does not match the picture size");
    }
    // Runs before the pixel vector is made, so an overstated size can be refused before memory is
    // spent on it.
    ar.RequireBytes(nBits, 1);
    builder.OnSnapshot(bfh, bih, ar.ReadByteVector(nBits));

    const std::uint32_t count = ar.ReadCount();
    ar.RequireBytes(count, kMinObjectBytes);
    builder.OnEntityCount(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The name filter searches the same table as CreateEntity. An empty name is a null entry,
        // still reported so that the builder gets count entries.
        const std::string name = ar.ReadObjectTag(&IsEntityClassName);
        if (name.empty()) {
            builder.OnEntity(nullptr);
            continue;
        }
        std::unique_ptr<CEntity> e = CreateEntity(name);
        // No entry length is read here, so Serialize must consume exactly what its writer produced
        // or the next tag is read out of step.
        e->Serialize(ar);
        builder.OnEntity(std::move(e));
    }
    // This check can fail after every entity has been delivered, so a builder must not publish its
    // result before ReadCrd returns true.
    const std::uint32_t items = ar.ReadU32();
    if (items != 0) throw ArchiveError("the document carries embedded items");
    builder.OnItemCount(items);
}

}  // namespace

bool ReadCrd(const std::uint8_t* data, std::size_t len, IDrawDocBuilder& builder,
             std::string* error) {
    // Declared outside the try block so that the handler can still report the position reached.
    ArchiveReader ar(data, len);
    try {
        ReadDocument(ar, builder);
        return true;
    } catch (const ArchiveError& e) {
        if (error)
            *error = std::string(e.what()) + " (at byte " + std::to_string(ar.Position()) + ")";
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return false;
}

void WriteCrd(const gfx::BitmapFileHeader& bfh, const gfx::BitmapInfoHeader& bih,
              const std::vector<std::uint8_t>& pixels, const CEntityList& entities,
              std::vector<std::uint8_t>* out) {
    ArchiveWriter ar(out);
    WriteFileHeader(ar, bfh);
    WriteInfoHeader(ar, bih);
    ar.WriteU32(static_cast<std::uint32_t>(pixels.size()));
    ar.WriteBytes(pixels.data(), pixels.size());
    // The list writes its live entities only, so erased and cleared ones do not come back on
    // loading.
    entities.Serialize(ar);
    ar.WriteU32(0);  // embedded items: the board never has any
}

}  // namespace crest::ink
