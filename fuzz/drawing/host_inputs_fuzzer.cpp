// What the host hands the drawing control; the first byte picks:
//   0  the questions, an array of records as dispatch values, read from the
//      bytes as a tree (a kind byte, then the value: numbers, texts and
//      arrays of values);
//   1  a download address (http or https), split, rebuilt and stamped.
// A question read gives the same question when written back and read again;
// an address split from its rebuilt form gives the same parts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/control/timu_records.h"
#include "drawing/control/web_address.h"

namespace {

using crest::com::Variant;

// Aborts instead of using assert, so a broken rule still stops the run when NDEBUG is defined.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Reads dispatch values from bytes; a value cut off by the end is empty.
class ValueReader {
  public:
    ValueReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The kind byte is taken modulo 9, so 0 to 7 give single values and 8 an array. Depth limits
    // the recursion: an array at depth 4 gets empty items without reading further, so no input can
    // nest deeper.
    Variant Read(int depth = 0) {
        if (at_ >= size_) return {};
        switch (data_[at_++] % 9) {
            case 0:
                return Variant::Empty();
            case 1:
                return Variant::Null();
            case 2:
                return Variant::I4(static_cast<std::int32_t>(Bytes32()));
            case 3: {
                // Any bit pattern may come out, NaN and infinities included, which is why
                // questions are compared with SameFloat.
                const std::uint32_t bits = Bytes32();
                float value;
                std::memcpy(&value, &bits, sizeof value);
                return Variant::R4(value);
            }
            case 4:
                return Variant::String(Text());
            case 5:
                return Variant::Bool(Byte() & 1);
            case 6:
                // Takes four bytes like the other integers but keeps only the low 16 bits.
                return Variant::I2(static_cast<std::int16_t>(Bytes32()));
            case 7:
                // Dividing by 8 gives finite fractions that a double holds exactly: 12 becomes
                // 1.5.
                return Variant::R8(static_cast<double>(static_cast<std::int32_t>(Bytes32())) / 8);
            default: {
                // At most 31 items; a count byte of 35 asks for 3. The array ends up shorter when
                // the bytes run out first.
                const std::size_t count = Byte() % 32;
                std::vector<Variant> items;
                for (std::size_t i = 0; i < count && at_ < size_; ++i)
                    items.push_back(depth < 4 ? Read(depth + 1) : Variant::Empty());
                return Variant::Array(std::move(items));
            }
        }
    }
    bool done() const { return at_ >= size_; }

  private:
    // Past the end this gives 0 and leaves at_ alone, so at_ never exceeds size_.
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t Bytes32() {
        std::uint32_t value = 0;
        // Lowest byte first: 01 02 00 00 gives 513. Bytes missing at the end count as zero.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }
    std::string Text() {
        const std::size_t length = Byte();
        // The length is cut to what is left. The subtraction cannot wrap, because at_ stays within
        // size_.
        const std::size_t take = length < size_ - at_ ? length : size_ - at_;
        std::string text(reinterpret_cast<const char*>(data_) + at_, take);
        at_ += take;
        return text;
    }

    // Borrowed, not copied: the input must outlive the reader.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// NaN differs from itself under ==, so without the second test a question holding one would fail
// the comparison with its own copy.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameQuestion(const crest::ink::TIMU& a, const crest::ink::TIMU& b) {
    return a.nIndex == b.nIndex && a.nType == b.nType && SameFloat(a.fValue, b.fValue) &&
           a.strContent == b.strContent && a.arrOptions == b.arrOptions &&
           a.strAnswer == b.strAnswer && a.strAnalysis == b.strAnalysis &&
           a.arrSelected == b.arrSelected && SameFloat(a.fMaxScore, b.fMaxScore) &&
           SameFloat(a.fMinScore, b.fMinScore) && SameFloat(a.fAvgScore, b.fAvgScore) &&
           SameFloat(a.fRightRate, b.fRightRate) && a.strRightStudents == b.strRightStudents &&
           a.strWrongStudents == b.strWrongStudents && a.arrRightWrong == b.arrRightWrong;
}

void Questions(const std::uint8_t* data, std::size_t size) {
    ValueReader reader(data, size);
    const Variant records = reader.Read();
    std::vector<std::size_t> skipped;
    const std::vector<crest::ink::TIMU> questions = crest::ink::TimusFromRecords(records, &skipped);
    // An upper bound only: a record may not be counted both as read and as skipped.
    Check(questions.size() + skipped.size() <= records.items().size());
    // Strictly rising positions also rule out the same record being reported twice.
    for (std::size_t i = 1; i < skipped.size(); ++i) Check(skipped[i - 1] < skipped[i]);
    for (const crest::ink::TIMU& question : questions) {
        // Starts from a question already read, not from the raw record, so whatever the first
        // reading normalized does not count as a difference. The single record is wrapped in an
        // array, the form the reader takes.
        const auto again =
            crest::ink::TimusFromRecords(Variant::Array({crest::ink::TimuToRecord(question)}));
        Check(again.size() == 1 && SameQuestion(again.front(), question));
    }
}

void Address(const std::string& url) {
    const auto address = crest::ink::SplitWebAddress(url);
    if (address) {
        Check(address->scheme == "http" || address->scheme == "https");
        Check(!address->host.empty() && address->port >= 1 && address->port <= 65535);
        Check(!address->object.empty() && address->object.front() == '/');
        Check(address->object.find('#') == std::string::npos);
        // Compares the parts, not the text, since the rebuilt address may be spelled differently
        // from the input.
        const auto again = crest::ink::SplitWebAddress(crest::ink::RequestUrl(*address));
        Check(again && again->scheme == address->scheme && again->host == address->host &&
              again->port == address->port && again->object == address->object);
    }
    // Stamping is checked for refused addresses too, so it has to cope with any text, even an
    // empty one.
    const std::string stamped = crest::ink::DownloadAddress(url, std::chrono::system_clock::now());
    // Must come before the next check: it proves the stamped text is at least as long as url, and
    // compare throws when its start lies past the end.
    Check(stamped.compare(0, url.size(), url) == 0);
    Check(stamped.compare(url.size(), 6, "&time=") == 0);
    // Starts one past the added '&', so only the stamp is judged. With a 10-character url the
    // stamp begins at 10 and the search at 11; such characters inside url itself are allowed.
    Check(stamped.find_first_of(" #&?", url.size() + 1) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        // With a single input byte the rest is empty, and the reader then gives an empty value.
        Questions(data + 1, size - 1);
    } else {
        Address(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    return 0;
}
