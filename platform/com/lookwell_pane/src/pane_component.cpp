// libcrest_lookwellpane.so: the digital resource library's browsing pane
// "LookwellPane" as a component (see pane_interface.h). It lists the
// library's resources in a window of its own where its host sites it.
// Apartment threaded: its window lives on the host's GUI thread.

#include <spdlog/spdlog.h>

#include "pane_listing.h"
#include "pane_wnd.h"
#include "platform/com/control.h"
#include "platform/com/module.h"
#include "platform/lookwell_pane/pane_interface.h"
#include "platform/net/http_client.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"

namespace crest::lookwell {
namespace {

using com::Args;
using com::HResult;
using com::Variant;

// The host may configure the pane before or after siting it. The handlers store what they are
// given, and those that affect the window act on it only if one exists. SetSite builds the window
// and then applies the stored title and library.
class LookwellPane final : public com::DispatchObject,
                           public com::Interfaces,
                           public com::SitedControl {
  public:
    LookwellPane() {
        SetIdentity({"LookwellPane", kPaneClsid, kPaneIid, ""});
        // Invoke answers kWrongThread to a call from another thread, so the handlers touch the
        // fields and the window without a lock.
        SetApartmentThreaded(true);
        // Answers kOk even when the listing fails, as List reports that in the pane itself. With
        // three arguments, chooseMode arrives as "1".
        AddMethod(kSetLibrary, "SetLibrary",
                  {{"host"}, {"port"}, {"filter"}, {"chooseMode", Variant::String("1")}},
                  [this](Args& a, Variant*) {
                      host_ = a[0].ToString();
                      port_ = a[1].ToString();
                      filter_ = a[2].ToString();
                      chooseMode_ = a[3].ToString();
                      List();
                      return HResult::kOk;
                  });
        AddMethod(kSetNoticeWindow, "SetNoticeWindow", {{"title"}}, [this](Args& a, Variant*) {
            noticeTitle_ = a[0].ToString();
            if (window_) (*window_).SetNoticeWindow(noticeTitle_);
            return HResult::kOk;
        });
        AddMethod(kSetChooseMode, "SetChooseMode", {{"mode"}}, [this](Args& a, Variant*) {
            chooseMode_ = a[0].ToString();
            return HResult::kOk;
        });
        AddMethod(kSetPaneSize, "SetPaneSize", {{"width"}, {"height"}}, [this](Args& a, Variant*) {
            // Only the size changes; the position stays as SetSite last set it. SetSite overwrites
            // the whole rect, so a size given before siting lasts only until then.
            rect_.width = a[0].ToInt();
            rect_.height = a[1].ToInt();
            if (window_) win::MoveWindow(window_->GetHWND(), rect_);
            return HResult::kOk;
        });
        AddMethod(kSetDisplayOption, "SetDisplayOption", {{"option"}}, [this](Args& a, Variant*) {
            displayOption_ = a[0].ToInt();
            return HResult::kOk;
        });
        // The argument must be a by-reference 64-bit integer: SetRefInt64 leaves other kinds
        // untouched, and the call still answers kOk. Before siting, the handle written is 0.
        AddMethod(kGetRemovalWindow, "GetRemovalWindow", {{"window"}}, [this](Args& a, Variant*) {
            a[0].SetRefInt64(static_cast<std::int64_t>(ControlWindow()));
            return HResult::kOk;
        });
    }
    ~LookwellPane() override { window_.reset(); }

    // The list is static because callers get a reference to it.
    const std::vector<com::InterfaceName>& AnsweredInterfaces() const override {
        static const std::vector<com::InterfaceName> answered = {{"IDispatch", com::kIidIDispatch},
                                                                 {"ILookwellPane", kPaneIid}};
        return answered;
    }

    // A null site takes the pane out of its container and answers 0. The old window goes first in
    // every case, so a failed call leaves the pane with no window.
    com::Expected<std::uintptr_t> SetSite(std::shared_ptr<com::ControlSite> site,
                                          const com::SiteRect& rect) override {
        window_.reset();
        site_ = std::move(site);
        if (!site_) return std::uintptr_t{0};
        const win::Hwnd container = site_->ContainerWindow();
        if (!win::IsWindow(container))
            return com::Error{HResult::kInvalidArg, "the site's window is no window"};
        // Kept in a local until Create succeeds, so a non-null window_ always means a window that
        // was made.
        auto window = std::make_unique<ui::Owned<LookwellPaneWnd>>();
        ui::WindowOptions options;
        options.child = true;
        options.visible = true;
        // Drawn inside a skinned container as part of it.
        options.embedded = ui::FromHandle<ui::SkinnedWindow>(container) != nullptr;
        rect_ = {rect.x, rect.y, rect.width, rect.height};
        options.rect = rect_;
        if (window->Create(container, kPaneProgId, options) == 0)
            return com::Error{HResult::kFail, "the pane's window could not be made"};
        window->SetNoticeWindow(noticeTitle_);
        window_ = std::move(window);
        // Catches up on a SetLibrary that came before siting, when List had no window to fill.
        if (!host_.empty()) List();
        return static_cast<std::uintptr_t>(window_->GetHWND());
    }

    std::uintptr_t ControlWindow() const override { return window_ ? window_->GetHWND() : 0; }

  private:
    // Asks the library for its resources and shows them (or why not).
    void List() {
        // No request is sent while unsited; SetSite calls List again once the window exists.
        if (!window_) return;
        net::HttpRequest request;
        request.url = ListingUrl(host_, port_, filter_);
        // The request runs on the calling thread, which is the host's GUI thread, so this limit
        // bounds how long the host can stall.
        request.timeouts.total = std::chrono::seconds(10);
        const net::HttpResponse answer = net::HttpPerform(request);
        // Stays unset when there was no answer, when the status is not 200, or when the body gives
        // no listing. All three end in the same status text, and the log line tells them apart. A
        // set but empty vector still goes to ShowResources.
        std::optional<std::vector<Json::Value>> resources;
        if (answer.answered() && answer.status == 200) resources = ParseListing(answer.body);
        if (!resources) {
            spdlog::warn("resource pane: no listing from {} (status {}, {})", request.url,
                         answer.status, answer.message);
            window_->ShowStatus("资源列表无法读取");
            return;
        }
        window_->ShowResources(std::move(*resources));
    }

    std::string host_, port_, filter_, chooseMode_ = "1", noticeTitle_;
    int displayOption_ = 0;
    win::Rect rect_;
    std::shared_ptr<com::ControlSite> site_;
    // Null while the pane is not sited.
    std::unique_ptr<ui::Owned<LookwellPaneWnd>> window_;
};

com::Module& TheModule() {
    // Built on first use and shared by all the exports, so they see the same object and lock
    // counts. The three empty texts are the type library fields.
    static com::Module module({com::ClassInfo{kPaneClsid,
                                              kPaneProgId,
                                              "Digital resource library browsing pane",
                                              "Apartment",
                                              "",
                                              "",
                                              "",
                                              [] { return std::make_shared<LookwellPane>(); },
                                              {}}});
    return module;
}

}  // namespace
}  // namespace crest::lookwell

// Stands outside the namespaces, hence the qualified name.
CREST_COM_EXPORTS(crest::lookwell::TheModule)
