/*
 * Turns encoded picture bytes and files into QImage and back. Loading goes from LoadImageFile to
 * DecodeImage, which judges the format by the leading bytes and ignores the file name; saving
 * takes the format asked for, or the one the extension names. BMP goes to its own codec and the
 * rest through Qt's reader and writer. Saving encodes fully in memory before WriteWhole touches
 * the disk. Failures return false and leave the reason in the error string, if one was given.
 */
#include "platform/gfx/image_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/gfx/bmp_codec.h"

namespace crest::gfx {
namespace {

// Returns false so that callers can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The process's umask, read without changing it (022 when unknown).
mode_t CurrentUmask() {
    // umask() can only tell the mask by setting a new one, which other threads creating files
    // would feel in between, so it is read from procfs.
    FILE* f = std::fopen("/proc/self/status", "r");
    unsigned mask = 022;
    if (f != nullptr) {
        char line[128];
        while (std::fgets(line, sizeof line, f) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        std::fclose(f);
    }
    return static_cast<mode_t>(mask);
}

// Writes `bytes` to a new file beside `path` and puts it in place only when
// every byte was written, so a failing disk never leaves a cut file there.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string* error) {
    // The temporary file must be in the same directory because rename cannot cross file systems.
    // mkostemp writes the unique suffix over the Xs in this buffer.
    std::string name = path + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "cannot write " + path + ": " + std::strerror(errno));
    // The file keeps the mode of the one it replaces, or gets the usual one.
    struct stat old {};
    // mkostemp creates the file readable by its owner only, so the mode has to be set. For a new
    // file under umask 022 it is 0666 & ~022 = 0644.
    const mode_t mode =
        stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    fchmod(fd, mode);
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    int failure = 0;
    while (left > 0) {
        const ssize_t n = write(fd, at, left);
        // An interrupted write is tried again, and a short one goes on from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    // close can report a write error that came late, so it is checked before the rename. The first
    // failure is the one kept.
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(name.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        // The reason was saved in failure, so unlink may change errno without harm.
        unlink(name.c_str());
        return Fail(error, "cannot write " + path + ": " + std::strerror(failure));
    }
    return true;
}

const char* QtName(ImageFormat f) {
    switch (f) {
        case ImageFormat::kPng:
            return "png";
        case ImageFormat::kJpeg:
            return "jpeg";
        case ImageFormat::kBmp:
            return "bmp";
        case ImageFormat::kGif:
            return "gif";
        default:
            return "";
    }
}

}  // namespace

// Takes what follows the last dot, in any letter case: "a/Photo.JPG" is JPEG. A dot in a directory
// name, as in "a.d/file", gives "d/file" and so kUnknown.
ImageFormat FormatFromPath(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return ImageFormat::kUnknown;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "png") return ImageFormat::kPng;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe") return ImageFormat::kJpeg;
    if (ext == "bmp" || ext == "dib") return ImageFormat::kBmp;
    if (ext == "gif") return ImageFormat::kGif;
    return ImageFormat::kUnknown;
}

