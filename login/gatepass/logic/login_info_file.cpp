#include "gatepass/login_info_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/proc/folders.h"
#include "platform/proc/private_files.h"
#include "platform/text/codepage.h"

namespace gatepass {
namespace {

constexpr std::size_t kPlainDigestLength = 32;
constexpr std::size_t kMaxFileBytes = 1 << 20;

bool IsHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    return out;
}

void PutU16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Reads a u16 at *pos; false when the bytes end first.
bool GetU16(std::string_view bytes, std::size_t* pos, std::uint16_t* value) {
    if (*pos + 2 > bytes.size()) return false;
    *value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[*pos]) |
                                        (static_cast<unsigned char>(bytes[*pos + 1]) << 8));
    *pos += 2;
    return true;
}

// A length-prefixed text; what a short file holds of it.
bool GetText(std::string_view bytes, std::size_t* pos, std::string* text) {
    std::uint16_t length = 0;
    if (!GetU16(bytes, pos, &length)) return false;
    std::size_t available = std::min<std::size_t>(length, bytes.size() - *pos);
    *text = std::string(bytes.substr(*pos, available));
    *pos += available;
    return available == length;
}

bool ReadWholeFile(int fd, std::string* out) {
    char buffer[4096];
    while (out->size() < kMaxFileBytes) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out->append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string EncodeLoginInfo(const LoginInfoFields& fields) {
    std::string out;
    std::string account = fields.account_ansi.substr(0, 0xFFFF);
    std::string digest = fields.digest_field.substr(0, 0xFFFF);
    PutU16(out, static_cast<std::uint16_t>(account.size()));
    out += account;
    PutU16(out, static_cast<std::uint16_t>(digest.size()));
    out += digest;
    PutU16(out, static_cast<std::uint16_t>(fields.remember));
    return out;
}

LoginInfoFields DecodeLoginInfo(std::string_view bytes) {
    LoginInfoFields fields;
    std::size_t pos = 0;
    std::uint16_t remember = 0;
    if (GetText(bytes, &pos, &fields.account_ansi) && GetText(bytes, &pos, &fields.digest_field) &&
        GetU16(bytes, &pos, &remember))
        fields.remember = static_cast<std::int16_t>(remember);
    return fields;
}

std::string DefaultLoginInfoPath() { return crest::proc::UserDataFolder() + "/LoginInfo.dat"; }

LoginInfoRecord LoginInfoFile::Read() const {
    LoginInfoRecord record;
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // an older file may have been made readable by others
    } else {
        fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return record;
    std::string bytes;
    bool ok = ReadWholeFile(fd, &bytes);
    ::close(fd);
    if (!ok) return record;

    LoginInfoFields fields = DecodeLoginInfo(bytes);
    record.Account = crest::text::AnsiToUtf8(fields.account_ansi);
    record.RememberPassword = fields.remember;
    const std::string& field = fields.digest_field;
    if (field.size() == kPlainDigestLength && IsHex(field)) {
        record.PasswordDigest = field;
    } else if (!field.empty() && field.size() % 2 == 0 && IsHex(field)) {
        std::optional<std::string> plain = protector_.Unprotect(FromHex(field));
        if (plain && plain->size() == kPlainDigestLength && IsHex(*plain))
            record.PasswordDigest = *plain;
    }
    return record;
}

bool LoginInfoFile::SaveLoginInfo(const LoginInfoRecord& record) const {
    LoginInfoFields fields;
    fields.account_ansi = crest::text::Utf8ToAnsi(record.Account);
    fields.remember = record.RememberPassword;
    if (!record.PasswordDigest.empty()) {
        std::optional<std::string> sealed = protector_.Protect(record.PasswordDigest);
        if (!sealed) return false;
        fields.digest_field = ToHex(*sealed);
    }
    // The new record goes to a file of its own and replaces the old one at
    // once, so a reader never sees half a record.
    std::string temp = path_ + ".new." + std::to_string(::getpid());
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = crest::proc::WriteAll(fd, EncodeLoginInfo(fields));
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace gatepass
