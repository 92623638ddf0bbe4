// Feeds outside bytes to the picture readers: the first byte picks the BMP
// reader, the DIB reader (a clipboard picture) or the reader of every format,
// the rest is the file. A reader either gives a picture or says why not, and
// never reads past the bytes it was given.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/bmp_codec.h"
#include "platform/gfx/image_codec.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Judge(bool read, const QImage& image, const std::string& why) {
    if (read) {
        Check(!image.isNull() && image.width() > 0 && image.height() > 0);
    } else {
        Check(!why.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A copy of just the file's length, so a read past its end is seen.
    const std::vector<std::uint8_t> file(data + 1, data + size);
    QImage image;
    std::string why;
    switch (data[0] % 3) {
        case 0:
            Judge(crest::gfx::DecodeBmp(file.data(), file.size(), &image, &why), image, why);
            break;
        case 1:
            Judge(crest::gfx::DecodeDib(file.data(), file.size(), 0, &image, &why), image, why);
            break;
        default:
            Judge(crest::gfx::DecodeImage(file.data(), file.size(), &image, &why), image, why);
            break;
    }
    return 0;
}
