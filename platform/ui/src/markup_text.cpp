/*
 * Splits text with simple inline tags into runs of equal font, colour and boldness. Tags change
 * stacks or a counter, and flush closes the text gathered so far under the state that held while
 * it was read.
 */
#include "platform/ui/markup_text.h"

#include "platform/ui/attribute_text.h"

namespace crest::ui {

std::vector<MarkupRun> ParseMarkupText(const std::string& text) {
    std::vector<MarkupRun> runs;
    std::vector<int> fonts;
    std::vector<QColor> colours;
    int bold = 0;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        MarkupRun run;
        run.text = std::move(pending);
        pending.clear();
        run.font = fonts.empty() ? -1 : fonts.back();
        if (!colours.empty()) run.colour = colours.back();
        run.bold = bold > 0;
        // Equal neighbours are joined, so "a<b></b>b" gives one run "ab".
        if (!runs.empty() && runs.back().font == run.font && runs.back().colour == run.colour &&
            runs.back().bold == run.bold)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        // A '<' with no '>' after it is kept as plain text.
        if (close == std::string::npos) {
            pending += text[i++];
            continue;
        }
        const std::string tag = text.substr(i + 1, close - i - 1);
        i = close + 1;
        // This must come before the tag is applied, or the earlier text would take the new style.
        flush();
        if (tag.size() > 1 && tag[0] == 'f' && tag[1] == ' ') {
            fonts.push_back(ParseInt(tag.substr(2), -1));
        } else if (tag == "/f") {
            if (!fonts.empty()) fonts.pop_back();
        } else if (tag.size() > 1 && tag[0] == 'c' && tag[1] == ' ') {
            // An unreadable colour is still pushed, as an invalid one, so that its closing tag
            // pops the right entry.
            colours.push_back(ParseColour(tag.substr(2)).value_or(QColor()));
        } else if (tag == "/c") {
            if (!colours.empty()) colours.pop_back();
        } else if (tag == "b") {
            ++bold;
        } else if (tag == "/b") {
            if (bold > 0) --bold;
        }
    }
    flush();
    return runs;
}

}  // namespace crest::ui
