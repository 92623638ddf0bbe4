// The archive's scalars, counts, strings and object tags.

#include <gtest/gtest.h>

#include "drawing/board/archive.h"
#include "drawing/board/entity_factory.h"

namespace crest::ink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs one write on a fresh writer and returns the bytes it left. The parameter is a plain
// function pointer, so only lambdas without captures fit.
Bytes Written(void (*write)(ArchiveWriter&)) {
    Bytes out;
    ArchiveWriter ar(&out);
    write(ar);
    return out;
}

// A count up to 0xFFFE takes two bytes, low byte first. The word 0xFFFF announces a 32-bit count,
// so 0xFFFF itself needs the long form too; 0x12345 becomes FF FF 45 23 01 00.
TEST(ArchiveTest, CountsEscapeAtFFFF) {
    EXPECT_EQ(Written([](ArchiveWriter& a) { a.WriteCount(0xFFFE); }), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(Written([](ArchiveWriter& a) { a.WriteCount(0xFFFF); }),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    Bytes big = Written([](ArchiveWriter& a) { a.WriteCount(0x12345); });
    ArchiveReader r(big.data(), big.size());
    EXPECT_EQ(r.ReadCount(), 0x12345u);
}

struct StringCase {
    std::size_t units;
    Bytes prefix;  // tag and length bytes
};

class StringLengths : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringLengths, PrefixAndRoundTrip) {
    const StringCase& c = GetParam();
    const std::string text(c.units, 'a');
    Bytes out;
    ArchiveWriter w(&out);
    w.WriteString(text);
    // Each 'a' is one UTF-16 unit of two bytes. This has to be an ASSERT: with fewer bytes, the
    // iterator range below could run past the end.
    ASSERT_EQ(out.size(), c.prefix.size() + 2 * c.units);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    ArchiveReader r(out.data(), out.size());
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_EQ(r.Remaining(), 0u);
}

// After the tag FF FE FF the length takes one byte up to 254, then FF and a 16-bit word (300 is
// 0x012C, so 2C 01). Unlike WriteCount, 0xFFFE already needs the 32-bit form here.
INSTANTIATE_TEST_SUITE_P(
    Lengths, StringLengths,
    ::testing::Values(StringCase{0, {0xFF, 0xFE, 0xFF, 0x00}},
                      StringCase{254, {0xFF, 0xFE, 0xFF, 0xFE}},
                      StringCase{255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
                      StringCase{300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
                      StringCase{0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
                      StringCase{0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}}));

TEST(ArchiveTest, StringsAreUtf16) {
    Bytes out;
    ArchiveWriter w(&out);
    w.WriteString("板𝄞");  // one BMP character and one surrogate pair
    // The length 3 counts UTF-16 units, not characters: 677F, then the pair D834 DD1E.
    EXPECT_EQ(out, (Bytes{0xFF, 0xFE, 0xFF, 0x03, 0x7F, 0x67, 0x34, 0xD8, 0x1E, 0xDD}));
}

TEST(ArchiveTest, StringLongerThanTheDataFails) {
    // The length announces 300 units, but only one follows.
    const Bytes out{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01, 'a', 0};
    ArchiveReader r(out.data(), out.size());
    EXPECT_THROW(r.ReadString(), ArchiveError);
}

TEST(ArchiveTest, ObjectTagsCountClassesAndObjects) {
    Bytes out;
    ArchiveWriter w(&out);
    w.WriteObjectTag("CLineEx");  // class 1, object 2
    w.WriteObjectTag("CLineEx");  // object 3
    w.WriteObjectTag("CText");    // class 4, object 5
    w.WriteObjectTag("CText");
    // A new class is FFFF, schema 0, a 16-bit name length and the name. A known class is its index
    // with the top bit set, so class 4 gives 0x8004, stored as 04 80.
    const Bytes expected{0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00, 'C',  'L',  'i',  'n',
                         'e',  'E',  'x',  0x01, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x05,
                         0x00, 'C',  'T',  'e',  'x',  't',  0x04, 0x80};
    EXPECT_EQ(out, expected);
    ArchiveReader r(out.data(), out.size());
    for (const char* name : {"CLineEx", "CLineEx", "CText", "CText"})
        EXPECT_EQ(r.ReadObjectTag(&IsEntityClassName), name);
}

TEST(ArchiveTest, ClassIndexFrom7FFFTakesTheBigTag) {
    Bytes out;
    ArchiveWriter w(&out);
    // CCheck takes indexes 1 and 2, the CLine record 3 and 4, and every
    // further line one more, so the next record takes 0x7FFF.
    for (int i = 0; i < 0x7FFC; ++i) w.WriteObjectTag(i == 0 ? "CCheck" : "CLine");
    const std::size_t before = out.size();
    w.WriteObjectTag("CFill");  // a record at index 0x7FFF
    w.WriteObjectTag("CFill");
    // Skips the record of the first CFill: marker, schema and length at two bytes each, plus five
    // letters. In the short form index 0x7FFF would become 0xFFFF, the new-class marker, so the
    // word 0x7FFF comes first and 0x80007FFF follows in 32 bits.
    const Bytes tail(out.begin() + static_cast<long>(before) + 11, out.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}));
    ArchiveReader r(out.data(), out.size());
    std::string last;
    while (r.Remaining() > 0) last = r.ReadObjectTag(&IsEntityClassName);
    EXPECT_EQ(last, "CFill");
}

struct BadTag {
    const char* what;
    int good;  // tags read before the bad one
    Bytes bytes;
};

class BadTags : public ::testing::TestWithParam<BadTag> {};

TEST_P(BadTags, Fail) {
    const BadTag& c = GetParam();
    ArchiveReader r(c.bytes.data(), c.bytes.size());
    // The good tags go through the same reader because they fill the index table the bad one is
    // checked against.
    for (int i = 0; i < c.good; ++i) EXPECT_NO_THROW(r.ReadObjectTag(&IsEntityClassName)) << c.what;
    EXPECT_THROW(r.ReadObjectTag(&IsEntityClassName), ArchiveError) << c.what;
}

// After one CLine record, index 1 is the class and 2 its object, so 0x8002 names no class. Without
// the top bit, 0x0002 and the 32-bit 2 refer to objects, which the reader rejects.
INSTANTIATE_TEST_SUITE_P(
    Tags, BadTags,
    ::testing::Values(BadTag{"unknown class", 0, {0xFF, 0xFF, 0, 0, 5, 0, 'C', 'L', 'I', 'N', 'E'}},
                      BadTag{"schema 1", 0, {0xFF, 0xFF, 1, 0, 5, 0, 'C', 'L', 'i', 'n', 'e'}},
                      BadTag{"class index never recorded", 0, {0x01, 0x80}},
                      BadTag{"index of an object, not a class",
                             1,
                             {0xFF, 0xFF, 0, 0, 5, 0, 'C', 'L', 'i', 'n', 'e', 0x02, 0x80}},
                      BadTag{"back-reference to an object",
                             1,
                             {0xFF, 0xFF, 0, 0, 5, 0, 'C', 'L', 'i', 'n', 'e', 0x02, 0x00}},
                      BadTag{"big back-reference", 0, {0xFF, 0x7F, 0x02, 0, 0, 0}},
                      BadTag{"name cut short", 0, {0xFF, 0xFF, 0, 0, 9, 0, 'C', 'L'}}));

}  // namespace
}  // namespace crest::ink
