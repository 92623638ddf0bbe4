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

}  // namespace crest::peer
