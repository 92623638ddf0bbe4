#include "lecture/image_viewer_logic.h"

#include <glog/logging.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/file_types.h"
#include "base/local_time.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_services.h"
#include "platform/gfx/image_codec.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace fs = std::filesystem;

namespace {

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb));
}

// `path` copied to `copy` in its folder: an existing file there is used
// when it holds the same bytes, else the first free "<stem>_<n><ext>".
std::string CopyBeside(const fs::path& path, fs::path copy) {
    if (copy == path) return path.string();
    std::error_code error;
    const std::string stem = copy.stem().string();
    const std::string ext = copy.extension().string();
    for (int n = 1; fs::exists(copy, error); ++n) {
        if (SameBytes(path, copy)) return copy.string();
        copy = path.parent_path() / (stem + "_" + std::to_string(n) + ext);
    }
    if (!fs::copy_file(path, copy, fs::copy_options::none, error)) {
        LOG(ERROR) << "Copy file failed: " << path << " to " << copy << ": " << error.message();
        return "";
    }
    LOG(INFO) << "Copy file succeeds. \n";
    return copy.string();
}

bool ReadSize(const std::string& path, int& w, int& h) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return false;
    w = size.width();
    h = size.height();
    return true;
}

}  // namespace

PictureFit FitPicture(int w, int h, int W, int H) {
    PictureFit f;
    if (w < W && h < H) return {w, h, 1.0};
    if (w >= W && h < H) {
        f.width = W;
        f.height = W * h / w;
        f.fit = static_cast<double>(W) / w;
        return f;
    }
    if (w < W || static_cast<double>(w) / h < static_cast<double>(W) / H) {
        f.width = w * H / h;
        f.height = H;
    } else {
        f.width = W;
        f.height = W * h / w;
    }
    f.fit = static_cast<double>(f.width) / w;
    return f;
}

ZoomedLayout LayoutZoomed(int w, int h, double zoom, int W, int H) {
    ZoomedLayout l;
    l.width = static_cast<int>(w * zoom);
    l.height = static_cast<int>(h * zoom);
    const bool wide = l.width >= W;
    const bool high = l.height >= H;
    const int left = wide ? 0 : (W - l.width) / 2;
    const int top = high ? 0 : (H - l.height) / 2;
    l.dest = {left, top, l.width, l.height};
    l.window_width = wide ? l.width : W;
    l.window_height = high ? l.height : H;
    return l;
}

Rect ThumbnailRect(int w, int h, int box) {
    constexpr int kBoxHeight = 120;
    int tw = w;
    int th = h;
    if (w < box && h >= kBoxHeight) {
        tw = w * kBoxHeight / h;
        th = kBoxHeight;
    } else if (w >= box) {
        if (h < kBoxHeight || static_cast<double>(w) / h >= static_cast<double>(box) / kBoxHeight) {
            tw = box;
            th = h * box / w;
        } else {
            tw = w * kBoxHeight / h;
            th = kBoxHeight;
        }
    }
    return {(box - tw) / 2, (kBoxHeight - th) / 2, tw, th};
}

int ImageListWidth(int n) { return std::min(n * 180 + 18, 918); }

std::string DisplayCopy(const std::string& path) {
    const fs::path p(path);
    std::string stem = p.stem().string();
    std::erase(stem, '\'');
    std::erase(stem, '.');
    return CopyBeside(p, p.parent_path() / (stem + p.extension().string()));
}

std::string ThumbnailCopy(const std::string& path) {
    if (path.find('\'') == std::string::npos) return path;
    std::string name = fs::path(path).filename().string();
    std::erase(name, '\'');
    return CopyBeside(path, fs::path(path).parent_path() / name);
}

std::string RotationFormat(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == "bmp" || ext == "png") return ext;
    return "jpeg";
}

ImageViewerLogic::ImageViewerLogic(LectureContext& lecture, ImageView& view, std::string path)
    : lecture_(lecture), view_(view), path_(path), displayed_(std::move(path)) {}

bool ImageViewerLogic::IsGif() const { return LowerExtension(displayed_) == "gif"; }

void ImageViewerLogic::Start() {
    last_bk_.clear();
    RefreshNavigation(0);
    ShowImage(true);
}

void ImageViewerLogic::ShowImage(bool first) {
    if (IsGif()) {
        ShowGif();
        return;
    }
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    view_.SelectTab(0);
    view_.ShowControlBar(true);
    Rect dest;
    if (first) {
        if (!ReadSize(displayed_, image_w_, image_h_)) {
            LOG(ERROR) << "Load image failed!";
            lecture_.Services().prompts.Tip(lecture_.Window(), "图片打开失败！");
            return;
        }
        const PictureFit fit = FitPicture(image_w_, image_h_, W, H);
        display_w_ = fit.width;
        display_h_ = fit.height;
        zoom_ = fit_ = fit.fit;
        dest = {(W - display_w_) / 2, (H - display_h_) / 2, display_w_, display_h_};
        view_.PlaceViewer({0, 0, W, H});
        view_.ShowViewer(true);
    } else {
        int w = 0, h = 0;
        if (!ReadSize(displayed_, w, h)) {
            LOG(ERROR) << "Load image failed!";
            return;
        }
        if (image_w_ <= 0 || image_h_ <= 0) {
            lecture_.Services().prompts.Tip(lecture_.Window(), "图片打开失败！");
            return;
        }
        const ZoomedLayout layout = LayoutZoomed(image_w_, image_h_, zoom_, W, H);
        display_w_ = layout.width;
        display_h_ = layout.height;
        dest = layout.dest;
        view_.ResizeViewer(layout.window_width, layout.window_height);
    }
    Draw(dest);
}

