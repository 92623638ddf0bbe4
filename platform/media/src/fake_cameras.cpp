/*
 * Holds the table of fake cameras and turns it to and from text. ActiveFakeTable decides which
 * table applies: the one installed in this process wins, then the file named by the environment
 * variable, then none. File text passes through ParseFakeCameraTable, which splits it into lines,
 * fields and words and stops at the first error. FakeCameraGraph later turns one camera and a
 * chosen size into the filter graph that FFmpeg opens. The installed table is the only shared
 * state, and a mutex guards it.
 */
#include "platform/media/fake_cameras.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "fake_table.h"
#include "platform/media/capture_devices.h"

namespace crest::media {
namespace {

constexpr std::size_t kMaxTableBytes = 64 * 1024;

std::mutex g_mutex;
// An empty optional means nothing is installed; an installed empty vector is a table in force with
// no cameras.
std::optional<std::vector<FakeCamera>> g_installed;  // guarded by g_mutex

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
    // ParseLine relies on this to count fields, and the line numbers in errors do too. The parts
    // are views into `s` and live no longer than its text.
    while (true) {
        const auto at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    // Runs of blanks yield empty parts, which are dropped here.
    for (std::string_view w : Split(s, ' '))
        if (!Trim(w).empty()) words.push_back(Trim(w));
    return words;
}

bool SetOption(FakeCamera& camera, std::string_view word, std::string* why) {
    const auto eq = word.find('=');
    // Without a '=' eq is npos, and substr then takes the whole word as the key.
    const std::string_view key = word.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? "" : word.substr(eq + 1);
    // Generic because rate is an int and duration a double. The value must be used up entirely, so
    // "rate=29.5" fails: the int stops at the dot.
    auto number = [&](auto* out) {
        const auto r = std::from_chars(value.data(), value.data() + value.size(), *out);
        return r.ec == std::errc() && r.ptr == value.data() + value.size();
    };
    // A flag takes no value; "realtime=1" drops through to the unknown option error.
    if (key == "realtime" && eq == std::string_view::npos) {
        camera.realtime = true;
    } else if (key == "refuse" && eq == std::string_view::npos) {
        camera.refuse = true;
    } else if (key == "rate") {
        if (!number(&camera.rate) || camera.rate < 1 || camera.rate > 1000) {
            *why = "rate must be 1 to 1000";
            return false;
        }
    } else if (key == "duration") {
        if (!number(&camera.duration) || camera.duration < 0 || camera.duration > 86400) {
            *why = "duration must be 0 to 86400 seconds";
            return false;
        }
    } else if (key == "format") {
        // The name is later pasted unescaped into the filter graph, where ',' and ':' separate
        // filters and options, so only lower-case letters and digits are let in.
        if (value.empty() || value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") !=
                                 std::string_view::npos) {
            *why = "format must be a pixel format name";
            return false;
        }
        camera.pixel_format = std::string(value);
    } else {
        *why = "unknown option \"" + std::string(word) + "\"";
        return false;
    }
    return true;
}

std::optional<FakeCamera> ParseLine(std::string_view line, std::string* why) {
    const auto fields = Split(line, '|');
    // Both bars are needed even when the options are left empty; a name cannot contain one.
    if (fields.size() != 3) {
        *why = "a camera line has three fields: name | sizes | options";
        return std::nullopt;
    }
    FakeCamera camera;
    camera.name = std::string(Trim(fields[0]));
    if (camera.name.empty()) {
        *why = "the name is empty";
        return std::nullopt;
    }
    for (std::string_view group : Split(fields[1], ';')) {
        std::vector<std::string> sizes;
        for (std::string_view size : Words(group)) {
            int w = 0, h = 0;
            if (!ParseSizeText(size, &w, &h)) {
                *why = "\"" + std::string(size) + "\" is no size W*H";
                return std::nullopt;
            }
            sizes.emplace_back(size);
        }
        // Groups without a size are dropped, so "640*480 ; ; 800*600" gives two formats. A camera
        // with no sizes at all is accepted.
        if (!sizes.empty()) camera.formats.push_back(std::move(sizes));
    }
    for (std::string_view word : Words(fields[2]))
        if (!SetOption(camera, word, why)) return std::nullopt;
    return camera;
}

std::string FormatNumber(double value) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 2.0 becomes "2" and 0.5 stays
    // "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void InstallFakeCameras(std::vector<FakeCamera> cameras) {
    std::lock_guard lock(g_mutex);
    g_installed = std::move(cameras);
}

void RemoveFakeCameras() {
    std::lock_guard lock(g_mutex);
    g_installed.reset();
}

std::string FormatFakeCameraTable(const std::vector<FakeCamera>& cameras) {
    std::ostringstream out;
    for (const FakeCamera& c : cameras) {
        // Follows the syntax the parser reads. A camera "Short" with one size, rate 25, two
        // seconds and a format gives "Short | 640*480 | rate=25 duration=2 format=yuyv422". The
        // rate is written even at its default.
        out << c.name << " |";
        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            if (i > 0) out << " ;";
            for (const std::string& size : c.formats[i]) out << ' ' << size;
        }
        out << " | rate=" << c.rate;
        if (c.realtime) out << " realtime";
        if (c.duration > 0) out << " duration=" << FormatNumber(c.duration);
        if (!c.pixel_format.empty()) out << " format=" << c.pixel_format;
        if (c.refuse) out << " refuse";
        out << '\n';
    }
    return out.str();
}

