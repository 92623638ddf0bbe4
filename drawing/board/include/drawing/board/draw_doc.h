#pragma once
// The board's drawing as a document: a snapshot of the board's picture as a
// 32-bit bitmap, and the entity list. Saved and opened as ".crd" files.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/board/entity_list.h"
#include "platform/gfx/bitmap_headers.h"

namespace crest::ink {

// Document files above this size are refused before they are read.
inline constexpr std::size_t kMaxDocumentFileBytes = std::size_t{256} << 20;

class CDrawDoc {
  public:
    CDrawDoc();
    ~CDrawDoc();
    CDrawDoc(const CDrawDoc&) = delete;
    CDrawDoc& operator=(const CDrawDoc&) = delete;

    // Takes a snapshot of the board's picture (w x h, 32-bit rows bottom-up).
    void SetSnapshot(const QImage& picture);
    // The snapshot as an image; null when there is none or it is inconsistent.
    QImage Snapshot() const;

    // The document's bytes.
    std::vector<std::uint8_t> Save() const;
    // Writes the file whole or not at all; false with the reason.
    bool SaveFile(const std::string& path, std::string* error = nullptr) const;

    // Reads a document. On success the snapshot and the entities are replaced
    // by the file's (entities without a board; the caller links them) and
    // g_nPolygonSides takes the count of the last polygon read. On failure
    // nothing of the document changes. Downloaded documents come here too.
    bool Load(const std::uint8_t* data, std::size_t len, std::string* error = nullptr);
    bool LoadFile(const std::string& path, std::string* error = nullptr);

    std::uint32_t m_nBits = 0;
    gfx::BitmapFileHeader m_bfh;
    gfx::BitmapInfoHeader m_bih;
    std::vector<std::uint8_t> m_pBits;
    CEntityList m_entities;
};

}  // namespace crest::ink
