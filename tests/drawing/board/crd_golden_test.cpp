// The ".crd" bytes as other boards and the class module read them.

#include <gtest/gtest.h>

#include "drawing/board/crd_format.h"
#include "drawing/board/draw_doc.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/text.h"

namespace crest::ink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected bytes are built by hand, largely through Le32, and compared with what CDrawDoc saves;
// the longer cases step through the bytes by offset, and some load them back. The layout they fix
// is a 58-byte snapshot prefix with its pixels, a two-byte entity count, the entities, and four
// closing bytes. A class is written by name the first time and by index afterwards.
void Le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint16_t U16At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(CrdGoldenTest, DocumentWithoutSnapshotOrEntities) {
    CDrawDoc doc;
    Bytes expected(58, 0);
    expected.insert(expected.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(doc.Save(), expected);
}

TEST(CrdGoldenTest, SnapshotPrefixIsABmpFileWithTheCountInserted) {
    CDrawDoc doc;
    QImage snap(2, 1, QImage::Format_RGB32);
    snap.setPixel(0, 0, qRgb(1, 2, 3));
    snap.setPixel(1, 0, qRgb(4, 5, 6));
    doc.SetSnapshot(snap);
    const Bytes bytes = doc.Save();
    Bytes expected{0x42, 0x4D};
    // The size counts headers and pixels, 54 + 8, but not the four-byte pixel count put in after
    // the headers, which makes the prefix 58 long.
    Le32(expected, 8 + 54);
    Le32(expected, 0);  // both reserved words
    Le32(expected, 54);
    Le32(expected, 40);
    Le32(expected, 2);
    Le32(expected, 1);
    expected.insert(expected.end(), {0x01, 0x00, 0x20, 0x00});  // planes, bit count
    for (int i = 0; i < 6; ++i) Le32(expected, 0);
    Le32(expected, 8);
    // Each pixel is blue, green, red and a zero: qRgb(1, 2, 3) gives 3, 2, 1, 0.
    expected.insert(expected.end(), {3, 2, 1, 0, 6, 5, 4, 0});
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

TEST(CrdGoldenTest, OneLineByteForByte) {
    CDrawDoc doc;
    auto line = std::make_unique<CLine>(Point{10, 20}, Point{110, 20}, nullptr);
    line->m_crColor = 0x0000FF;
    line->m_nWidth = 3;
    // A negative value shows that the field is stored as two's complement, 0xFFFFFFFE.
    line->m_nReserved = -2;
    doc.m_entities.AddEntity(std::move(line));
    Bytes expected(58, 0);
    expected.insert(expected.end(),
                    {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'L', 'i', 'n', 'e'});
    for (std::uint32_t v : {1u, 10u, 20u, 110u, 20u}) Le32(expected, v);             // kind, ends
    for (std::uint32_t v : {0xFFu, 0xFFFFFFFEu, 3u, 0u, 0u, 0u}) Le32(expected, v);  // base
    Le32(expected, 0);
    EXPECT_EQ(doc.Save(), expected);
}

TEST(CrdGoldenTest, TwoStrokesAndATextGiveRecordThenIndexThenRecord) {
    CDrawDoc doc;
    // Added first but expected last: the newest entity stands at the front of the list and is
    // saved first.
    doc.m_entities.AddEntity(std::make_unique<CText>(Point{0, 0}, Point{10, 10}, "t"));
    doc.m_entities.AddEntity(std::make_unique<CLineEx>(std::vector<Point>{{1, 1}}, nullptr));
    doc.m_entities.AddEntity(std::make_unique<CLineEx>(std::vector<Point>{{2, 2}}, nullptr));
    const Bytes b = doc.Save();
    std::size_t at = 58;
    EXPECT_EQ(U16At(b, at), 3);
    at += 2;
    EXPECT_EQ(U16At(b, at), 0xFFFF);
    at += 6 + 7;
    // 16 fixed bytes, the point count, one point of 8 bytes and the 24 base bytes.
    const std::size_t strokeBody = 16 + 4 + 8 + 24;
    at += strokeBody;
    // The strokes' class has index 1; the high bit marks the tag as a class, so no name is
    // repeated.
    EXPECT_EQ(U16At(b, at), 0x8001);
    at += 2 + strokeBody;
    EXPECT_EQ(U16At(b, at), 0xFFFF);
    EXPECT_EQ(
        std::string(b.begin() + static_cast<long>(at) + 6, b.begin() + static_cast<long>(at) + 11),
        "CText");
}

TEST(CrdGoldenTest, StrokePointsAreStoredLastFirstAndReadInFileOrder) {
    CDrawDoc doc;
    doc.m_entities.AddEntity(
        std::make_unique<CLineEx>(std::vector<Point>{{1, 2}, {3, 4}, {5, 6}}, nullptr));
    const Bytes b = doc.Save();
    const std::size_t points = 58 + 2 + 6 + 7 + 16 + 4;
    Bytes expected;
    for (std::uint32_t v : {5u, 6u, 3u, 4u, 1u, 2u}) Le32(expected, v);
    EXPECT_EQ(Bytes(b.begin() + points, b.begin() + points + 24), expected);
    CDrawDoc back;
    ASSERT_TRUE(back.Load(b.data(), b.size()));
    const auto* stroke = dynamic_cast<CLineEx*>(back.m_entities.At(1));
    ASSERT_NE(stroke, nullptr);
    // Loading does not turn the order back, so the points come back reversed, and a second save
    // would store them the other way round.
    EXPECT_EQ(stroke->m_points, (std::vector<Point>{{5, 6}, {3, 4}, {1, 2}}));
}

TEST(CrdGoldenTest, LongTextEscapesItsLength) {
    CDrawDoc doc;
    doc.m_entities.AddEntity(std::make_unique<CText>(Point{}, Point{}, std::string(300, 'x')));
    const Bytes b = doc.Save();
    // FF FE FF marks two-byte characters. 300 does not fit a one-byte length, so FF comes first
    // and then 0x012C, low byte first.
    const std::size_t str = 58 + 2 + 6 + 5 + 16;
    EXPECT_EQ(Bytes(b.begin() + str, b.begin() + str + 6),
              (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(b[str + 6], 'x');
    EXPECT_EQ(b[str + 7], 0);
}

TEST(CrdGoldenTest, ErasedAndClearedEntitiesAreLeftOut) {
    CDrawDoc doc;
    CEntityList& list = doc.m_entities;
    list.AddEntity(std::make_unique<CLine>(Point{0, 0}, Point{5, 0}, nullptr));
    list.AddEntity(std::make_unique<CLine>(Point{0, 9}, Point{5, 9}, nullptr));
    // At counts from 1 and the newest entity is first, so this is the line at y 9, and the one at
    // y 0 is left.
    list.At(1)->m_nClearStep = 4;
    list.AddEntity(std::make_unique<CLine>(Point{0, 50}, Point{50, 50}, nullptr));
    list.EraseAt({10, 50});
    const Bytes b = doc.Save();
    EXPECT_EQ(U16At(b, 58), 1);
    CDrawDoc back;
    ASSERT_TRUE(back.Load(b.data(), b.size()));
    ASSERT_EQ(back.m_entities.GetCount(), 1u);
    EXPECT_EQ(static_cast<CLine*>(back.m_entities.At(1))->m_pt1, (Point{0, 0}));

    CDrawDoc allGone;
    allGone.m_entities.AddEntity(std::make_unique<CLine>(Point{0, 0}, Point{5, 0}, nullptr));
    allGone.m_entities.At(1)->m_bErased = 1;
    EXPECT_EQ(allGone.Save(), CDrawDoc().Save());
}

}  // namespace
}  // namespace crest::ink
