/*
 * Opens, switches and closes the lesson's materials, keeping their viewers in a cache so that a
 * material can come back without being built again. The cache owns the viewers; current_ is a
 * plain pointer to the one on show and must be cleared before its viewer is destroyed. A material
 * is found in the cache by its path; a miss makes a viewer or reuses one according to kind. Both
 * routes end in AfterSwitch, which tells the strip and the hub. The slide, video, document and
 * image calls act on the current viewer and do nothing when it is of another kind.
 */
#include "lecture/content_screen.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>

#include "base/file_types.h"
#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "console/shell_bindings.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_geometry.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_reporter.h"
#include "lecture/lecture_services.h"
#include "platform/win/message.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace lectern {

namespace win = crest::win;

// The order of the tests decides when a path fits several filters: video and audio come first and
// share one kind, then presentation, picture and document. A presentation must also pass the
// picture or document filter. A path that fits no filter gives no kind.
std::optional<ViewerKind> ViewerKindForPath(const std::string& path) {
    if (IsExtensionInFilter(path, g_szVideoFilter) || IsExtensionInFilter(path, g_szAudioFilter))
        return ViewerKind::kVideo;
    const bool picture = IsExtensionInFilter(path, g_szPictureFilter);
    const bool document = IsExtensionInFilter(path, g_szDocumentFilter);
    if ((picture || document) && IsPresentationPath(path)) return ViewerKind::kPresentation;
    if (picture) return ViewerKind::kImage;
    if (document) return ViewerKind::kDocument;
    return std::nullopt;
}

CScreen::CScreen(LectureContext& lecture, std::shared_ptr<ViewerFactory> viewers)
    : lecture_(lecture), viewers_(std::move(viewers)) {}

CScreen::~CScreen() = default;

// A missing file or the material already open leaves the current one untouched. Otherwise the
// current viewer is hidden, and the new one comes from the cache or from ViewerForNewMaterial.
void CScreen::OpenContentFile(const std::string& name, const std::string& path) {
    LOG(INFO) << "打开文件：" << path;
    LectureServices& services = lecture_.Services();
    if (lecture_.IsMinimised()) {
        if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kDesktopPenBar))
            win::PostMessage(pen, win::kWmClose);
    }
    // With the error code passed in, exists() reports a failed check as false instead of throwing,
    // so an unreadable path gets the same tip as a missing file.
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        services.waiting->Close();
        services.prompts.Tip(lecture_.Window(), "当前文件不存在！");
        return;
    }
    // Only the path is compared; opening the current material again causes no new broadcast or
    // upload.
    if (path == cur_path_) return;

    const auto hit = std::find_if(cache_.begin(), cache_.end(),
                                  [&](const CacheEntry& e) { return e.path == path; });
    if (hit != cache_.end()) {
        HideCurrent();
        cur_name_ = hit->name;
        cur_path_ = hit->path;
        current_ = hit->viewer.get();
        // Null for a cached material whose type has no viewer; the switch is still announced
        // below.
        if (current_ != nullptr) {
            ApplyThemeFor(current_->Kind());
            current_->Show(path);
        }
        AfterSwitch(name, path);
        return;
    }

    HideCurrent();
    cur_name_ = name;
    cur_path_ = path;
    // Cleared before a viewer is sought, because that step may close a cached player or take a
    // viewer out of the cache, which would leave this pointer dangling.
    current_ = nullptr;
    services.reporter->RecordResourceEvent(0, name, path, LessonMaterials(lecture_.Console()));
    bool wanted = false;
    std::unique_ptr<ContentViewer> viewer = ViewerForNewMaterial(path, wanted);
    // A null viewer has two meanings. With wanted true the making failed and nothing is cached;
    // with wanted false the type has no viewer, and the material is still cached and announced.
    if (wanted && viewer == nullptr) {
        // Nothing shows it: forget it, so that opening it again tries anew.
        LOG(ERROR) << "打开文件失败：" << path;
        cur_name_.clear();
        cur_path_.clear();
        return;
    }
    current_ = viewer.get();
    // Moving the owner into the cache does not move the viewer itself, so current_ stays valid.
    // Entries are added at the end, which CloseOldestPlayer relies on.
    cache_.push_back({name, path, std::move(viewer)});
    AfterSwitch(name, path);
}

