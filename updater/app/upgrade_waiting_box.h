#pragma once
// The program's waiting box: the suite's generic waiting box in this
// program's build (its class name, title and skin folder).

#include <functional>
#include <memory>
#include <string>

#include "patchpull/waiting_box.h"

namespace patchpull {

std::unique_ptr<UpgradeWaitingBox> MakeUpgradeWaitingBox(
    std::function<void(const std::string&)> log);

}  // namespace patchpull
