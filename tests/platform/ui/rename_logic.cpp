/*
 * Judges a name and answers with the hint, button state and closing result.
 */
#include "rename_logic.h"

namespace crest::ui::example {
namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so "字a", four bytes, counts as 2.
int CountCharacters(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string RenameLogic::Problem() const {
    if (name_.find_first_not_of(' ') == std::string::npos) return "名称不能为空";
    if (CountCharacters(name_) > kMaxLength) return "名称不能超过20个字";
    return "";
}

RenameChanges RenameLogic::OnNameEdited(const std::string& name) {
    name_ = name;
    RenameChanges c;
    c.hint = Problem();
    c.canConfirm = c.hint.empty();
    return c;
}

RenameChanges RenameLogic::OnConfirm() {
    // Judges the stored name again, so confirming before an edit is refused as empty.
    RenameChanges c = OnNameEdited(name_);
    if (c.canConfirm) c.closeWith = 1;
    return c;
}

}  // namespace crest::ui::example
