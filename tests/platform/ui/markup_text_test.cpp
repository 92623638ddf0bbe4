// The skins' text markup: fonts, colours and bold as runs of text.
#include "platform/ui/markup_text.h"

#include <gtest/gtest.h>

namespace crest::ui {
namespace {

TEST(MarkupTextTest, RunsOfFontColourAndBold) {
    const QColor blue("#0074be"), grey("#454646");
    EXPECT_EQ(ParseMarkupText("<f 2><c #0074be>7</c></f><f 1><c #454646>/</c></f><f 1><c "
                              "#454646>20</c></f>"),
              (std::vector<MarkupRun>{{"7", 2, blue, false}, {"/20", 1, grey, false}}));
    EXPECT_EQ(ParseMarkupText("a<b>b</b><c #FF00FF00>c</c>d"),
              (std::vector<MarkupRun>{{"a", -1, std::nullopt, false},
                                      {"b", -1, std::nullopt, true},
                                      {"c", -1, QColor(0, 255, 0), false},
                                      {"d", -1, std::nullopt, false}}));
    // Unknown tags go, unbalanced closings are harmless, a lone '<' is text.
    EXPECT_EQ(ParseMarkupText("<x>1</f></c></b> < 2"),
              (std::vector<MarkupRun>{{"1 < 2", -1, std::nullopt, false}}));
    EXPECT_TRUE(ParseMarkupText("").empty());
}

}  // namespace
}  // namespace crest::ui
