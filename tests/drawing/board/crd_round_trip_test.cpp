// Save, load, save again: every class keeps what the file carries, and the
// second save gives the same bytes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/board/crd_format.h"
#include "sample_drawing.h"

namespace crest::ink {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::FillSample;

// Positions count from 1, as in the list itself. A wrong class at a position is reported as a
// non-fatal failure, and the caller then gets a shared default-constructed T instead of a null
// dereference, so the remaining checks still run. T must therefore be default constructible.
template <class T>
const T& Nth(const CDrawDoc& doc, std::size_t pos) {
    const auto* e = dynamic_cast<const T*>(doc.m_entities.At(pos));
    EXPECT_NE(e, nullptr) << "position " << pos;
    static const T empty;
    return e ? *e : empty;
}

// Compares the fields of the common base. The argument order matters: b must be the loaded entity,
// because the last check looks at b alone and expects it to have no board.
void ExpectBase(const CEntity& a, const CEntity& b) {
    EXPECT_EQ(a.m_crColor, b.m_crColor);
    EXPECT_EQ(a.m_nReserved, b.m_nReserved);
    EXPECT_EQ(a.m_nWidth, b.m_nWidth);
    EXPECT_EQ(a.m_bMaskPen, b.m_bMaskPen);
    EXPECT_EQ(a.m_bErased, b.m_bErased);
    EXPECT_EQ(a.m_nClearStep, b.m_nClearStep);
    EXPECT_EQ(b.m_pBoard, nullptr);
}

TEST(CrdRoundTripTest, EveryClassKeepsItsStoredFields) {
    CDrawDoc doc;
    FillSample(doc);
    const Bytes first = doc.Save();
    // Changed after saving to a value other than 5, so the check below can pass only if Load
    // itself writes the count back.
    g_nPolygonSides = 3;
    CDrawDoc back;
    std::string error;
    ASSERT_TRUE(back.Load(first.data(), first.size(), &error)) << error;
    // Fatal, because the code below reads positions 1 to 10 without testing them again.
    ASSERT_EQ(back.m_entities.GetCount(), 10u);
    EXPECT_EQ(g_nPolygonSides, 5);  // the pentagon's count
    for (std::size_t i = 1; i <= 10; ++i) ExpectBase(*doc.m_entities.At(i), *back.m_entities.At(i));

    EXPECT_EQ(Nth<CPolygons>(back, 1).m_vertices, Nth<CPolygons>(doc, 1).m_vertices);
    EXPECT_EQ(Nth<CPolygons>(back, 1).m_tracker.m_rect, (Rect{-10, 0, 60, 70}));
    EXPECT_EQ(Nth<CCube>(back, 2).m_pt2, (Point{700, 600}));
    EXPECT_EQ(Nth<CFill>(back, 3).m_pt2, (Point{640, 480}));
    const auto& image = Nth<CImageEntity>(back, 4);
    EXPECT_EQ(image.m_pt1, (Point{400, 300}));
    EXPECT_EQ(image.m_pViewer->GetImageSize(), (Size{3, 2}));
    EXPECT_EQ(image.m_pViewer->FileImage(), testing::SamplePng());
    // The picture comes back from its stored file bytes, so it is present even though the path is
    // empty after loading.
    EXPECT_TRUE(image.m_strPath.empty());
    const auto& circle = Nth<CCircle>(back, 5);
    EXPECT_EQ(circle.m_ptCenter, (Point{3, 4}));
    EXPECT_EQ(circle.m_dRadius, 2.5);
    EXPECT_EQ(circle.m_pt2, (Point{150, 120}));
    const auto& text = Nth<CText>(back, 6);
    const auto& sent = Nth<CText>(doc, 6);
    EXPECT_EQ(text.m_strText, "课堂 notes ✓");
    EXPECT_EQ(text.m_szBox, (Size{200, 50}));
    LogFont expectedFont = sent.m_lf;
    expectedFont.lfFaceName.clear();  // the face name is not stored
    EXPECT_EQ(text.m_lf, expectedFont);
    const auto& rect = Nth<CRectangle>(back, 7);
    EXPECT_EQ(rect.m_ptCorner, (Point{12, 14}));
    EXPECT_EQ(rect.m_pt1, (Point{30, 40}));
    const auto& mark = Nth<CCheck>(back, 8);
    EXPECT_EQ(mark.m_ptPos, (Point{200, 210}));
    EXPECT_EQ(mark.m_nSize, 40);
    EXPECT_EQ(mark.m_nMark, CCheck::kHalfRight);
    const auto& stroke = Nth<CLineEx>(back, 9);
    EXPECT_EQ(stroke.m_points.front(), (Point{40, 31}));
    EXPECT_EQ(stroke.m_pt2, (Point{40, 31}));
    const auto& line = Nth<CLine>(back, 10);
    EXPECT_EQ(line.m_nKind, CLine::kHorizontal);
    EXPECT_EQ(line.m_pt2, (Point{110, 20}));

    // 4 x 3 pixels at 4 bytes each make 48 bytes.
    EXPECT_EQ(back.m_nBits, 48u);
    EXPECT_EQ(back.Snapshot(), doc.Snapshot());
    // A fixed colour at the far corner ties the result to a known picture; the comparison above
    // shows only that the two snapshots agree.
    EXPECT_EQ(back.Snapshot().pixel(3, 2), qRgb(180, 200, 7));

    // Loading reverses each stroke, so the second save reverses it back.
    const Bytes second = back.Save();
    // After a second load the reversal has been applied twice, so the third document holds the
    // strokes in their first order and its save can be compared with the first one byte for byte.
    CDrawDoc third;
    ASSERT_TRUE(third.Load(second.data(), second.size()));
    EXPECT_EQ(third.Save(), first);
}

// The reader hands the parts to a builder in file order.
TEST(CrdRoundTripTest, ReaderCallsTheBuilderInFileOrder) {
    // Turns each callback into a line of text, so that order and content are compared in one step.
    // The entities are not kept: the unique_ptr parameter owns them, and they go when the callback
    // is over.
    struct Recorder : IDrawDocBuilder {
        std::vector<std::string> calls;
        // The type value 0x4D42 is "BM" read as a little-endian 16-bit number. A 4 x 3 picture
        // with 48 bytes gives "snapshot 4x3 48 BM".
        void OnSnapshot(const gfx::BitmapFileHeader& f, const gfx::BitmapInfoHeader& i,
                        std::vector<std::uint8_t> px) override {
            calls.push_back("snapshot " + std::to_string(i.width) + "x" + std::to_string(i.height) +
                            " " + std::to_string(px.size()) + (f.type == 0x4D42 ? " BM" : ""));
        }
        void OnEntityCount(std::uint32_t n) override {
            calls.push_back("count " + std::to_string(n));
        }
        void OnEntity(std::unique_ptr<CEntity> e) override {
            calls.push_back(e ? std::string(e->ClassName()) : "null");
        }
        void OnItemCount(std::uint32_t n) override {
            calls.push_back("items " + std::to_string(n));
        }
    } recorder;
    CDrawDoc doc;
    FillSample(doc);
    const Bytes bytes = doc.Save();
    ASSERT_TRUE(ReadCrd(bytes.data(), bytes.size(), recorder));
    // The count precedes the entities, so a builder can prepare for them, and the item count
    // closes the sequence even when it is 0.
    const std::vector<std::string> expected{"snapshot 4x3 48 BM",
                                            "count 10",
                                            "CPolygons",
                                            "CCube",
                                            "CFill",
                                            "CImageEntity",
                                            "CCircle",
                                            "CText",
                                            "CRectangle",
                                            "CCheck",
                                            "CLineEx",
                                            "CLine",
                                            "items 0"};
    EXPECT_EQ(recorder.calls, expected);
}

// An empty document also saves to a loadable file. Loading it over a filled document must leave no
// entity, byte count or snapshot behind.
TEST(CrdRoundTripTest, LoadReplacesWhatTheDocumentHeld) {
    CDrawDoc doc;
    FillSample(doc);
    const Bytes bytes = CDrawDoc().Save();
    ASSERT_TRUE(doc.Load(bytes.data(), bytes.size()));
    EXPECT_EQ(doc.m_entities.GetCount(), 0u);
    EXPECT_EQ(doc.m_nBits, 0u);
    EXPECT_TRUE(doc.Snapshot().isNull());
}

// Two lines and 0x10000 marks exceed what 16 bits can hold, both for the entity count and for the
// class indices. New entities go to the head of the list, so the marks are written first and the
// lines last.
TEST(CrdRoundTripTest, ManyEntitiesUseTheCountEscapeAndBigClassTags) {
    CDrawDoc doc;
    doc.m_entities.AddEntity(std::make_unique<CLine>(Point{0, 0}, Point{9, 0}, nullptr));
    doc.m_entities.AddEntity(std::make_unique<CLine>(Point{0, 1}, Point{9, 1}, nullptr));
    for (int i = 0; i < 0x10000; ++i)
        doc.m_entities.AddEntity(std::make_unique<CCheck>(Point{i, 0}, 0, nullptr));
    const Bytes b = doc.Save();
    // 0xFFFF announces that a 32-bit count follows, here 0x00010002 in little-endian order, which
    // is 65,538 entities. Without a snapshot the count begins at byte 58.
    EXPECT_EQ(Bytes(b.begin() + 58, b.begin() + 64), (Bytes{0xFF, 0xFF, 0x02, 0x00, 0x01, 0x00}));
    // The second line's tag: 0x7FFF then 0x80000000 + the CLine class index 0x10002.
    const Bytes tail(b.end() - 4 - 44 - 6, b.end() - 4 - 44);
    // Classes and objects share one numbering: the CCheck class takes 1, its 65,536 marks take 2
    // to 0x10001, and CLine gets 0x10002. That is too large for a 16-bit tag, hence the long form.
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x02, 0x00, 0x01, 0x80}));
    CDrawDoc back;
    ASSERT_TRUE(back.Load(b.data(), b.size()));
    EXPECT_EQ(back.m_entities.GetCount(), 0x10002u);
    // One load is enough for equal bytes here, because the document holds no strokes to reverse.
    EXPECT_EQ(back.Save(), b);
}

TEST(CrdRoundTripTest, SaveFileAndLoadFile) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/desktop.crd";
    CDrawDoc doc;
    FillSample(doc);
    std::string error;
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error;
    CDrawDoc back;
    ASSERT_TRUE(back.LoadFile(path, &error)) << error;
    EXPECT_EQ(back.m_entities.GetCount(), 10u);
    // Both directions report a failure through the return value: a file that does not exist, and a
    // folder that does not exist.
    EXPECT_FALSE(back.LoadFile(path + ".missing", &error));
    EXPECT_FALSE(doc.SaveFile("/nonexistent-folder/x.crd", &error));
}

}  // namespace
}  // namespace crest::ink
