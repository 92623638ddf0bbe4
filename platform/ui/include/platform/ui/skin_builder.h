#pragma once
// Builds controls from skin XML:
//
//   <Window size="416,216" caption="0,0,0,40" roundcorner="4,4">
//     <Font id="0" name="微软雅黑" size="14" bold="true" default="true"/>
//     <Default name="Button" value="textcolor=&quot;#FF333333&quot;"/>
//     <VerticalLayout bkcolor="#FFFFFFFF">
//       <Label name="title" text="..." height="40"/>
//       <Button name="ok" float="true" pos="159,150,259,186"/>
//       <Include source="row.xml"/>
//     </VerticalLayout>
//   </Window>

#include <QFont>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/skin_resources.h"

namespace crest::ui {

// Makes a control of a class the builder does not know (nullptr: unknown).
using ControlFactory = std::function<std::unique_ptr<Control>(const std::string& className)>;

// A control of a standard class by its skin name ("Button", "VerticalLayout",
// ...); nullptr for an unknown class.
std::unique_ptr<Control> CreateStandardControl(const std::string& className);

struct SkinWindowInfo {
    std::map<std::string, std::string> attrs;  // the <Window> attributes as written
    std::map<int, QFont> fonts;
    int defaultFont = -1;
    // Default attribute texts by class name.
    std::map<std::string, std::string> defaults;
};

class SkinBuilder {
  public:
    SkinBuilder(const SkinResources& resources, ControlFactory factory = {});

    // Builds a window skin: fills `info` and returns its root control.
    // nullptr (with the reason) for a missing file or bad XML.
    std::unique_ptr<Control> BuildFile(const std::string& file, SkinWindowInfo* info,
                                       std::string* error = nullptr);
    std::unique_ptr<Control> BuildText(const std::string& xml, SkinWindowInfo* info,
                                       std::string* error = nullptr);
    // Applies an attribute list text ('name="v" name2="v2"') to a control.
    static void ApplyAttributeList(Control* control, const std::string& list);

  private:
    const SkinResources& resources_;
    ControlFactory factory_;
};

}  // namespace crest::ui
