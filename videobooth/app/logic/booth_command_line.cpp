#include "dorided/booth_command_line.h"

#include <charconv>
#include <cstdint>

namespace crest::booth {

win::Hwnd ParseWindowHandle(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || negative || value == 0 ||
        value > static_cast<std::uint64_t>(INT64_MAX))
        return 0;
    return static_cast<win::Hwnd>(value);
}

BoothCommandLine::BoothCommandLine(std::vector<std::string> args) : args_(std::move(args)) {
    std::string joined;
    for (std::size_t i = 0; i < args_.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += args_[i];
    }
    const std::size_t blank = joined.find(' ');
    if (blank != std::string::npos && blank > 0)
        owner_ = ParseWindowHandle(std::string_view(joined).substr(0, blank));
}

BoothCommandLine BoothCommandLine::FromMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return BoothCommandLine(std::move(args));
}

win::Hwnd BoothCommandLine::NoticeWindow() const {
    return IsHandOff() ? ParseWindowHandle(args_[0]) : 0;
}

std::string BoothCommandLine::HandOffFolder() const { return IsHandOff() ? args_[1] : ""; }

}  // namespace crest::booth
