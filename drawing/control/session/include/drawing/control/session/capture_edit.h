#pragma once
// The drawing control: the component that the class module's pen and board
// pages create by its class identifier and call by dispatch identifier.
// Every method forwards to its capture session; a few hold their logic
// here. It answers its interfaces as data, declares itself safe for
// nothing, and shows a small window of its own where its host sites it.
// Apartment threaded: calls from another thread than its own are refused.

#include <functional>
#include <memory>
#include <string>

#include "drawing/control/capture_registration.h"
#include "drawing/control/session/capture_session.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/ui/window_owner.h"

namespace crest::ink {

class CaptureEditWnd;

class CCaptureEdit final : public com::DispatchObject,
                           public com::Interfaces,
                           public com::ObjectSafety,
                           public com::SitedControl {
  public:
    explicit CCaptureEdit(SessionEnvironment environment = {});
    ~CCaptureEdit() override;

    CCaptureSession& Session() { return session_; }

    // --- Interfaces
    const std::vector<com::InterfaceName>& AnsweredInterfaces() const override;
    // kOk for ICaptureEdit, kFalse for any other.
    com::HResult InterfaceSupportsErrorInfo(const std::string& iid) const;

    // --- ObjectSafety
    com::HResult GetInterfaceSafetyOptions(const std::string& iid, std::uint32_t* supported,
                                           std::uint32_t* enabled) override;
    com::HResult SetInterfaceSafetyOptions(const std::string& iid, std::uint32_t mask,
                                           std::uint32_t enabled) override;

    // --- SitedControl
    com::Expected<std::uintptr_t> SetSite(std::shared_ptr<com::ControlSite> site,
                                          const com::SiteRect& rect) override;
    std::uintptr_t ControlWindow() const override;

  private:
    using Entry = std::function<com::HResult(com::Args& a, com::Variant* r)>;
    void Bind(com::DispId id, Entry entry);
    // Binds a method whose only result is its refusal text.
    void BindText(com::DispId id, std::function<std::string(com::Args& a)> entry);
    void BindAll();
    void AskFocus();

    CCaptureSession session_;
    CaptureEditSafety safety_{*this};
    std::shared_ptr<com::ControlSite> site_;
    std::unique_ptr<ui::Owned<CaptureEditWnd>> window_;
};

// The oldest top-level window of this process (the bottom of the desktop's
// order as far as the window layer keeps one); 0 for none.
win::Hwnd OldestTopLevelWindow();

}  // namespace crest::ink
