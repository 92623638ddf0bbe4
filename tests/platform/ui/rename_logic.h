#pragma once
// The example window's logic: no widgets, so it is tested without a screen.

#include <optional>
#include <string>

namespace crest::ui::example {

// What the window should show after an event.
struct RenameChanges {
    std::string hint;
    bool canConfirm = false;
    std::optional<int> closeWith;  // end the window with this result
};

class RenameLogic {
  public:
    static constexpr int kMaxLength = 20;  // characters, not bytes

    RenameChanges OnNameEdited(const std::string& name);
    RenameChanges OnConfirm();
    const std::string& name() const { return name_; }

  private:
    // "" when the name can be taken, else why not.
    std::string Problem() const;
    std::string name_;
};

}  // namespace crest::ui::example
