#include "deskpanel/board/board_pages.h"

#include <algorithm>

namespace deskpanel {

std::string BoardPages::PicturePath(int page) const {
    return folder_ + std::to_string(page) + ".bmp";
}

void BoardPages::PictureTaken(int page) {
    if (page < 1 || page > kMaxPages) return;
    const auto n = static_cast<std::size_t>(page);
    // Pages between the list's end and this one are listed by their own
    // file names too: each page was pictured when it was left.
    while (pictures_.size() < n)
        pictures_.push_back(PicturePath(static_cast<int>(pictures_.size()) + 1));
}

void BoardPages::GoTo(int page) { current_ = std::clamp(page, 1, total_); }

bool BoardPages::Add() {
    if (total_ >= kMaxPages) return false;
    ++total_;
    current_ = total_;
    return true;
}

std::string SavedPageName(const std::string& timeText, int page) {
    return "eboard." + timeText + "_" + std::to_string(page) + ".bmp";
}

}  // namespace deskpanel
