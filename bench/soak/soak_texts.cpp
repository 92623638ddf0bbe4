/*
 * Builds the numbered texts of a soak run and finds what was lost, cut or reordered on the way.
 * The filler's length and letter follow from the number, so a receiver can check a text without
 * knowing what was sent. Gaps are found per stream as texts arrive, and a closing text with the
 * last number reveals a missing tail. The clients' side adds to a tally passed in by the caller;
 * the server's side keeps its own behind a mutex.
 */
#include "soak_texts.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace soak {
namespace {

char Letter(std::int64_t seq) { return static_cast<char>('a' + seq % 26); }

// With base 10 and spread 5 the lengths run from 10 to 14: number 7 gives 12.
std::size_t FillerLength(std::int64_t seq, int base, int spread) {
    return static_cast<std::size_t>(base + seq % spread);
}

// Reads the number before the next bar and moves `rest` past it: "12|abc" gives 12 and leaves
// "abc". On failure `rest` stays as it was.
std::optional<std::int64_t> Field(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + bar, value);
    if (error != std::errc() || end != rest.data() + bar) return std::nullopt;
    rest.remove_prefix(bar + 1);
    return value;
}

}  // namespace

// For example tag C, stream 1, number 2, base 3 and spread 4 give "C|1|2|ccccc": 3 + 2 % 4 is five
// letters, and 2 picks the "c".
std::string NumberedText(char tag, std::int64_t stream, std::int64_t seq, int filler_base,
                         int filler_spread) {
    std::string text(1, tag);
    text += '|' + std::to_string(stream) + '|' + std::to_string(seq) + '|';
    text.append(FillerLength(seq, filler_base, filler_spread), Letter(seq));
    return text;
}

std::optional<Numbered> ReadNumbered(std::string_view text, int filler_base, int filler_spread) {
    if (text.size() < 2 || text[1] != '|') return std::nullopt;
    Numbered numbered;
    numbered.tag = text[0];
    std::string_view rest = text.substr(2);
    const auto stream = Field(rest);
    const auto seq = stream ? Field(rest) : std::nullopt;
    // Negative numbers are refused before the filler's length and letter are worked out from them.
    if (!seq || *seq < 0) return std::nullopt;
    // An exact length and a single letter expose a text that was shortened, run together with
    // another or altered.
    if (rest.size() != FillerLength(*seq, filler_base, filler_spread) ||
        rest.find_first_not_of(Letter(*seq)) != std::string_view::npos) {
        return std::nullopt;
    }
    numbered.stream = *stream;
    numbered.seq = *seq;
    return numbered;
}

// The first number only sets the starting point, since a client may join a stream midway. After 4,
// a 7 counts two lost; a 4 or less counts as out of order and leaves `last` alone.
void StreamCheck::Take(std::int64_t seq) {
    if (last >= 0 && seq <= last) {
        ++out_of_order;
        return;
    }
    if (last >= 0) lost += seq - last - 1;
    last = seq;
}

std::int64_t TextField(const std::string& text, int index) {
    std::size_t at = 0;
    // Skips `index` bars: in "E|499|39", index 1 gives 499 and index 2 gives 39.
    for (int i = 0; i < index; ++i) at = text.find('|', at) + 1;
    return std::strtoll(text.c_str() + at, nullptr, 10);
}

void Tally::Add(const Tally& other) {
    received += other.received;
    sent += other.sent;
    lost += other.lost;
    cut += other.cut;
    out_of_order += other.out_of_order;
}

namespace {

// The check keeps running totals of its own, so only what this number added goes into the tally.
void Judge(StreamCheck& check, std::int64_t seq, Tally& tally) {
    const auto lost = check.lost;
    const auto out_of_order = check.out_of_order;
    check.Take(seq);
    tally.lost += check.lost - lost;
    tally.out_of_order += check.out_of_order - out_of_order;
}

}  // namespace

void ReceivedTexts::Take(const std::string& text, Tally& tally) {
    ++tally.received;
    const bool direct = text.rfind("D|", 0) == 0;
    // The two kinds have different fillers, so the kind must be known before the text can be
    // checked.
    const int* filler = direct ? kDirectFiller : kBroadcastFiller;
    const auto numbered = ReadNumbered(text, filler[0], filler[1]);
    // A direct text must carry this client's own index; one meant for another client counts as
    // cut.
    if (!numbered || (numbered->tag != 'B' && numbered->tag != 'D') ||
        (direct && numbered->stream != index_)) {
        ++tally.cut;
        return;
    }
    // Comers' texts are checked for form only, as they miss numbers whenever they are away.
    if (staying_) Judge(direct ? directs_ : broadcasts_, numbered->seq, tally);
}

void ReceivedTexts::End(const std::string& text, Tally& tally) {
    ++tally.received;
    // Only the missing tail is added, as earlier gaps were counted on arrival: with 497 last seen
    // and 499 announced, two are lost.
    tally.lost += std::max<std::int64_t>(0, TextField(text, 1) - broadcasts_.last);
    tally.lost += std::max<std::int64_t>(0, TextField(text, 2) - directs_.last);
}

void SentTexts::Take(const std::string& sender, bool staying, const std::string& text) {
    std::lock_guard lock(mutex_);
    ++tally_.received;
    // The first text from a sender creates its entry.
    Stream& stream = streams_[sender];
    if (text.rfind("F|", 0) == 0) {
        tally_.lost += std::max<std::int64_t>(0, TextField(text, 2) - stream.check.last);
        ++finals_;
        return;
    }
    const auto numbered = ReadNumbered(text, kClientFiller[0], kClientFiller[1]);
    if (!numbered || numbered->tag != 'C') {
        ++tally_.cut;
        return;
    }
    // A new generation numbers from 0 again, which the old check would take for texts out of
    // order.
    if (numbered->stream != stream.generation) {
        stream.generation = numbered->stream;
        stream.check = {};
    }
    if (staying) Judge(stream.check, numbered->seq, tally_);
}

void SentTexts::TakeUnmarked() {
    std::lock_guard lock(mutex_);
    ++tally_.received;
    ++tally_.cut;
}

int SentTexts::finals() {
    std::lock_guard lock(mutex_);
    return finals_;
}

// Returns a copy made under the lock, so the numbers in it belong together.
Tally SentTexts::tally() {
    std::lock_guard lock(mutex_);
    return tally_;
}

}  // namespace soak