// Sets wanted to whether the path has a viewer kind at all, so the caller can tell a failure from
// a type that nothing displays.
std::unique_ptr<ContentViewer> CScreen::ViewerForNewMaterial(const std::string& path,
                                                             bool& wanted) {
    const std::optional<ViewerKind> kind = ViewerKindForPath(path);
    wanted = kind.has_value();
    if (!kind) return nullptr;
    switch (*kind) {
        case ViewerKind::kVideo:
            CloseOldestPlayer();
            break;
        case ViewerKind::kPresentation:
        case ViewerKind::kImage:
            // One viewer of these kinds: the cached one moves to the new material.
            ApplyThemeFor(*kind);
            // If picture A is cached and B is opened, A's entry is removed and its viewer shows B,
            // to be cached under B's path. Opening A later misses the cache and moves the viewer
            // back the same way.
            if (auto viewer = TakeViewer(*kind)) {
                viewer->Show(path);
                return viewer;
            }
            return viewers_->MakeViewer(lecture_, *kind, path);
        case ViewerKind::kDocument:
            break;
    }
    ApplyThemeFor(*kind);
    return viewers_->MakeViewer(lecture_, *kind, path);
}

// Hands the first cached viewer of this kind to the caller and drops its entry, since an entry
// left behind would hold a null viewer under the old path.
std::unique_ptr<ContentViewer> CScreen::TakeViewer(ViewerKind kind) {
    const auto it = std::find_if(cache_.begin(), cache_.end(), [kind](const CacheEntry& e) {
        return e.viewer != nullptr && e.viewer->Kind() == kind;
    });
    if (it == cache_.end()) return nullptr;
    std::unique_ptr<ContentViewer> viewer = std::move(it->viewer);
    cache_.erase(it);
    return viewer;
}

// Makes room before a new player is made: at kMaxPlayers the first one in the cache is closed.
// That is the one added earliest, not the one unused longest, because a cache hit does not reorder
// entries.
void CScreen::CloseOldestPlayer() {
    const auto players = std::count_if(cache_.begin(), cache_.end(), [](const CacheEntry& e) {
        return e.viewer != nullptr && e.viewer->Kind() == ViewerKind::kVideo;
    });
    if (players < kMaxPlayers) return;
    const auto oldest = std::find_if(cache_.begin(), cache_.end(), [](const CacheEntry& e) {
        return e.viewer != nullptr && e.viewer->Kind() == ViewerKind::kVideo;
    });
    oldest->viewer->Close();
    cache_.erase(oldest);
}

// Documents use the fixed theme "1", images and videos the user's colour scheme; a presentation
// leaves the theme as it was.
void CScreen::ApplyThemeFor(ViewerKind kind) {
    switch (kind) {
        case ViewerKind::kDocument:
            lecture_.ApplyTheme("1");
            break;
        case ViewerKind::kImage:
        case ViewerKind::kVideo:
            lecture_.ApplyTheme(lecture_.Console().Console().login.m_strColourScheme);
            break;
        case ViewerKind::kPresentation:
            break;
    }
}

void CScreen::AfterSwitch(const std::string& name, const std::string& path) {
    lecture_.Console().Bindings().CallClearScreen();
    lecture_.UpdateLowerRightLayout(path, true);
    LectureHub& hub = *lecture_.Services().hub;
    hub.BroadcastDataShow(name, path);
    hub.SendGeneralFileList();
    hub.SwitchPremiumRecording(1);
    hub.StartMaterialUpload();
}

void CScreen::HideCurrent() {
    if (current_ != nullptr) current_->Hide();
}

