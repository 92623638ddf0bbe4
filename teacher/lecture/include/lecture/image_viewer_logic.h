#pragma once
// The image viewer's logic (CImageWnd apart from its windows): it fits a
// picture to the screen, zooms it in steps between the fit and 100, turns
// it by a quarter into a new file, steps through the lesson's pictures and
// announces every change of picture to the students. A GIF is shown in the
// viewer's browser at its own size. The picture is drawn from a copy whose
// name has no quote and no dot, so that the skin's attribute text can name
// it.
//
// W and H are the program's screen size. UI thread only.

#include <string>
#include <vector>

#include "lecture/lecture_geometry.h"

namespace lectern {

class LectureContext;

// The side buttons' state: tooltip and whether each is enabled.
struct SideButtons {
    std::string previous_tip;
    bool previous_enabled = false;
    std::string next_tip;
    bool next_enabled = false;
    bool operator==(const SideButtons&) const = default;
};

// What the logic asks of the viewer's windows.
class ImageView {
  public:
    virtual ~ImageView() = default;
    // Tab 0 the picture, tab 1 the GIF browser.
    virtual void SelectTab(int tab) = 0;
    virtual void ShowControlBar(bool show) = 0;
    virtual void ShowViewer(bool show) = 0;
    // The viewer window's rectangle; its size alone.
    virtual void PlaceViewer(const Rect& rect) = 0;
    virtual void ResizeViewer(int width, int height) = 0;
    // The browser shows the GIF at `path` ("about:blank" first).
    virtual void ShowGif(const std::string& path) = 0;
    // "ImageLayout" draws `file` (w x h) at `dest` (window coordinates).
    virtual void SetPicture(const std::string& file, int w, int h, const Rect& dest) = 0;
    // The picture read for the last SetPicture is read again next time.
    virtual void ForgetPicture(const std::string& file) = 0;
    virtual void PlaceInputLayer(const Rect& rect) = 0;
    virtual void SetSideButtons(const SideButtons& buttons) = 0;
    // Both side windows.
    virtual void ShowSideWindows(bool show) = 0;
    // Hides the thumbnail list when it is open.
    virtual void HideImageList() = 0;
};

// How a picture of w x h is fitted to a screen of W x H.
struct PictureFit {
    int width = 0;  // drawn size
    int height = 0;
    double fit = 1.0;  // the scale, also the smallest zoom
};
PictureFit FitPicture(int w, int h, int W, int H);

// Where a picture of w x h drawn at `zoom` lies, and the viewer's size.
struct ZoomedLayout {
    int width = 0;  // drawn size
    int height = 0;
    Rect dest;             // in the viewer window
    int window_width = 0;  // the viewer's size
    int window_height = 0;
};
ZoomedLayout LayoutZoomed(int w, int h, double zoom, int W, int H);

// A thumbnail of w x h in a box `box` wide and 120 high: its size and place.
Rect ThumbnailRect(int w, int h, int box);
// The thumbnail list's width for n pictures: 180 each and 18, at most 918.
int ImageListWidth(int n);

// The file beside `path` that the viewer draws: the name without "'" and
// ".". `path` itself when that is its name already; an existing file of
// that name is used only when it holds the same bytes, else a free name is
// taken ("name_1.png", ...). Empty when the copy could not be made.
std::string DisplayCopy(const std::string& path);
// The thumbnail's file: `path` without its quotes, copied likewise.
std::string ThumbnailCopy(const std::string& path);
// The rotated file's format by the lower-cased extension: "jpeg", "bmp",
// "png" as they are, anything else JPEG.
std::string RotationFormat(const std::string& path);

class ImageViewerLogic {
  public:
    static constexpr double kLargestZoom = 100.0;

    ImageViewerLogic(LectureContext& lecture, ImageView& view, std::string path);

    // After the windows are made: navigation, then the first display.
    void Start();
    void ShowImage(bool first);
    void ZoomIn(double step);
    void ZoomOut(double step);
    // Sets the zoom within its bounds; a value beyond them is held there and
    // the picture is not drawn again. True when it was drawn again.
    bool SetZoom(double zoom);
    // Keeps `zoom` without drawing (the input layer's own steps).
    void StoreZoom(double zoom) { zoom_ = zoom; }
    // "left" turns 90 degrees to the left, else to the right.
    void Rotate(const std::string& direction);
    void PreviousPicture();
    void NextPicture();
    void OpenPicture(const std::string& path);
    void HideViewer();
    void ShowViewer();
    // 0 refresh, 1 previous, 2 next.
    void RefreshNavigation(int step);

    // The lesson's pictures, in list order.
    std::vector<std::string> Pictures() const;

    const std::string& Path() const { return path_; }
    const std::string& DisplayedPath() const { return displayed_; }
    double Zoom() const { return zoom_; }
    double FitZoom() const { return fit_; }
    int ImageWidth() const { return image_w_; }
    int ImageHeight() const { return image_h_; }
    int DisplayWidth() const { return display_w_; }
    int DisplayHeight() const { return display_h_; }
    const std::string& LastBackground() const { return last_bk_; }
    bool IsGif() const;

  private:
    void ShowGif();
    void Draw(const Rect& dest);
    void Announce();
    // The controller's current material: the lesson material at `path`.
    void SetCurrentFrom(const std::string& path);

    LectureContext& lecture_;
    ImageView& view_;
    std::string path_;
    std::string displayed_;
    std::string last_bk_;
    int image_w_ = 0, image_h_ = 0;
    int display_w_ = 0, display_h_ = 0;
    double zoom_ = 1.0;
    double fit_ = 1.0;
};

}  // namespace lectern