// Each test checks the length before it reads a byte, so short input is just unknown.
ImageFormat SniffFormat(const std::uint8_t* d, std::size_t n) {
    if (d == nullptr) return ImageFormat::kUnknown;
    if (n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return ImageFormat::kPng;
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff) return ImageFormat::kJpeg;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::kBmp;
    if (n >= 6 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8')
        return ImageFormat::kGif;
    return ImageFormat::kUnknown;
}

const char* FormatMime(ImageFormat f) {
    switch (f) {
        case ImageFormat::kPng:
            return "image/png";
        case ImageFormat::kJpeg:
            return "image/jpeg";
        case ImageFormat::kBmp:
            return "image/bmp";
        case ImageFormat::kGif:
            return "image/gif";
        default:
            return "";
    }
}

// Null or empty data ends as an unknown format. On the path through Qt, *out is set only after a
// full decode.
bool DecodeImage(const std::uint8_t* data, std::size_t len, QImage* out, std::string* error) {
    if (out == nullptr) return Fail(error, "no output image");
    const ImageFormat f = SniffFormat(data, len);
    if (f == ImageFormat::kUnknown) return Fail(error, "unknown picture format");
    if (f == ImageFormat::kBmp) return DecodeBmp(data, len, out, error);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtName(f));
    // 64 bits, since a GIF screen of 65535 by 65535 overflows an int. Its sides are little-endian:
    // bytes 0x40, 0x01 make 320. The count stays 0 if the reader cannot tell the size.
    std::int64_t pixels = 0;
    if (const QSize size = reader.size(); size.isValid())
        pixels = static_cast<std::int64_t>(size.width()) * size.height();
    // The reader sizes a GIF by its first frame and allocates its logical
    // screen: both count.
    if (f == ImageFormat::kGif && len >= 10)
        pixels = std::max(pixels, static_cast<std::int64_t>(data[6] | (data[7] << 8)) *
                                      (data[8] | (data[9] << 8)));
    // Checked before read(), so a few bytes claiming a huge picture are refused before its pixels
    // are allocated.
    if (pixels > kMaxPixelsPerByte * static_cast<std::int64_t>(len))
        return Fail(error, std::string(QtName(f)) + " picture larger than its bytes can fill");
    QImage img = reader.read();
    if (img.isNull())
        return Fail(error, "cannot decode " + std::string(QtName(f)) + ": " +
                               reader.errorString().toStdString());
    *out = img;
    return true;
}

bool LoadImageFile(const std::string& path, QImage* out, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, "cannot open " + path + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()), out, error);
}

// Quality matters to JPEG only: a negative value means 90, and anything over 100 is cut to 100.
bool EncodeImage(const QImage& image, ImageFormat format, std::vector<std::uint8_t>* out,
                 int quality, std::string* error) {
    if (out == nullptr) return Fail(error, "no output buffer");
    if (image.isNull()) return Fail(error, "null image");
    // The alpha channel is kept by writing 32 bits per pixel; images without one take 24.
    if (format == ImageFormat::kBmp)
        return EncodeBmp(image, image.hasAlphaChannel() ? 32 : 24, out, error);
    if (format != ImageFormat::kPng && format != ImageFormat::kJpeg)
        return Fail(error, "pictures are written as PNG, JPEG or BMP only");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QtName(format));
    if (format == ImageFormat::kJpeg) writer.setQuality(quality < 0 ? 90 : std::min(quality, 100));
    // JPEG has no alpha: flatten onto white as a viewer would show it.
    QImage src = image;
    if (format == ImageFormat::kJpeg && image.hasAlphaChannel()) {
        src = QImage(image.size(), QImage::Format_RGB32);
        src.fill(Qt::white);
        // The painter ends with this block, before the writer reads src.
        QPainter p(&src);
        p.drawImage(0, 0, image);
    }
    if (!writer.write(src))
        return Fail(error, "cannot encode: " + writer.errorString().toStdString());
    out->assign(bytes.begin(), bytes.end());
    return true;
}

bool SaveImageFile(const QImage& image, const std::string& path, ImageFormat format, int quality,
                   std::string* error) {
    // A format given by the caller wins over the extension.
    if (format == ImageFormat::kUnknown) format = FormatFromPath(path);
    if (format == ImageFormat::kUnknown) return Fail(error, "no picture format for " + path);
    std::vector<std::uint8_t> bytes;
    if (!EncodeImage(image, format, &bytes, quality, error)) return false;
    return WriteWhole(path, bytes, error);
}

QImage RotateQuarterTurns(const QImage& image, int quarterTurns) {
    // % keeps the sign in C++, so 4 is added: -1 becomes 3, a turn of 270 degrees, and 5 becomes
    // 1.
    const int q = ((quarterTurns % 4) + 4) % 4;
    if (q == 0 || image.isNull()) return image;
    QTransform t;
    t.rotate(90.0 * q);
    // Quarter turns map pixel onto pixel, so no smoothing is needed. Odd turns swap width and
    // height.
    return image.transformed(t, Qt::FastTransformation);
}

}  // namespace crest::gfx
