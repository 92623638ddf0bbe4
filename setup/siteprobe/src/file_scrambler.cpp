#include "siteprobe/file_scrambler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace siteprobe {
namespace {

// The scheme's fixed values: scrambled files restore only with the same two.
constexpr char kMarker[5] = {'S', 'c', 'R', 'm', '\0'};
// The low half of the fold's 64-bit starting value; its high half never
// reaches the key byte, so it is not kept.
constexpr std::uint32_t kStartLow = 0x6D2B9E47;
constexpr std::size_t kTrailer = sizeof(kMarker);
constexpr std::uint64_t kMaxBytes = 0xFFFFFFFFu;  // a 32-bit length

// The whole file, opened for reading and writing as the scheme asks (so a
// file that may not be written is refused too); nullopt when it cannot be
// opened or read, or is too large.
std::optional<std::string> ReadSource(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) <= kMaxBytes) {
        std::string data(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done == data.size()) bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

// Writes through a temporary file beside the destination that is renamed
// over it, so a failed write leaves the old file (a source scrambled in
// place included).
bool WriteDestination(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void Transform(std::string& bytes, std::size_t count, std::uint8_t key, std::uint8_t length) {
    const auto mask = static_cast<char>(key ^ length);
    for (std::size_t i = 0; i < count; ++i) bytes[i] ^= mask;
}

}  // namespace

std::uint8_t ScrambleKeyByte(std::string_view password) {
    std::uint32_t low = kStartLow;
    for (char c : password) {
        if (c == '\0') break;
        // The byte widened with its sign, bit 7 of its lowest byte set.
        const auto widened =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
        low ^= widened | 0x80u;
    }
    return static_cast<std::uint8_t>(low & 0xFF);
}

int ScrambleFile(const std::string& source, const std::string& destination,
                 std::string_view password) {
    const std::uint8_t key = ScrambleKeyByte(password);
    auto bytes = ReadSource(source);
    if (!bytes) return 0;
    const std::size_t n = bytes->size();
    Transform(*bytes, n, key, static_cast<std::uint8_t>(n & 0xFF));
    for (char m : kMarker) bytes->push_back(static_cast<char>(m ^ static_cast<char>(key)));
    return WriteDestination(destination, *bytes) ? 1 : 0;
}

int UnscrambleFile(const std::string& source, const std::string& destination,
                   std::string_view password) {
    const std::uint8_t key = ScrambleKeyByte(password);
    auto bytes = ReadSource(source);
    if (!bytes || bytes->size() < kTrailer) return 0;
    const std::size_t n = bytes->size() - kTrailer;
    for (std::size_t i = 0; i < kTrailer; ++i)
        if (static_cast<char>((*bytes)[n + i] ^ static_cast<char>(key)) != kMarker[i]) return 0;
    bytes->resize(n);
    Transform(*bytes, n, key, static_cast<std::uint8_t>(n & 0xFF));
    return WriteDestination(destination, *bytes) ? 1 : 0;
}

}  // namespace siteprobe
