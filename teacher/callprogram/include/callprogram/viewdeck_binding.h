#pragma once
// The group-teaching view's binding: `<program folder>/Interactive/
// libviewdeck.so`, loaded by absolute path in the group-teaching edition
// only. A missing library or export never stops anything; it is logged.
// UI thread only.

#include <memory>
#include <string>

#include "platform/dl/library.h"

namespace lectern {

inline constexpr const char* kViewdeckFile = "Interactive/libviewdeck.so";

class ViewdeckBinding {
  public:
    // Does nothing unless `group_teaching`; then loads the library and calls
    // its InitViewdeck(parameters, deskpanel).
    void LoadViewdeck(bool group_teaching, const std::string& program_folder,
                      const std::string& parameters, void* deskpanel);
    void UnloadViewdeck();
    bool loaded() const { return library_ != nullptr; }
    // The export's result; 0 without the library or the export.
    int CallShowViewdeck();
    void CallHideViewdeck();
    // Does nothing unless `group_teaching`; the text goes with 2070.
    void CallNotifyToViewdeck(bool group_teaching, const std::string& text);

  private:
    std::unique_ptr<crest::dl::Library> library_;
};

}  // namespace lectern
