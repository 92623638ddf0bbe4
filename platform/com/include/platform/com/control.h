#pragma once
// What a control says of itself beyond its dispatch members, and what its
// container gives it. A container finds these with dynamic_cast on the
// object it created (as it finds PersistPropertyBag).
//
// - Interfaces: the interface identifiers the object answers, in the order
//   it answers them, kept as data (there is no QueryInterface here).
// - ObjectSafety: whether the control declares itself safe for untrusted
//   callers or data, per interface.
// - SitedControl: the control's own window placed in its container's window
//   (the in-place site), and the site's side: the container's window and
//   the keyboard focus the control asks it for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/win/types.h"

namespace crest::com {

// Identifiers of the interfaces the runtime's controls speak of.
inline constexpr const char* kIidIUnknown = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char* kIidIDispatch = "{00020400-0000-0000-C000-000000000046}";
inline constexpr const char* kIidIPersistPropertyBag = "{37D84F60-42CB-11CE-8135-00AA004BB851}";
inline constexpr const char* kIidIObjectSafety = "{CB5BDC81-93C1-11CF-8F20-00805F2CD064}";

struct InterfaceName {
    std::string name;  // "IDispatch"
    std::string iid;   // "{00020400-...}"
};

class Interfaces {
  public:
    virtual ~Interfaces();
    // The interfaces answered, in order.
    virtual const std::vector<InterfaceName>& AnsweredInterfaces() const = 0;
    // True for an answered identifier (letters in any case) or IUnknown.
    bool Answers(const std::string& iid) const;
};

// Safety options, as the interface's bits.
inline constexpr std::uint32_t kSafeForUntrustedCaller = 0x1;
inline constexpr std::uint32_t kSafeForUntrustedData = 0x2;

class ObjectSafety {
  public:
    virtual ~ObjectSafety();
    virtual HResult GetInterfaceSafetyOptions(const std::string& iid, std::uint32_t* supported,
                                              std::uint32_t* enabled) = 0;
    virtual HResult SetInterfaceSafetyOptions(const std::string& iid, std::uint32_t mask,
                                              std::uint32_t enabled) = 0;
};

// The container's side of a sited control.
class ControlSite {
  public:
    virtual ~ControlSite();
    // The container window the control's window goes into (a window handle).
    virtual std::uintptr_t ContainerWindow() const = 0;
    // The control asks for the keyboard focus.
    virtual void RequestFocus() = 0;
};

// A site that is only its container window: focus requests are not taken.
class WindowSite : public ControlSite {
  public:
    explicit WindowSite(std::uintptr_t container) : container_(container) {}
    std::uintptr_t ContainerWindow() const override { return container_; }
    void RequestFocus() override {}

  private:
    std::uintptr_t container_;
};

// Where the site puts the control: the platform's rectangle (x, y, width,
// height).
using SiteRect = win::Rect;

class SitedControl {
  public:
    virtual ~SitedControl();
    // Places the control's window in the site's container at `rect`
    // (container coordinates); a null site takes the control out of its
    // container. Returns the control's window handle (0 with no site).
    virtual Expected<std::uintptr_t> SetSite(std::shared_ptr<ControlSite> site,
                                             const SiteRect& rect) = 0;
    virtual std::uintptr_t ControlWindow() const = 0;
};

}  // namespace crest::com
