// Every window's bound controls and handler rows name controls that its
// skins have, for every window the window libraries register.

#include <gtest/gtest.h>

#include <cstdio>

#include <cstdio>

#include "harness/ui_test.h"
#include "platform/ui/bindings.h"

namespace crest::ui {
namespace {

class SkinCheck : public harness::UiTest {};

TEST_F(SkinCheck, EveryBoundNameIsInItsSkins) {
    const auto tables = RegisteredWindowTables();
    for (TableFunction table : tables) {
        for (const std::string& problem : CheckWindowSkins(table())) ADD_FAILURE() << problem;
    }
    std::printf("checked the skins of %zu windows\n", tables.size());
}

}  // namespace
}  // namespace crest::ui
