// Damaged and truncated documents fail cleanly and leave the drawing as it
// was. The fixture files beside this test are a good document and damaged
// copies of it; CRESTHALL_WRITE_CRD_FIXTURES=<folder> writes them afresh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "drawing/board/crd_format.h"
#include "sample_drawing.h"

namespace crest::ink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The entries of kDamaged build their bytes afresh from a saved document and patch them at fixed
// offsets. DamagedDocument checks that the fixture on disk equals those bytes, then loads it into
// a drawing that already holds a line and a snapshot and expects failure, an error text and no
// change. WriteWhenAsked writes the same bytes out, so it has to be run again when the format or
// the sample changes. The later tests cover prefixes, a null entry and a picture that cannot be
// decoded.
Bytes GoodBytes() {
    CDrawDoc doc;
    testing::FillSample(doc);
    return doc.Save();
}

// Offsets into the good document (snapshot of 4 x 3: 48 pixel bytes).
constexpr std::size_t kList = 58 + 48;
// A two-byte count comes before it. The record is 0xFFFF, a two-byte schema, a two-byte name
// length and the name, so + 2 is the schema and + 6 the first letter.
constexpr std::size_t kFirstTag = kList + 2;  // the pentagon's class record

struct Damage {
    const char* file;
    Bytes (*make)();
};

// Low byte first and in place: 400 is 0x190 and becomes 90 01 00 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const Damage kDamaged[] = {
    {"truncated_half.crd",
     [] {
         Bytes b = GoodBytes();
         b.resize(b.size() / 2);
         return b;
     }},
    {"truncated_last_byte.crd",
     [] {
         Bytes b = GoodBytes();
         b.pop_back();
         return b;
     }},
    {"bad_class_name.crd",
     [] {
         Bytes b = GoodBytes();
         b[kFirstTag + 6 + 8] = 'S';  // "CPolygons" -> "CPolygonS"
         return b;
     }},
    {"bad_schema.crd",
     [] {
         Bytes b = GoodBytes();
         b[kFirstTag + 2] = 1;
         return b;
     }},
    {"pixel_count_mismatch.crd",
     [] {
         Bytes b = GoodBytes();
         Put32(b, 18, 400);  // width 400 with 48 pixel bytes
         return b;
     }},
    {"pixel_count_past_end.crd",
     [] {
         Bytes b = GoodBytes();
         // 0x4000 x 0x4000 x 4 is exactly 0x40000000, so size and count agree and only the file's
         // length can refuse them.
         Put32(b, 18, 0x4000), Put32(b, 22, 0x4000), Put32(b, 54, 0x40000000);
         return b;
     }},
    {"huge_vertex_count.crd",
     [] {
         Bytes b = GoodBytes();
         // The nine letters of the name are stepped over; the vertex count is the body's first
         // field.
         Put32(b, kFirstTag + 6 + 9, 0x7FFFFFFF);
         return b;
     }},
    {"negative_vertex_count.crd",
     [] {
         Bytes b = GoodBytes();
         Put32(b, kFirstTag + 6 + 9, 0xFFFFFFFF);
         return b;
     }},
    {"huge_entity_count.crd",
     [] {
         Bytes b = GoodBytes();
         // A count of 0xFFFF means that four more bytes hold the real one, here 0x0FFFFFFF.
         b[kList] = 0xFF, b[kList + 1] = 0xFF;
         b.insert(b.begin() + kList + 2, {0xFF, 0xFF, 0xFF, 0x0F});
         return b;
     }},
    {"back_reference.crd",
     [] {
         // A cube, then a tag that refers back to that cube (object index 2).
         Bytes b = CDrawDoc().Save();
         b[58] = 2;
         Bytes objs{0xFF, 0xFF, 0, 0, 5, 0, 'C', 'C', 'u', 'b', 'e'};
         objs.resize(objs.size() + 16 + 24, 0);
         // The class record took index 1 and the cube 2. Without the high bit 0x8000 a tag names
         // an object, not a class.
         objs.insert(objs.end(), {0x02, 0x00});
         b.insert(b.begin() + 60, objs.begin(), objs.end());
         return b;
     }},
    {"embedded_items.crd",
     [] {
         Bytes b = GoodBytes();
         // The last four bytes follow the list and are zero in a saved document. The length is
         // unchanged, so only the value can be refused.
         b.back() = 1;
         return b;
     }},
    {"string_length_past_end.crd",
     [] {
         CDrawDoc doc;
         doc.m_entities.AddEntity(std::make_unique<CText>(Point{}, Point{}, "abc"));
         Bytes b = doc.Save();
         // Past the count, class record, name and two points come three marker bytes, then the
         // length, which was 3.
         b[58 + 2 + 6 + 5 + 16 + 3] = 0xF0;  // a length of 240 units in a short file
         return b;
     }},
};

