/*
 * Turns blocks of bytes into pieces of lines, keeping only two flags between blocks, not the
 * bytes. SplitLines drives it: Feed for each block read, then one Finish, which closes an open
 * last line and resets the flags for another text.
 */
#include "line_splitter.h"

#include <vector>

#include "text_source.h"

namespace deskpanel {

void LineSplitter::Feed(std::string_view bytes) {
    if (bytes.empty()) return;
    if (held_cr_) {
        held_cr_ = false;
        // No LF followed the held CR, so it belongs to the line: "a\r" then "b" gives "a", "\r",
        // "b".
        if (bytes[0] != '\n') piece_("\r", false);
    }
    std::size_t start = 0;
    for (std::size_t lf; (lf = bytes.find('\n', start)) != std::string_view::npos; start = lf + 1) {
        std::size_t end = lf;
        if (end > start && bytes[end - 1] == '\r') --end;
        piece_(bytes.substr(start, end - start), true);
        open_line_ = false;
    }
    std::string_view rest = bytes.substr(start);
    if (rest.empty()) return;
    open_line_ = true;
    if (rest.back() == '\r') {
        held_cr_ = true;
        rest.remove_suffix(1);
    }
    if (!rest.empty()) piece_(rest, false);
}

void LineSplitter::Finish() {
    held_cr_ = false;  // a CR at the very end is dropped like one before LF
    if (open_line_) piece_({}, true);
    open_line_ = false;
}

void SplitLines(TextSource& source, LineSplitter& lines) {
    std::vector<char> buffer(kTextPieceBytes);
    for (std::size_t n; (n = source.Read(buffer.data(), buffer.size())) > 0;) {
        lines.Feed(std::string_view(buffer.data(), n));
    }
    lines.Finish();
}

std::size_t CompleteUtf8Prefix(std::string_view utf8) {
    const std::size_t size = utf8.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(utf8[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        if (c < 0xC0) return size;         // ASCII ends a sequence
        const std::size_t length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // For 'a' E4 BD the lead E4 is two back but needs three bytes, so 1 is returned and the
        // cut sequence is left out.
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace deskpanel
