/*
 * Rebuilds a ZIP package from the entries whose data can be proved whole, without consulting the
 * central directory. The file is read into memory and scanned for local headers; each candidate is
 * inflated or summed, and its sizes and CRC are compared with what the header or descriptor
 * claims. Entries that pass are described by offsets into that buffer, so the buffer has to
 * outlive them until the new package is written. Their compressed bytes are copied over unchanged,
 * never compressed again.
 */
#include "platform/office/package_repair.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace crest::office {
namespace {

namespace fs = std::filesystem;

// A local file header, 30 bytes, little-endian, then the name and the extra
// field, then the data; with flag bit 3 the CRC and sizes are zero here and
// follow the data in a descriptor:
//
//   0  4  "PK\3\4"            14  4  CRC-32
//   4  2  version needed      18  4  compressed size
//   6  2  flags               22  4  uncompressed size
//   8  2  method (0, 8)       26  2  name length
//  10  2  time, 12 2 date     28  2  extra length
//
//   descriptor: ["PK\7\8"] CRC-32, compressed size, uncompressed size (4 each)
constexpr std::size_t kHeaderSize = 30;
// "PK\3\4" as Read32 sees it: the first byte, 0x50, ends up lowest.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::uint16_t kDescriptorFlag = 1u << 3;
constexpr std::uint16_t kEncryptedFlag = 1u << 0;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// No bounds check here: the caller makes sure that the bytes from `at` on exist. The cast to
// unsigned char keeps bytes above 0x7F from being sign-extended into the upper half.
std::uint16_t Read16(std::string_view b, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[at + i]); };
    return static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
}

std::uint32_t Read32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(Read16(b, at)) | static_cast<std::uint32_t>(Read16(b, at + 2))
                                                           << 16;
}

const Bytef* At(std::string_view bytes, std::size_t at) {
    return reinterpret_cast<const Bytef*>(bytes.data() + at);
}

// The length and CRC of the deflated stream at `at`, when it ends within the file.
std::optional<std::pair<std::size_t, std::uint32_t>> Inflated(std::string_view bytes,
                                                              std::size_t at,
                                                              std::uint32_t* plain_size) {
    z_stream stream{};
    // Negative window bits select raw deflate, as ZIP stores it, with no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    unsigned char out[64 * 1024];
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    stream.next_in = const_cast<Bytef*>(At(bytes, at));
    // The whole rest of the file is offered, because a header with a descriptor does not give the
    // length; inflate stops by itself at the stream's end.
    stream.avail_in = static_cast<uInt>(bytes.size() - at);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = sizeof out - stream.avail_out;
        crc = static_cast<std::uint32_t>(crc32(crc, out, static_cast<uInt>(made)));
        // Without output, Z_BUF_ERROR means the input ran out before the stream ended; the loop
        // then stops and the entry is refused.
        if (status == Z_BUF_ERROR && made > 0) status = Z_OK;
    }
    // Counts only the bytes the stream took, which makes it the compressed size of the entry.
    const std::size_t used = stream.total_in;
    *plain_size = static_cast<std::uint32_t>(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return std::make_pair(used, crc);
}

