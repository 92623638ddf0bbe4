#pragma once
// The resource switcher: the list of the lesson's materials that opens
// above the lower-right strip, to switch to one or delete it. Its window
// (CSwitchResWnd) builds the rows this logic describes and forwards the
// clicks and the presses outside it.
//
// UI thread only.

#include <string>
#include <utility>
#include <vector>

#include "comm/file_item.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_geometry.h"

namespace lectern {

class LowerRightLogic;

// A control the window makes: its class, name and attributes in order.
struct ControlSpec {
    std::string cls;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    // The value of attribute `name`; "" when it is not set.
    std::string Attr(const std::string& attr) const;
};

// One row: its horizontal layout holding the name button, the type icon,
// the view button and the delete button.
struct SwitchRow {
    ControlSpec layout;
    std::vector<ControlSpec> buttons;
};

struct SwitchList {
    std::string inset;  // for "SwitchResLayout"; "" keeps the skin's
    std::vector<SwitchRow> rows;
    int list_height = 0;  // of "ResLayout"
};

// The type icon of a material by its path; "" for a document of another
// extension.
std::string SwitchTypeIcon(const std::string& path);

// The rows for `materials`, the one at `current_path` highlighted.
SwitchList BuildSwitchList(const std::vector<crest::FileItem>& materials,
                           const std::string& current_path);

class SwitchResView {
  public:
    virtual ~SwitchResView() = default;
    virtual crest::win::Hwnd Window() const = 0;
    // Hides it and lets the mouse capture go.
    virtual void HideSwitcher() = 0;
    virtual void CloseSwitcher() = 0;
    // Moves the pointer to a screen point.
    virtual void MoveCursor(Point screen) = 0;
};

class SwitchResLogic {
  public:
    SwitchResLogic(LectureContext& lecture, LowerRightLogic& strip, SwitchResView& view);

    // The rows of the lesson's materials now.
    SwitchList BuildList();
    // A click of control `name` ("ResName_3", "ResDelete_1", ...).
    void OnItemClick(const std::string& name);
    void DeleteResource(const std::string& path);
    // A press at screen point `screen`, outside the switcher or not.
    void OnPress(Point screen, bool inside);

  private:
    LectureContext& lecture_;
    LowerRightLogic& strip_;
    SwitchResView& view_;
    std::vector<std::string> row_paths_;  // the Path of row k at k - 1
};

}  // namespace lectern