std::optional<std::vector<FakeCamera>> ParseFakeCameraTable(std::string_view text,
                                                            std::string* error) {
    std::vector<FakeCamera> cameras;
    int number = 0;
    for (std::string_view line : Split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so that the number in an error is
        // the line's place in the file.
        ++number;
        // Trim also takes a '\r', so files with Windows line ends parse the same.
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        auto camera = ParseLine(line, &why);
        if (!camera) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        cameras.push_back(std::move(*camera));
    }
    return cameras;
}

std::string FakeCameraGraph(const FakeCamera& camera, int width, int height) {
    // Colons join testsrc2's own options and commas chain further filters: at 640x480, rate 25,
    // two seconds and yuyv422 this is "testsrc2=size=640x480:rate=25:duration=2,format=yuyv422". A
    // duration of 0 is left out, as testsrc2 then runs without end.
    std::string graph = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
                        ":rate=" + std::to_string(camera.rate);
    if (camera.duration > 0) graph += ":duration=" + FormatNumber(camera.duration);
    if (!camera.pixel_format.empty()) graph += ",format=" + camera.pixel_format;
    if (camera.realtime) graph += ",realtime";
    return graph;
}

namespace detail {

FakeTable ActiveFakeTable() {
    {
        std::lock_guard lock(g_mutex);
        // Returns a copy made under the lock, so the caller's cameras outlive a later install or
        // removal.
        if (g_installed) return {FakeTable::kTable, *g_installed, {}};
    }
    const char* file = std::getenv(kFakeCameraVariable);
    // A variable set to nothing counts as unset and leaves the real devices in force.
    if (file == nullptr || *file == '\0') return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {FakeTable::kBroken, {}, std::string("cannot read ") + file};
    // One byte more than allowed is asked for: 65537 bytes read prove the file too large without
    // reading the rest of it.
    std::string text(kMaxTableBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file sets the stream's fail bit, which is expected here; gcount tells how much
    // arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxTableBytes)
        return {FakeTable::kBroken, {}, std::string(file) + " is larger than 64 KiB"};
    std::string why;
    auto cameras = ParseFakeCameraTable(text, &why);
    if (!cameras) return {FakeTable::kBroken, {}, std::string(file) + ": " + why};
    return {FakeTable::kTable, std::move(*cameras), {}};
}

}  // namespace detail
}  // namespace crest::media
