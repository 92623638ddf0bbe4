#pragma once
// What the students' questions window and its picture viewer decide, without
// windows: the rows' heights and places, the round photo's name, the
// numbered pictures of all rows, fitting a picture to the screen, the zoom,
// the arrows' steps and the viewer's commands.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace deskpanel {

// --- rows -------------------------------------------------------------------------
inline constexpr int kQuestionWrapWidth = 745;
inline constexpr int kFirstQuestionTop = 30;

// The width in pixels of a text in the question's font.
using TextWidthFn = std::function<int(std::string_view)>;

// Lines of a question wrapped at 745 pixels: each piece between line feeds
// (a later piece with its leading line feed) counts its width div 745, plus
// one for a remainder; an empty first piece or a lone line feed counts one.
int QuestionLineCount(std::string_view text, const TextWidthFn& width);
// The text's height for `lines` lines: the integer part of lines x 21.2.
int QuestionTextHeight(int lines);

struct QuestionRowPlace {
    crest::win::Rect rect;  // in "client"
    int nextTop = 0;        // where the next row begins
};
QuestionRowPlace PlaceQuestionRow(int top, int textHeight, bool withPictures);

// The round copy of a photo beside it: "s.jpg" gives "s1.jpg" (a name
// without an extension gets "1" at its end).
std::string RoundPhotoPath(std::string_view photo);

// --- pictures ---------------------------------------------------------------------
// Every picture of the window's rows, numbered from 0 in the order the
// thumbnails were made. A thumbnail carries its picture's text, the path,
// "," and the number.
class PictureList {
  public:
    // Adds a picture and returns its text.
    std::string Add(const std::string& path);
    int Count() const { return static_cast<int>(entries_.size()); }
    // The number of the picture whose text this is.
    std::optional<int> NumberOf(std::string_view text) const;
    // The path of picture `number`; empty when there is none.
    std::string PathOf(int number) const;

  private:
    std::vector<std::pair<std::string, int>> entries_;
};

// The path in a picture's text: up to its last ",", since the number holds
// none and the path may.
std::string PicturePathOf(std::string_view text);

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A picture's size on the screen: as it is when it fits, else scaled down
// to the screen's width or height, whichever is reached first.
PixelSize FitToScreen(PixelSize picture, int screenWidth, int screenHeight);
// The size of a picture file; 0 x 0 when it cannot be read.
PixelSize PictureFileSize(const std::string& path);

// The viewer's zoom: steps of 0.05 of the fitted size, never down to 0.
class PictureZoom {
  public:
    void Reset() { factor_ = 1.0; }
    void Enlarge() { factor_ += 0.05; }
    // False, and nothing changes, when the factor is 0.05 or less.
    bool Reduce();
    PixelSize Apply(PixelSize fitted) const;
    double factor() const { return factor_; }

  private:
    double factor_ = 1.0;
};

// One of the viewer's two arrows: the number of the picture shown, as this
// arrow counts it, and the look of its button.
struct ArrowLook {
    bool enabled = true;
    std::string tooltip;
    bool operator==(const ArrowLook&) const = default;
};

class PictureArrow {
  public:
    enum class Direction { kBack, kForward };
    PictureArrow(Direction direction, int number, std::shared_ptr<const PictureList> pictures)
        : direction_(direction), number_(number), pictures_(std::move(pictures)) {}

    ArrowLook Initial() const;
    // A click: the new look and the picture now to show (empty: none).
    struct Step {
        ArrowLook look;
        std::string path;
    };
    Step OnClick();
    // The other arrow stepped.
    ArrowLook OnOtherStepped();
    int number() const { return number_; }
    Direction direction() const { return direction_; }

  private:
    Direction direction_;
    int number_;
    std::shared_ptr<const PictureList> pictures_;
};

// --- the viewer's picture -------------------------------------------------------
// Its command codes (UM_WND_COMMAND lParam); 1 and 2 carry a path.
inline constexpr int kShowPictureBack = 1;
inline constexpr int kShowPictureForward = 2;
inline constexpr int kTurnLeft = 3;
inline constexpr int kTurnRight = 4;
inline constexpr int kEnlarge = 5;
inline constexpr int kReduce = 6;

class PictureView {
  public:
    // Reads a picture's size; rotates a picture file (1 left, 2 right) and
    // gives the copy's path.
    struct Files {
        std::function<PixelSize(const std::string&)> size;
        std::function<std::string(const std::string&, int)> rotate;
    };
    PictureView(std::string path, PixelSize fitted, int screenWidth, int screenHeight, Files files);

    // The size the window takes now, centred on the screen; nullopt when
    // nothing changes. `path` is the picture of codes 1 and 2.
    std::optional<PixelSize> OnCommand(int code, const std::string& path = {});

    const std::string& path() const { return path_; }
    PixelSize fitted() const { return fitted_; }
    const PictureZoom& zoom() const { return zoom_; }

  private:
    std::string path_;
    PixelSize fitted_;
    int screenWidth_, screenHeight_;
    PictureZoom zoom_;
    Files files_;
};

// The files of a real viewer: PictureFileSize and Public::RotateImageFile.
PictureView::Files PictureFiles();

}  // namespace deskpanel
