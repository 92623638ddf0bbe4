/*
 * Holds a board document, a picture snapshot with its bitmap headers plus the entity list, and
 * moves it between memory, bytes and files. Loading parses into a StagingBuilder and commits only
 * after ReadCrd succeeds, so a bad file leaves the current document as it was. Saving serialises
 * to memory, writes a side file and renames it over the target. Committing also updates the global
 * polygon side count, which lives outside the document.
 */
#include "drawing/board/draw_doc.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "drawing/board/crd_format.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/polygons.h"

namespace crest::ink {
namespace {

gfx::BitmapFileHeader ZeroFileHeader() {
    gfx::BitmapFileHeader h;
    h.type = 0;
    return h;
}

gfx::BitmapInfoHeader ZeroInfoHeader() {
    gfx::BitmapInfoHeader h;
    h.size = 0;
    h.planes = 0;
    return h;
}

// Builds into a staging document that replaces the real one only when the
// whole file has been read.
class StagingBuilder final : public IDrawDocBuilder {
  public:
    void OnSnapshot(const gfx::BitmapFileHeader& bfh, const gfx::BitmapInfoHeader& bih,
                    std::vector<std::uint8_t> pixels) override {
        bfh_ = bfh, bih_ = bih, pixels_ = std::move(pixels);
    }
    void OnEntityCount(std::uint32_t) override {}
    void OnEntity(std::unique_ptr<CEntity> e) override {
        // Must look at the entity before it is moved into the list. A null entry gives a null cast
        // and is skipped; with several polygons the last one read decides the side count.
        if (auto* polygon = dynamic_cast<CPolygons*>(e.get()))
            polygonSides_ = static_cast<int>(polygon->m_vertices.size());
        entities_.AppendEntity(std::move(e));
    }
    void OnItemCount(std::uint32_t) override {}

    void CommitTo(CDrawDoc& doc) {
        doc.m_bfh = bfh_;
        doc.m_bih = bih_;
        // Taken before the move on the next line, which leaves pixels_ without its size.
        doc.m_nBits = static_cast<std::uint32_t>(pixels_.size());
        doc.m_pBits = std::move(pixels_);
        doc.m_entities.RemoveAllEntities();
        // The document's list is emptied first, so the staging object is left with nothing but an
        // empty list to destroy.
        doc.m_entities.Swap(entities_);
        // Minus one means the file had no polygon, and then the current setting stays.
        if (polygonSides_ >= 0) g_nPolygonSides = polygonSides_;
    }

  private:
    gfx::BitmapFileHeader bfh_;
    gfx::BitmapInfoHeader bih_;
    std::vector<std::uint8_t> pixels_;
    CEntityList entities_;
    int polygonSides_ = -1;
};

}  // namespace

CDrawDoc::CDrawDoc() : m_bfh(ZeroFileHeader()), m_bih(ZeroInfoHeader()) {}

CDrawDoc::~CDrawDoc() {
    if (!m_entities.IsEmpty()) m_entities.RemoveAllEntities();
}

// Stores the picture as 32-bit rows without padding and rebuilds both headers to match. A 100 x 50
// picture gives m_nBits 20000 and a header size of 20054.
void CDrawDoc::SetSnapshot(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    m_nBits = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) * 4u;
    m_bfh = gfx::BitmapFileHeader{};
    m_bfh.type = 0x4D42;
    m_bfh.size = m_nBits + 54;
    // Counts the two headers, 14 + 40 bytes, and not the 4-byte pixel count that WriteCrd puts
    // between them and the pixels.
    m_bfh.offBits = 54;
    m_bih = ZeroInfoHeader();
    m_bih.size = 40;
    m_bih.width = w;
    m_bih.height = h;
    m_bih.planes = 1;
    m_bih.bitCount = 32;
    m_pBits.resize(m_nBits);
    // Rows bottom-up; each pixel B, G, R and a fourth byte.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The top row goes last: with h = 3, row 0 lands at row 2 of the buffer.
        std::uint8_t* dst = m_pBits.data() + static_cast<std::size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            dst[4 * x] = static_cast<std::uint8_t>(qBlue(src[x]));
            dst[4 * x + 1] = static_cast<std::uint8_t>(qGreen(src[x]));
            dst[4 * x + 2] = static_cast<std::uint8_t>(qRed(src[x]));
            dst[4 * x + 3] = 0;
        }
    }
}

QImage CDrawDoc::Snapshot() const {
    // Widened to 64 bits so that negating the lowest 32-bit height and multiplying the sides do
    // not overflow an int.
    const std::int64_t w = m_bih.width,
                       h = m_bih.height < 0 ? -std::int64_t{m_bih.height} : m_bih.height;
    // The loops below index the buffer by these sizes, so any mismatch returns a null image
    // instead of reading past the end.
    if (m_nBits == 0 || w <= 0 || h <= 0 || m_pBits.size() != static_cast<std::size_t>(w * h * 4))
        return {};
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    const bool bottomUp = m_bih.height > 0;
    for (int y = 0; y < h; ++y) {
        // A positive height means bottom-up rows, as SetSnapshot writes them; a loaded file may
        // have a negative height, whose rows are already in top-down order.
        const int row = bottomUp ? static_cast<int>(h) - 1 - y : y;
        const std::uint8_t* src = m_pBits.data() + static_cast<std::size_t>(row) * w * 4;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
    }
    return img;
}

std::vector<std::uint8_t> CDrawDoc::Save() const {
    std::vector<std::uint8_t> out;
    // The 64 bytes per entity are only an estimate to save reallocations; the vector grows if
    // strokes need more.
    out.reserve(kCrdPrefixSize + m_pBits.size() + 64 * m_entities.GetCount());
    WriteCrd(m_bfh, m_bih, m_pBits, m_entities, &out);
    return out;
}

// Writes the whole content beside the target first, so a failed write leaves an existing file
// untouched. The side file is removed when writing or renaming fails.
bool CDrawDoc::SaveFile(const std::string& path, std::string* error) const {
    const std::vector<std::uint8_t> bytes = Save();
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot create " + tmp;
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check has to come after it; a full disk may show up
        // only here.
        out.close();
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool CDrawDoc::Load(const std::uint8_t* data, std::size_t len, std::string* error) {
    StagingBuilder staging;
    if (!ReadCrd(data, len, staging, error)) return false;
    staging.CommitTo(*this);
    return true;
}

bool CDrawDoc::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    // The stream was opened at its end, so the position is the file size; it is checked before
    // that much memory is allocated.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxDocumentFileBytes) {
        if (error) *error = path + " is larger than a document may be";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Goes back to the start, as opening with ate left the position at the end.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return Load(bytes.data(), bytes.size(), error);
}

}  // namespace crest::ink