void ImageViewerLogic::Draw(const Rect& dest) {
    const std::string copy = DisplayCopy(displayed_);
    if (copy.empty()) return;
    if (!last_bk_.empty()) view_.ForgetPicture(last_bk_);
    last_bk_ = copy;
    view_.SetPicture(copy, image_w_, image_h_, dest);
    // The input layer lies over the picture as it is drawn.
    view_.PlaceInputLayer(dest);
}

void ImageViewerLogic::ShowGif() {
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    view_.SelectTab(1);
    view_.ShowControlBar(false);
    view_.ShowViewer(false);
    int w = 0, h = 0;
    if (!ReadSize(displayed_, w, h)) {
        lecture_.Services().prompts.Tip(lecture_.Window(), "GIF图片打开失败！");
        return;
    }
    image_w_ = w;
    image_h_ = h;
    view_.ShowGif(displayed_);
    w += 30;
    h += 30;
    view_.PlaceViewer({(W - w) / 2, (H - h) / 2, w, h});
    view_.ShowViewer(true);
}

bool ImageViewerLogic::SetZoom(double zoom) {
    if (zoom > kLargestZoom) {
        zoom_ = kLargestZoom;
        return false;
    }
    if (zoom < fit_) {
        zoom_ = fit_;
        return false;
    }
    zoom_ = zoom;
    ShowImage(false);
    return true;
}

void ImageViewerLogic::ZoomIn(double step) { SetZoom(zoom_ + step); }

void ImageViewerLogic::ZoomOut(double step) { SetZoom(zoom_ - step); }

void ImageViewerLogic::Rotate(const std::string& direction) {
    const fs::path shown(displayed_);
    const std::string target =
        (shown.parent_path() / (GetLocalTimeString(4) + shown.extension().string())).string();
    QImage image;
    std::string error;
    if (!crest::gfx::LoadImageFile(displayed_, &image, &error)) {
        LOG(ERROR) << "Rotate: " << displayed_ << " could not be read: " << error;
    } else {
        const QImage turned = crest::gfx::RotateQuarterTurns(image, direction == "left" ? -1 : 1);
        const std::string format = RotationFormat(displayed_);
        const auto kind = format == "png"   ? crest::gfx::ImageFormat::kPng
                          : format == "bmp" ? crest::gfx::ImageFormat::kBmp
                                            : crest::gfx::ImageFormat::kJpeg;
        if (!crest::gfx::SaveImageFile(turned, target, kind, -1, &error))
            LOG(ERROR) << "Rotate: " << target << " could not be written: " << error;
    }
    // The material stays as it is; the next turn starts from this file.
    displayed_ = target;
    ShowImage(true);
}

std::vector<std::string> ImageViewerLogic::Pictures() const {
    std::vector<std::string> pictures;
    for (const crest::FileItem& item : LessonMaterials(lecture_.Console()))
        if (IsExtensionInFilter(item.Path, g_szPictureFilter)) pictures.push_back(item.Path);
    return pictures;
}

void ImageViewerLogic::RefreshNavigation(int step) {
    const std::vector<std::string> pictures = Pictures();
    const int n = static_cast<int>(pictures.size());
    if (n == 1) {
        view_.SetSideButtons({"已是第一张", false, "已是最后一张", false});
        view_.ShowSideWindows(false);
        return;
    }
    view_.ShowSideWindows(true);
    // The material's own path: a turned copy is in no list.
    const auto it = std::find(pictures.begin(), pictures.end(), path_);
    if (it == pictures.end()) return;
    const int i = static_cast<int>(it - pictures.begin());
    SideButtons b;
    b.previous_enabled = i > 0;
    b.previous_tip = i > 0 ? "上一张" : "已是第一张";
    b.next_enabled = i < n - 1;
    b.next_tip = i < n - 1 ? "下一张" : "已是最后一张";
    view_.SetSideButtons(b);

    int to = -1;
    if (step == 1 && i >= 1) to = i - 1;
    if (step == 2 && i < n - 1) to = i + 1;
    if (to < 0) return;
    path_ = displayed_ = pictures[to];
    SetCurrentFrom(displayed_);
}

void ImageViewerLogic::SetCurrentFrom(const std::string& path) {
    ContentController* screen = lecture_.Screen();
    if (screen == nullptr) return;
    for (const crest::FileItem& item : LessonMaterials(lecture_.Console()))
        if (item.Path == path) {
            screen->SetCurrentMaterial(item.Name, item.Path);
            return;
        }
}

void ImageViewerLogic::Announce() {
    lecture_.Services().hub->BroadcastDataShow(fs::path(displayed_).filename().string(),
                                               displayed_);
}

void ImageViewerLogic::PreviousPicture() {
    RefreshNavigation(1);
    ShowImage(true);
    RefreshNavigation(0);
    Announce();
}

void ImageViewerLogic::NextPicture() {
    RefreshNavigation(2);
    ShowImage(true);
    RefreshNavigation(0);
    Announce();
}

void ImageViewerLogic::OpenPicture(const std::string& path) {
    SetCurrentFrom(path);
    path_ = displayed_ = path;
    ShowImage(true);
    RefreshNavigation(0);
    Announce();
}

void ImageViewerLogic::HideViewer() {
    RefreshNavigation(0);
    view_.ShowViewer(false);
    view_.ShowControlBar(false);
    view_.ShowSideWindows(false);
    view_.HideImageList();
}

void ImageViewerLogic::ShowViewer() {
    view_.ShowViewer(true);
    if (!IsGif()) view_.ShowControlBar(true);
    view_.ShowSideWindows(true);
    RefreshNavigation(0);
}

}  // namespace lectern
