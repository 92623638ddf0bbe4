#include "common/log/daily_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/log/mask.h"
#include "platform/proc/private_files.h"

namespace crest::log {
namespace {

void AppendNumber(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%0*d", width, value);
    out += buffer;
}

bool EnsureFolder(const DailyLogOptions& options) {
    std::error_code ec;
    if (std::filesystem::is_directory(options.folder, ec)) return true;
    if (options.create_parents) {
        std::filesystem::create_directories(options.folder, ec);
    } else {
        std::filesystem::create_directory(options.folder, ec);
    }
    // The result rests on this second look and not on ec, so a folder that another process made in
    // the meantime counts as success.
    return std::filesystem::is_directory(options.folder, ec);
}

// Cuts `text` to at most `max` bytes without splitting a UTF-8 sequence.
void CutTo(std::string& text, std::size_t max) {
    if (text.size() <= max) return;
    // text[end] is the first byte to go. If it continues a character, the cut moves back to that
    // character's lead byte: with one starting at 5118 and a limit of 5119, 5118 bytes remain.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace

std::string FormatDatePattern(std::string_view pattern, const LocalTime& time) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
            case 'Y':
                AppendNumber(out, time.year, 4);
                break;
            case 'm':
                AppendNumber(out, time.month, 2);
                break;
            case 'd':
                AppendNumber(out, time.day, 2);
                break;
            case 'H':
                AppendNumber(out, time.hour, 2);
                break;
            case 'M':
                AppendNumber(out, time.minute, 2);
                break;
            case 'S':
                AppendNumber(out, time.second, 2);
                break;
            case '%':
                out += '%';
                break;
            default:
                // An unknown field stays as written, so "%q" gives "%q".
                out += '%';
                out += pattern[i];
        }
    }
    return out;
}

DailyLog::DailyLog(DailyLogOptions options, std::shared_ptr<const Clock> clock)
    : options_(std::move(options)), clock_(clock ? std::move(clock) : DefaultClock()) {}

std::string DailyLog::FileFor(const LocalTime& time) const {
    return options_.folder + "/" + FormatDatePattern(options_.file_pattern, time);
}

std::string DailyLog::Record(std::string_view text, const LocalTime& t) const {
    std::string record;
    if (options_.timestamp) {
        char prefix[64];
        std::snprintf(prefix, sizeof(prefix), "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month,
                      t.day, t.hour, t.minute, t.second, t.millisecond);
        record = prefix;
        record += options_.tag;
        record += ": ";
    }
    record += text;
    // Masking comes before the cut, since a known secret value cut short would no longer match.
    // The line end is added last and so survives the cut.
    record = MaskSecrets(record);
    CutTo(record, kMaxRecord);
    record += options_.line_end;
    return record;
}

int DailyLog::Write(std::string_view text) const {
    if (!EnsureFolder(options_)) return -1;
    const LocalTime now = clock_->Now();
    const std::string record = Record(text, now);
    const std::string path = FileFor(now);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const bool ok = crest::proc::WriteAll(fd, record);
    ::close(fd);
    return ok ? 0 : -1;
}

int DailyLog::VWritef(const char* format, va_list args) const {
    va_list copy;
    // The first pass only measures, and it uses up its va_list, hence the copy; args is kept for
    // the real formatting below.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) return Write(format);
    // Formatting past the record's limit is useless: it is cut anyway.
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(needed), kMaxRecord);
    // One extra byte holds the terminator: a 6000-byte text gives size 5119 and a buffer of 5120.
    std::vector<char> buffer(size + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return Write(std::string_view(buffer.data(), size));
}

int DailyLog::Writef(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const int rc = VWritef(format, args);
    va_end(args);
    return rc;
}

}  // namespace crest::log
