// Random bytes as a saved drawing: the reader must fail cleanly or build a
// document that saves and reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drawing/board/draw_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    crest::ink::CDrawDoc doc;
    if (!doc.Load(data, size)) {
        if (doc.m_entities.GetCount() != 0 || doc.m_nBits != 0) std::abort();  // left as it was
        return 0;
    }
    const std::vector<std::uint8_t> saved = doc.Save();
    crest::ink::CDrawDoc again;
    if (!again.Load(saved.data(), saved.size())) std::abort();
    if (again.m_entities.LiveCount() != doc.m_entities.LiveCount()) std::abort();
    return 0;
}
