/*
 * Small rules behind the client's drop-downs, switch tips, camera turns and image lists, as free
 * functions that keep no state between calls.
 */
#include "dorided/client_rules.h"

namespace crest::booth {
namespace {

constexpr int kRowHeight = 28;

std::string Trimmed(const std::string& line) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = line.find_first_not_of(blanks);
    // A blank line must end here: substr() throws when its start is npos.
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

}  // namespace

int DropDownHeight(DropDownKind kind, int entries) {
    const int most = kind == DropDownKind::kRatio ? 3 : 4;
    // Five sizes are capped at 3 * 28 = 84 pixels; two take 56, and an empty list gives 0.
    return entries > most ? 3 * kRowHeight : entries * kRowHeight;
}

std::string RatioSwitchTip(int fittedWidth) {
    return fittedWidth < 320 ? "分辨率切换中..." : "分辨率正在切换中，请耐心等待...";
}

std::string DeviceSwitchTip(int fittedWidth) {
    return fittedWidth <= 320 ? "设备切换中..." : "设备正在切换中，请耐心等待...";
}

bool IsTurnedCamera(std::istream& devices, const std::string& camera) {
    for (std::string line; std::getline(devices, line);)
        if (Trimmed(line) == camera) return true;
    return false;
}

std::string ImagesValue(const std::vector<std::string>& names) {
    std::string value;
    for (const std::string& name : names) value += name + "|";
    return value;
}

}  // namespace crest::booth