// The material counts as current only if both name and path match, while the cache is searched by
// path alone. Nothing else is opened in its place.
void CScreen::CloseContent(const std::string& name, const std::string& path) {
    const bool is_current = name == cur_name_ && path == cur_path_;
    const auto it = std::find_if(cache_.begin(), cache_.end(),
                                 [&](const CacheEntry& e) { return e.path == path; });
    if (it != cache_.end()) {
        if (IsPresentationPath(path)) {
            // A deck keeps its viewer and the slide it was left at.
            if (is_current && it->viewer != nullptr) it->viewer->Hide();
        } else {
            // Cleared before the erase below destroys the viewer it points to.
            if (it->viewer.get() == current_) current_ = nullptr;
            if (it->viewer != nullptr) it->viewer->Close();
            cache_.erase(it);
        }
    }
    if (is_current) {
        cur_name_.clear();
        cur_path_.clear();
        current_ = nullptr;
    }
}

// Closes each viewer while it still exists, then empties the cache and broadcasts an empty name
// and path.
void CScreen::CloseAll() {
    for (CacheEntry& entry : cache_)
        if (entry.viewer != nullptr) entry.viewer->Close();
    cache_.clear();
    current_ = nullptr;
    cur_name_.clear();
    cur_path_.clear();
    lecture_.Services().hub->BroadcastDataShow("", "");
}

void CScreen::PauseVideo() {
    if (VideoViewer* video = Video(); video != nullptr && video->IsPlaying()) video->PlayOrPause();
}

// Changes only the recorded name and path, not the viewer or the cache. OpenContentFile then
// treats this path as already open and returns early.
void CScreen::SetCurrentMaterial(const std::string& name, const std::string& path) {
    cur_name_ = name;
    cur_path_ = path;
}

PresentationViewer* CScreen::Presentation() const {
    return current_ != nullptr ? current_->AsPresentation() : nullptr;
}

VideoViewer* CScreen::Video() const { return current_ != nullptr ? current_->AsVideo() : nullptr; }

bool CScreen::HasPresentation() const { return Presentation() != nullptr; }

bool CScreen::IsPresentationEmbedded() const {
    const PresentationViewer* p = Presentation();
    return p != nullptr && p->IsEmbedded();
}

void CScreen::PreviousSlide() {
    if (PresentationViewer* p = Presentation()) p->PreviousSlide();
}

void CScreen::NextSlide() {
    if (PresentationViewer* p = Presentation()) p->NextSlide();
}

void CScreen::ActivatePresentation() {
    if (PresentationViewer* p = Presentation()) p->Activate();
}

// Gives an empty SlideListWindow when no presentation is current.
SlideListWindow CScreen::MakeSlideList(win::Hwnd parent) {
    PresentationViewer* p = Presentation();
    return p != nullptr ? p->MakeSlideList(parent) : SlideListWindow{};
}

bool CScreen::HasVideo() const { return Video() != nullptr; }

bool CScreen::IsVideoPlaying() const {
    const VideoViewer* v = Video();
    return v != nullptr && v->IsPlaying();
}

// Differs from IsVideoPlaying: in CVideoWnd this is the flag the player window keeps itself, while
// IsPlaying asks the media player.
bool CScreen::VideoPlayingFlag() const {
    const VideoViewer* v = Video();
    return v != nullptr && v->PlayingFlag();
}

void CScreen::PlayOrPause() {
    if (VideoViewer* v = Video()) v->PlayOrPause();
}

void CScreen::ShowVideoAgain() {
    if (VideoViewer* v = Video()) v->Show(cur_path_);
}

bool CScreen::HasDocument() const { return current_ != nullptr && current_->AsDocument(); }

void CScreen::ReloadDocument() {
    if (current_ != nullptr)
        if (DocumentViewer* d = current_->AsDocument()) d->Reload();
}

bool CScreen::IsImageShown() const { return current_ != nullptr && current_->AsImage(); }

void CScreen::ShowImageViewer() {
    if (current_ != nullptr)
        if (ImageViewer* i = current_->AsImage()) i->ShowViewer();
}

// Gives 0 when nothing is current, including for a material whose type has no viewer.
win::Hwnd CScreen::ViewerWindow() const { return current_ != nullptr ? current_->Window() : 0; }

}  // namespace lectern
