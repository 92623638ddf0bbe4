/*
 * Reads a notice made of a command, a comma and a JSON object, and prepares what is needed to
 * fetch the resource it names. ParseDigitalNotice fills the fields, ChooseResourcePath picks one
 * path from a list joined with '|', LibraryHostPortOf splits an address, and DigitalLocalName
 * makes the local file name. Malformed input raises no error to the caller: it shows as parsed
 * left unset, or as empty or zero fields.
 */
#include "deskpanel/materials/digital_notice.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <memory>

#include "deskpanel/materials/file_types.h"
#include "deskpanel/safe_paths.h"

namespace deskpanel {
namespace {

// The const operator[] yields a null value for a missing key and adds nothing, so missing keys,
// nulls, arrays and objects all end as an empty string.
std::string TextOf(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    if (v.isString()) return v.asString();
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (v.isIntegral() || v.isDouble()) return v.asString();
    return {};
}

// Takes a JSON integer or a string that is a decimal number from end to end: "12" gives 12, while
// "12a", " 12", an empty string and a number too large for int give 0.
int IntegerOf(const Json::Value& object, const char* key) {
    const Json::Value& v = object[key];
    if (v.isInt()) return v.asInt();
    if (!v.isString()) return 0;
    const std::string text = v.asString();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

constexpr std::array<const char*, 3> kAudio = {".mp3", ".wav", ".wma"};
constexpr std::array<const char*, 10> kVideo = {".avi",  ".mp4", ".rm",  ".rmvb", ".mpg",
                                                ".mpeg", ".wmv", ".vob", ".flv",  ".mkv"};

// Looks for the extension anywhere in the text, so "a.mp3?id=1" still counts as audio. The text
// must be in lower case already, as the tables are.
template <std::size_t N>
bool Holds(const std::string& lowered, const std::array<const char*, N>& extensions) {
    for (const char* e : extensions)
        if (lowered.find(e) != std::string::npos) return true;
    return false;
}

}  // namespace

DigitalNotice ParseDigitalNotice(std::string_view text) {
    // Whatever follows the first NUL is dropped; without a NUL, find gives npos and the whole text
    // stays.
    text = text.substr(0, text.find('\0'));
    DigitalNotice notice;
    const std::size_t comma = text.find(',');
    notice.command = std::string(text.substr(0, comma));
    // A notice without a comma is a bare command, and parsed stays unset.
    if (comma == std::string_view::npos) return notice;
    const std::string_view json = text.substr(comma + 1);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value object;
    std::string errors;
    try {
        // The reader throws for nesting deeper than its stack limit.
        if (!reader->parse(json.data(), json.data() + json.size(), &object, &errors) ||
            !object.isObject())
            return notice;
    } catch (const std::exception&) {
        return notice;
    }
    // Reached only with a JSON object in hand. The early returns above still hand back the
    // command, with the other fields at their defaults.
    notice.parsed = true;
    notice.filePath = TextOf(object, "FILE_PATH");
    notice.resourceId = TextOf(object, "RESOURCE_ID");
    notice.resourceName = TextOf(object, "RESOURCE_NAME");
    notice.resourceSize = TextOf(object, "RESOURCE_SIZE");
    notice.resourceType = IntegerOf(object, "RESOURCE_TYPE");
    return notice;
}

// Returns the first piece whose extension suits the type, else the first piece of all.
// "a.jpg|b.mp3" gives "b.mp3" for the audio type and "a.jpg" for the video type. The piece keeps
// its own letter case; only the copy used for matching is lowered.
std::string ChooseResourcePath(std::string_view filePath, int resourceType) {
    if (filePath.find('|') == std::string_view::npos) return std::string(filePath);
    std::string first;
    bool haveFirst = false;
    std::size_t start = 0;
    // The last piece ends at size(), which sets start to size() + 1 and stops the loop. The "<="
    // lets a trailing '|' count as a final empty piece.
    while (start <= filePath.size()) {
        const std::size_t bar = std::min(filePath.find('|', start), filePath.size());
        const std::string piece(filePath.substr(start, bar - start));
        if (!haveFirst) {
            first = piece;
            haveFirst = true;
        }
        const std::string lowered = LowerAscii(piece);
        if ((resourceType == kDigitalAudioType && Holds(lowered, kAudio)) ||
            (resourceType == kDigitalVideoType && Holds(lowered, kVideo)))
            return piece;
        start = bar + 1;
    }
    return first;
}

LibraryHostPort LibraryHostPortOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return {std::string(rest), ""};
    return {std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
}

std::string DigitalLocalName(std::string_view previewName, std::string_view remotePath) {
    std::string name;
    for (char c : previewName) {
        if (c == ':')
            name += "：";
        else
            name += c;
    }
    const std::size_t slash = remotePath.find_last_of("/\\");
    const std::string_view remoteName =
        slash == std::string_view::npos ? remotePath : remotePath.substr(slash + 1);
    const std::size_t dot = remoteName.rfind('.');
    // Only the remote extension is added: "Unit" with "/a/b.mp4" gives "Unit.mp4". A remote name
    // without a dot is added whole, so "/a/b" gives "Unitb".
    name += dot == std::string_view::npos ? remoteName : remoteName.substr(dot);
    // Runs last so that it also covers the part taken from the remote path.
    return SafeBaseName(name);
}

}  // namespace deskpanel