std::string FixtureDir() {
    const char* src = std::getenv("CRESTHALL_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/drawing/board/fixtures";
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, which the fixture test catches before it
    // compares.
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

TEST(CrdFixtures, WriteWhenAsked) {
    const char* dir = std::getenv("CRESTHALL_WRITE_CRD_FIXTURES");
    if (dir == nullptr) GTEST_SKIP() << "set CRESTHALL_WRITE_CRD_FIXTURES to rewrite the fixtures";
    auto write = [&](const std::string& name, const Bytes& b) {
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    write("good.crd", GoodBytes());
    write("empty.crd", CDrawDoc().Save());
    for (const Damage& d : kDamaged) write(d.file, d.make());
}

// A board's drawing before a failed open.
class DamagedDocument : public ::testing::TestWithParam<Damage> {
  protected:
    void SetUp() override {
        doc.m_entities.AddEntity(std::make_unique<CLine>(Point{1, 2}, Point{3, 2}, nullptr));
        QImage snap(1, 1, QImage::Format_RGB32);
        snap.fill(Qt::red);
        doc.SetSnapshot(snap);
        before = doc.Save();
        // This global is checked by itself, because it lives outside the document that the saved
        // bytes are taken from.
        g_nPolygonSides = 4;
    }
    void ExpectUnchanged() {
        EXPECT_EQ(doc.Save(), before);
        EXPECT_EQ(doc.m_entities.GetCount(), 1u);
        EXPECT_EQ(g_nPolygonSides, 4);
    }
    CDrawDoc doc;
    Bytes before;
};

TEST_P(DamagedDocument, FixtureFailsAndLeavesTheDrawing) {
    const Damage& d = GetParam();
    const Bytes file = ReadFile(FixtureDir() + "/" + d.file);
    ASSERT_FALSE(file.empty()) << d.file;
    EXPECT_EQ(file, d.make()) << d.file << " differs from what the test makes";
    g_nPolygonSides = 4;  // making the sample set it
    std::string error;
    EXPECT_FALSE(doc.Load(file.data(), file.size(), &error)) << d.file;
    EXPECT_FALSE(error.empty());
    ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedDocument, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<Damage>& p) {
                             std::string n = p.param.file;
                             // gtest names take only letters, digits and underscores, so the dot
                             // and what follows are cut: bad_schema.crd gives bad_schema.
                             return n.substr(0, n.find('.'));
                         });

TEST(CrdDamageTest, GoodFixturesLoadAndMatchTheWriter) {
    const Bytes good = ReadFile(FixtureDir() + "/good.crd");
    EXPECT_EQ(good, GoodBytes());
    CDrawDoc doc;
    ASSERT_TRUE(doc.Load(good.data(), good.size()));
    EXPECT_EQ(doc.m_entities.GetCount(), 10u);
    const Bytes empty = ReadFile(FixtureDir() + "/empty.crd");
    EXPECT_EQ(empty.size(), 64u);
    EXPECT_TRUE(doc.Load(empty.data(), empty.size()));
}

TEST(CrdDamageTest, EveryTruncationFails) {
    const Bytes good = GoodBytes();
    CDrawDoc doc;
    doc.m_entities.AddEntity(std::make_unique<CCheck>(Point{}, 0, nullptr));
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The bytes after n are still in memory, so a read past the given size would find good
        // data and could load.
        ASSERT_FALSE(doc.Load(good.data(), n)) << "a prefix of " << n << " bytes";
        ASSERT_EQ(doc.m_entities.GetCount(), 1u);
    }
}

TEST(CrdDamageTest, NullEntryIsKeptAsAnEmptyNode) {
    Bytes b = CDrawDoc().Save();
    b[58] = 1;
    // A tag of zero is an entry with no object. It takes a place in the list, is not live, and is
    // not saved again.
    b.insert(b.begin() + 60, {0x00, 0x00});
    CDrawDoc doc;
    ASSERT_TRUE(doc.Load(b.data(), b.size()));
    ASSERT_EQ(doc.m_entities.GetCount(), 1u);
    EXPECT_EQ(doc.m_entities.At(1), nullptr);
    EXPECT_EQ(doc.m_entities.LiveCount(), 0u);
    EXPECT_EQ(doc.Save(), CDrawDoc().Save());
}

// A picture that cannot be decoded is dropped; the rest of the entity reads.
TEST(CrdDamageTest, UndecodablePictureLeavesAnEmptyHolder) {
    CDrawDoc doc;
    auto image = std::make_unique<CImageEntity>(Point{5, 6}, Point{7, 8}, nullptr);
    image->m_crColor = 0x42;
    doc.m_entities.AddEntity(std::move(image));
    Bytes b = doc.Save();
    // Prefix, count, class record, the 12 letters of CImageEntity and two points lead to the
    // four-byte picture length.
    const std::size_t count = 58 + 2 + 6 + 12 + 16;
    b.insert(b.begin() + static_cast<long>(count) + 4, {'n', 'o', 'p', 'e'});
    b[count] = 4;
    CDrawDoc back;
    ASSERT_TRUE(back.Load(b.data(), b.size()));
    const auto* loaded = dynamic_cast<CImageEntity*>(back.m_entities.At(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->m_pViewer->HasPicture());
    // The colour comes after the picture bytes, so 0x42 shows that exactly the four bad bytes were
    // skipped.
    EXPECT_EQ(loaded->m_crColor, 0x42u);
}

}  // namespace
}  // namespace crest::ink
