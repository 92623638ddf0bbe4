/*
 * Escapes two characters for a receiver that percent-decodes, and splits text at a separator.
 */
#include "answer_text.h"

namespace crest::peer {

std::string PercentSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '%') {
            out += "%25";
        } else if (c == '+') {
            out += "%2B";
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // At the last piece `at` is npos, and substr cuts the huge length down to the rest; "a|"
        // gives "a" and "".
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace crest::peer
