// Random bytes as a BMP picture (a background, or one downloaded from the
// web): the reader must fail cleanly or give a picture of the size it names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drawing/board/board_background.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    crest::ink::BoardBackground picture;
    std::string why;
    if (!crest::ink::DecodeBitmapFile(data, size, &picture, &why)) {
        if (!picture.picture.isNull() || why.empty()) std::abort();  // left as it was, and said why
        return 0;
    }
    if (picture.picture.isNull() || picture.width != picture.picture.width() ||
        picture.height != picture.picture.height())
        std::abort();
    return 0;
}