// The entry whose local header stands at `at`, when its data is whole, and
// where the next one may begin.
std::optional<PackageEntry> WholeEntry(std::string_view bytes, std::size_t at, std::size_t* end) {
    if (at + kHeaderSize > bytes.size()) return std::nullopt;
    const std::uint16_t flags = Read16(bytes, at + 6);
    PackageEntry entry;
    entry.method = Read16(bytes, at + 8);
    // Date in the upper half and time in the lower, the form zip_fileinfo.dosDate takes when the
    // entry is written again.
    entry.dos_time =
        static_cast<std::uint32_t>(Read16(bytes, at + 12)) << 16 | Read16(bytes, at + 10);
    const std::size_t name_size = Read16(bytes, at + 26);
    const std::size_t extra_size = Read16(bytes, at + 28);
    // A header at 0 with the 19-byte name "[Content_Types].xml" and no extra field puts the data
    // at 30 + 19 = 49.
    entry.data = at + kHeaderSize + name_size + extra_size;
    if (entry.data > bytes.size() || name_size == 0) return std::nullopt;
    if ((flags & kEncryptedFlag) != 0) return std::nullopt;
    entry.name.assign(bytes.substr(at + kHeaderSize, name_size));
    const bool descriptor = (flags & kDescriptorFlag) != 0;
    std::uint32_t computed = 0;
    std::uint32_t plain = 0;
    if (entry.method == kDeflated) {
        const auto inflated = Inflated(bytes, entry.data, &plain);
        if (!inflated) return std::nullopt;
        entry.size = inflated->first;
        computed = inflated->second;
    } else if (entry.method == kStored && !descriptor) {
        entry.size = Read32(bytes, at + 18);
        // Subtracting is fine here because entry.data was checked against the file size above; a
        // length running past the end refuses the entry.
        if (entry.size > bytes.size() - entry.data) return std::nullopt;
        plain = static_cast<std::uint32_t>(entry.size);
        computed = static_cast<std::uint32_t>(
            crc32(0, At(bytes, entry.data), static_cast<uInt>(entry.size)));
    } else {
        return std::nullopt;  // stored behind a descriptor, or a method not read here
    }
    *end = entry.data + entry.size;
    if (descriptor) {
        std::size_t d = *end;
        // The descriptor's signature is optional: with it the next header may begin 16 bytes after
        // the data, without it 12.
        if (d + 4 <= bytes.size() && Read32(bytes, d) == kDescriptorSignature) d += 4;
        if (d + 12 > bytes.size()) return std::nullopt;
        entry.crc = Read32(bytes, d);
        if (Read32(bytes, d + 4) != entry.size || Read32(bytes, d + 8) != plain)
            return std::nullopt;
        *end = d + 12;
    } else {
        entry.crc = Read32(bytes, at + 14);
        // Only a deflated entry has a measured size to compare; a stored one took its size from
        // this same field.
        if (entry.method == kDeflated && Read32(bytes, at + 18) != entry.size) return std::nullopt;
    }
    if (entry.crc != computed) return std::nullopt;
    entry.plain_size = plain;
    return entry;
}

bool Fail(std::string* why, const char* text) {
    if (why != nullptr) *why = text;
    return false;
}

}  // namespace

// Entries come back in file order, and `dropped` counts the headers that failed. Bytes that are no
// header are stepped over one at a time, so a damaged stretch does not hide the entries after it.
std::vector<PackageEntry> FindWholeEntries(std::string_view bytes, int* dropped) {
    std::vector<PackageEntry> entries;
    int damaged = 0;
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        if (Read32(bytes, at) != kLocalSignature) {
            ++at;
            continue;
        }
        std::size_t end = 0;
        if (auto entry = WholeEntry(bytes, at, &end)) {
            // Jumping past the data keeps the headers of a package stored inside this entry from
            // being taken for entries of the outer one.
            at = end;
            entries.push_back(std::move(*entry));
        } else {
            // Damaged: the next header is looked for after this one's signature.
            ++damaged;
            at += 4;
        }
    }
    if (dropped != nullptr) *dropped = damaged;
    return entries;
}

// `result` is set only on success and `why` only on failure; either may be null.
bool RepairPackage(const fs::path& from, const fs::path& to, RepairedPackage* result,
                   std::string* why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(from, ec);
    if (ec) return Fail(why, "无法读取文件");
    if (size > kMaxRepairBytes) return Fail(why, "文件过大，无法修复");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    {
        std::ifstream in(from, std::ios::binary);
        if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
            return Fail(why, "无法读取文件");
    }
    if (bytes.size() < 4 || Read32(bytes, 0) != kLocalSignature)
        return Fail(why, "不是可修复的文件包");
    int dropped = 0;
    const std::vector<PackageEntry> entries = FindWholeEntries(bytes, &dropped);
    if (entries.empty()) return Fail(why, "文件包中没有完整的内容");

    zipFile zip = zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return Fail(why, "无法写入修复后的文件");
    bool written = true;
    for (const PackageEntry& entry : entries) {
        zip_fileinfo info{};
        info.dosDate = entry.dos_time;
        // The last argument, 1, selects raw mode: the bytes go in already compressed, which is why
        // the close call must be given the plain size and CRC.
        written = zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                       nullptr, entry.method, Z_DEFAULT_COMPRESSION, 1) == ZIP_OK &&
                  zipWriteInFileInZip(zip, bytes.data() + entry.data,
                                      static_cast<unsigned>(entry.size)) == ZIP_OK &&
                  zipCloseFileInZipRaw(zip, entry.plain_size, entry.crc) == ZIP_OK;
        if (!written) break;
    }
    // zipClose stands first in the condition so that the archive is closed even after a failed
    // write; only then is the partial file removed.
    written = zipClose(zip, nullptr) == ZIP_OK && written;
    if (!written) {
        fs::remove(to, ec);
        return Fail(why, "无法写入修复后的文件");
    }
    if (result != nullptr) *result = {static_cast<int>(entries.size()), dropped};
    return true;
}

}  // namespace crest::office
