#pragma once
// The numbered texts of the soak runs and how a receiver judges them. A text
// is "<tag>|<stream>|<seq>|" and a filler whose length and letter follow from
// the sequence number, so a cut, padded or mixed-up text is told apart from a
// whole one, and a gap or a step back in the numbers from the order sent.

#include <cstdint>
#include <map>
#include <mutex>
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

// The soaks' texts, filler base and spread: the server's broadcasts ("B"),
// its texts to one client alone ("D", stream: the client's index), and the
// clients' texts back ("C", stream: the connection's generation).
inline constexpr int kBroadcastFiller[] = {200, 1800};
inline constexpr int kDirectFiller[] = {50, 700};
inline constexpr int kClientFiller[] = {20, 500};

// The number after the `index`-th '|' of a text.
std::int64_t TextField(const std::string& text, int index);

struct Tally {
    std::int64_t received = 0, sent = 0, lost = 0, cut = 0, out_of_order = 0;
    void Add(const Tally& other);
};

// One client's view of the server's texts. Only a staying client's streams
// are judged for gaps and order; every client's texts must be whole.
class ReceivedTexts {
  public:
    ReceivedTexts(int index, bool staying) : index_(index), staying_(staying) {}
    // A broadcast or a text to this client alone.
    void Take(const std::string& text, Tally& tally);
    // The server's end text "E|<last broadcast>|<last direct>": what never
    // came was lost.
    void End(const std::string& text, Tally& tally);

  private:
    const int index_;
    const bool staying_;
    StreamCheck broadcasts_, directs_;
};

// The server's view of the clients' texts, by sender: "C" texts and each
// staying client's last number ("F|<generation>|<last>"). Thread-safe.
class SentTexts {
  public:
    void Take(const std::string& sender, bool staying, const std::string& text);
    // A text that came without its sender's mark.
    void TakeUnmarked();
    int finals();
    Tally tally();

  private:
    struct Stream {
        std::int64_t generation = -1;
        StreamCheck check;
    };
    std::mutex mutex_;  // guards everything below
    std::map<std::string, Stream> streams_;
    Tally tally_;
    int finals_ = 0;
};

}  // namespace soak
