#pragma once
// The notices of the digital resource library's browsing pane: a command
// word, ",", then the resource as a JSON object; and what the window reads
// from them and from the library's address.

#include <optional>
#include <string>
#include <string_view>

namespace deskpanel {

struct DigitalNotice {
    std::string command;  // the text before the first ','
    // The JSON part parsed as an object; when not, every value is empty.
    bool parsed = false;
    std::string filePath;      // FILE_PATH: one path, or several joined by '|'
    std::string resourceId;    // RESOURCE_ID
    std::string resourceName;  // RESOURCE_NAME
    std::string resourceSize;  // RESOURCE_SIZE (read, not used)
    int resourceType = 0;      // RESOURCE_TYPE: 5 audio, 6 video
    bool operator==(const DigitalNotice&) const = default;
};

inline constexpr int kDigitalAudioType = 5;
inline constexpr int kDigitalVideoType = 6;

// Reads a notice's text, up to its first NUL. Texts are read as the JSON
// holds them (a number as its digits); RESOURCE_TYPE as an integer, also
// from digits in a text, else 0.
DigitalNotice ParseDigitalNotice(std::string_view text);

// The path a resource is chosen by: FILE_PATH unchanged without '|'; among
// several, the first whose text holds an audio extension for type 5 or a
// video extension for type 6 (any case), else the first.
std::string ChooseResourcePath(std::string_view filePath, int resourceType);

// The library's web host and port from its address "scheme://host:port/":
// the text between "://" and the closing '/', split at its first ':'.
struct LibraryHostPort {
    std::string host, port;
    bool operator==(const LibraryHostPort&) const = default;
};
LibraryHostPort LibraryHostPortOf(std::string_view address);

// The local name of a resource to preview: its display name, ':' as '：',
// with the extension of the remote file's name; confined to one base name
// (empty when none is left).
std::string DigitalLocalName(std::string_view previewName, std::string_view remotePath);

}  // namespace deskpanel
