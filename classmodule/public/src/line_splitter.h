#pragma once
// Text split into lines as a text-mode read gives them (at LF, a CR right
// before the LF dropped, a last line without LF still a line), handed on in
// pieces as the bytes come, so a line of any length needs no more memory
// than one piece.

#include <cstddef>
#include <functional>
#include <string_view>

namespace deskpanel {

class TextSource;

class LineSplitter {
  public:
    // Called with each piece of a line; `ends_line` on the last piece of each.
    using Piece = std::function<void(std::string_view text, bool ends_line)>;

    explicit LineSplitter(Piece piece) : piece_(std::move(piece)) {}

    void Feed(std::string_view bytes);
    // Ends the last line when the text does not end with LF.
    void Finish();

  private:
    Piece piece_;
    bool held_cr_ = false;    // the last byte fed was a CR, not yet handed on
    bool open_line_ = false;  // bytes came since the last LF
};

// Feeds the rest of `source` through `lines` and finishes it.
void SplitLines(TextSource& source, LineSplitter& lines);

// The length of the longest prefix of `utf8` that does not end inside a
// sequence, so pieces can be converted one after the other.
std::size_t CompleteUtf8Prefix(std::string_view utf8);

}  // namespace deskpanel
