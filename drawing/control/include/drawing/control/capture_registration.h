#pragma once
// The control's registration as data: the registrar script of the control
// and the one of its application identifier with their removal rules, the
// replacements they use, the interfaces the control answers (in order),
// and its safety answers (it declares itself safe for nothing).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/control.h"
#include "platform/com/registry_script.h"

namespace crest::ink {

// The control's script: ProgIDs, CLSID\{...} replaced whole, its server,
// control, toolbox bitmap, status bits, type library and version.
const com::RegistryScript& CaptureEditScript();
// The application identifier's script: AppID\{...} and AppID\Inkboard.DLL.
const com::RegistryScript& InkboardAppIdScript();
// APPID and OLEMISC; MODULE comes from the library's path.
com::Replacements InkboardReplacements();

// The interfaces the control answers, in the order it answers them.
const std::vector<com::InterfaceName>& CaptureEditInterfaces();

// The safety answers: supported and enabled options are 0 for every
// answered interface; enabling any option fails.
class CaptureEditSafety {
  public:
    explicit CaptureEditSafety(const com::Interfaces& answers) : answers_(answers) {}
    com::HResult Get(const std::string& iid, std::uint32_t* supported,
                     std::uint32_t* enabled) const;
    com::HResult Set(const std::string& iid, std::uint32_t mask, std::uint32_t enabled);

  private:
    const com::Interfaces& answers_;
    // What the control has enabled: always 0.
    std::uint32_t enabled_ = 0;
};

}  // namespace crest::ink
