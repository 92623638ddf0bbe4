#pragma once
// The numbered texts of the soak runs and how a receiver judges them. A text
// is "<tag>|<stream>|<seq>|" and a filler whose length and letter follow from
// the sequence number, so a cut, padded or mixed-up text is told apart from a
// whole one, and a gap or a step back in the numbers from the order sent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace soak {

// `filler_base` + (seq % `filler_spread`) letters.
std::string NumberedText(char tag, std::int64_t stream, std::int64_t seq, int filler_base,
                         int filler_spread);

struct Numbered {
    char tag = 0;
    std::int64_t stream = 0;
    std::int64_t seq = 0;
};
// The text's numbers; nullopt when it is not whole (a wrong length or letter).
std::optional<Numbered> ReadNumbered(std::string_view text, int filler_base, int filler_spread);

// Counts what one receiver saw of one numbered stream: each text must be the
// one after the last; the first sets the start.
struct StreamCheck {
    std::int64_t last = -1;
    std::int64_t lost = 0;          // numbers skipped
    std::int64_t out_of_order = 0;  // a number at or before the last
    void Take(std::int64_t seq);
};

}  // namespace soak
