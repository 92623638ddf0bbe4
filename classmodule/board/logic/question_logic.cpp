/*
 * Does the arithmetic and keeps the state behind the question rows and the picture viewer.
 * PictureList numbers the pictures as they are added, each PictureArrow counts along those numbers
 * and gets the path to show, and PictureView takes that path with a command and answers with the
 * size to draw.
 */
#include "deskpanel/board/question_logic.h"

#include <QImageReader>
#include <QString>

#include "deskpanel/public.h"

namespace deskpanel {

// Cuts the text at its line feeds, measures each piece and rounds its width up to whole wrap
// widths.
int QuestionLineCount(std::string_view text, const TextWidthFn& width) {
    if (text.empty()) return 0;
    auto count = [&](std::string_view piece) {
        const int w = width(piece);
        return w / kQuestionWrapWidth + (w % kQuestionWrapWidth != 0 ? 1 : 0);
    };
    std::size_t feed = text.find('\n');
    const std::string_view first = text.substr(0, feed);
    // A text that begins with a feed has an empty first piece, which measures nothing and so is
    // counted by hand.
    int lines = count(first) + (first.empty() ? 1 : 0);
    while (feed != std::string_view::npos) {
        const std::size_t start = feed + 1;
        const std::size_t next = text.find('\n', start);
        // From just after the feed up to and with the next one.
        const std::string_view piece = next == std::string_view::npos
                                           ? text.substr(start)
                                           : text.substr(start, next - start + 1);
        // A piece that is just a feed is a blank line and gets its own 1: with feeds measuring
        // zero, "a\n\nb" counts 1 + 1 + 1 = 3.
        lines += count(piece) + (piece == "\n" ? 1 : 0);
        feed = next;
    }
    return lines;
}

// The fraction is dropped: 3 lines give 63.
int QuestionTextHeight(int lines) { return static_cast<int>(lines * 21.2); }

// Gives the row's rectangle and the next row's top, 30 below its end. Top 100 and text height 42
// with pictures span 212, so the row ends at 312 and the next starts at 342.
QuestionRowPlace PlaceQuestionRow(int top, int textHeight, bool withPictures) {
    const int span = textHeight + (withPictures ? 170 : 70);
    return {{30, top, 750, span}, top + textHeight + (withPictures ? 200 : 100)};
}

std::string RoundPhotoPath(std::string_view photo) {
    const std::size_t dot = photo.rfind('.');
    const std::size_t slash = photo.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "v1.2/photo" becomes "v1.2/photo1", while
    // "a/b.png" becomes "a/b1.png".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(photo) + "1";
    return std::string(photo.substr(0, dot)) + "1" + std::string(photo.substr(dot));
}

std::string PictureList::Add(const std::string& path) {
    // Taken before the entry goes in, so numbering starts at 0, which the back arrow treats as the
    // first picture.
    const int number = Count();
    std::string text = path + "," + std::to_string(number);
    entries_.emplace_back(text, number);
    return text;
}

std::optional<int> PictureList::NumberOf(std::string_view text) const {
    for (const auto& [entry, number] : entries_)
        if (entry == text) return number;
    return std::nullopt;
}

std::string PictureList::PathOf(int number) const {
    for (const auto& [entry, n] : entries_)
        if (n == number) return PicturePathOf(entry);
    return {};
}

// Cuts at the last comma, so commas within the path survive: "a,b.png,3" gives "a,b.png". A text
// without a comma comes back whole.
std::string PicturePathOf(std::string_view text) {
    return std::string(text.substr(0, text.rfind(',')));
}

// Only shrinks, by the side that overshoots more: 4000 x 2000 on 1920 x 1080 becomes 1920 x 960.
// The products are long long so that large pictures do not overflow int.
PixelSize FitToScreen(PixelSize picture, int screenWidth, int screenHeight) {
    const int w = picture.width;
    const int h = picture.height;
    if (w <= screenWidth && h <= screenHeight) return picture;
    if (static_cast<double>(w) / screenWidth > static_cast<double>(h) / screenHeight)
        return {screenWidth, static_cast<int>(static_cast<long long>(h) * screenWidth / w)};
    return {static_cast<int>(static_cast<long long>(w) * screenHeight / h), screenHeight};
}

PixelSize PictureFileSize(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (!size.isValid()) return {};
    return {size.width(), size.height()};
}

bool PictureZoom::Reduce() {
    if (!(factor_ > 0.05)) return false;
    factor_ -= 0.05;
    return true;
}

// Scales from the fitted size each time, so rounding does not add up over several steps.
PixelSize PictureZoom::Apply(PixelSize fitted) const {
    return {static_cast<int>(fitted.width * factor_), static_cast<int>(fitted.height * factor_)};
}

ArrowLook PictureArrow::Initial() const {
    if (direction_ == Direction::kBack)
        return number_ == 0 ? ArrowLook{false, "已是第一张"} : ArrowLook{true, "上一张"};
    return pictures_->Count() == number_ + 1 ? ArrowLook{false, "已是最后一张"}
                                             : ArrowLook{true, "下一张"};
}

// The caller must not step past an end, where PathOf has no entry and gives an empty path.
PictureArrow::Step PictureArrow::OnClick() {
    number_ += direction_ == Direction::kBack ? -1 : 1;
    return {Initial(), pictures_->PathOf(number_)};
}

// Each arrow keeps its own number, so it follows the other's step in the opposite direction to its
// own. That step leaves a picture on this side, hence the look without an end test.
ArrowLook PictureArrow::OnOtherStepped() {
    number_ += direction_ == Direction::kBack ? 1 : -1;
    return direction_ == Direction::kBack ? ArrowLook{true, "上一张"} : ArrowLook{true, "下一张"};
}

PictureView::PictureView(std::string path, PixelSize fitted, int screenWidth, int screenHeight,
                         Files files)
    : path_(std::move(path)),
      fitted_(fitted),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      files_(std::move(files)) {}

// An empty result means there is nothing to resize. Zoom codes return early with the fitted size
// scaled; showing and turning go on to fit the new file.
std::optional<PixelSize> PictureView::OnCommand(int code, const std::string& path) {
    switch (code) {
        case kShowPictureBack:
        case kShowPictureForward:
            path_ = path;
            break;
        case kTurnLeft:
        case kTurnRight:
            zoom_.Reset();
            // The rotated file becomes the current one, so a second turn builds on the first.
            path_ = files_.rotate(path_, code == kTurnLeft ? 1 : 2);
            break;
        case kEnlarge:
            zoom_.Enlarge();
            return zoom_.Apply(fitted_);
        case kReduce:
            if (!zoom_.Reduce()) return std::nullopt;
            return zoom_.Apply(fitted_);
        default:
            return std::nullopt;
    }
    // path_ may now name a picture of other proportions, so its size is read again.
    fitted_ = FitToScreen(files_.size(path_), screenWidth_, screenHeight_);
    return fitted_;
}

PictureView::Files PictureFiles() {
    return {&PictureFileSize, [](const std::string& picture, int direction) {
                std::string rotated;
                Public::RotateImageFile(picture, direction, rotated);
                return rotated;
            }};
}

}  // namespace deskpanel
