// The repair of damaged document packages: ZIP files written here entry by
// entry (deflated behind data descriptors, as LibreOffice writes them, or
// stored with their sizes up front), then cut short or hit in one entry,
// and read back through minizip's reader.
#include "platform/office/package_repair.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness/temp_dir.h"

namespace crest::office {
namespace {

// One entry for Package to write. With `deflate` set, the checksum and sizes follow the data in a
// descriptor and the local header holds zeros. Without it, the text is stored as it is and the
// header carries them.
struct Part {
    std::string name;
    std::string text;
    bool deflate = true;
};

// ZIP numbers are little-endian, so 0x5821 goes out as the bytes 21 58. Bits above the sixteenth
// are dropped.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

// The low half goes first: 0x04034b50 comes out as 50 4B 03 04, the "PK\x03\x04" that opens a
// local header.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The negative window size asks zlib for a raw deflate stream without its own header and checksum,
// which is the form a ZIP entry holds.
std::string Deflated(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH completes
    // the stream. The spare bytes are cut off afterwards by total_out.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A package of `parts` with its central directory, and where each part's
// stored bytes begin.
std::string Package(const std::vector<Part>& parts, std::vector<std::size_t>* data_at = nullptr) {
    std::string out;
    std::string directory;
    for (const Part& part : parts) {
        const std::uint32_t crc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.text.data()),
                                             static_cast<uInt>(part.text.size())));
        const std::string stored = part.deflate ? Deflated(part.text) : part.text;
        // Taken before the header is written, because the directory record must point at the start
        // of the local header and not at the data.
        const std::uint32_t header_at = static_cast<std::uint32_t>(out.size());
        // Flag bit 3 tells a reader that the checksum and sizes come after the data.
        const unsigned flags = part.deflate ? 0x08 : 0;
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, part.deflate ? 8 : 0);
        Put16(out, 0);
        Put16(out, 0x5821);
        Put32(out, part.deflate ? 0 : crc);
        Put32(out, part.deflate ? 0 : static_cast<std::uint32_t>(stored.size()));
        Put32(out, part.deflate ? 0 : static_cast<std::uint32_t>(part.text.size()));
        Put16(out, static_cast<unsigned>(part.name.size()));
        Put16(out, 0);
        out += part.name;
        // The local header is 30 bytes plus the name, so the data of a first entry called
        // "mimetype" begins at 30 + 8 = 38.
        if (data_at != nullptr) data_at->push_back(out.size());
        out += stored;
        if (part.deflate) {
            Put32(out, 0x08074b50);
            Put32(out, crc);
            Put32(out, static_cast<std::uint32_t>(stored.size()));
            Put32(out, static_cast<std::uint32_t>(part.text.size()));
        }
        // The directory is gathered aside and appended after the last entry. Its records hold the
        // real checksum and sizes even for deflated entries, so a reader that has the directory
        // does not depend on the zeros in the local headers.
        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, flags);
        Put16(directory, part.deflate ? 8 : 0);
        Put16(directory, 0);
        Put16(directory, 0x5821);
        Put32(directory, crc);
        Put32(directory, static_cast<std::uint32_t>(stored.size()));
        Put32(directory, static_cast<std::uint32_t>(part.text.size()));
        Put16(directory, static_cast<unsigned>(part.name.size()));
        for (int i = 0; i < 4; ++i) Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, header_at);
        directory += part.name;
    }
    const std::uint32_t directory_at = static_cast<std::uint32_t>(out.size());
    out += directory;
    // The end record is 22 bytes long. Its last 10 are the directory's size, the directory's
    // offset and the comment length, and without them a reader cannot locate the directory.
    Put32(out, 0x06054b50);
    Put32(out, 0);
    Put16(out, static_cast<unsigned>(parts.size()));
    Put16(out, static_cast<unsigned>(parts.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directory_at);
    Put16(out, 0);
    return out;
}

// The entries of a ZIP file as minizip's reader finds them: name and text,
// in order; "!" alone when it cannot be read.
std::vector<std::pair<std::string, std::string>> Read(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return {{"!", ""}};
    // The loop stops at the end of the list and also on an error while stepping, so a directory
    // that breaks off early shows up as missing entries.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        std::string text(info.uncompressed_size, '\0');
        // Closing is part of the check: minizip compares the checksum there once the entry has
        // been read in full, so wrong bytes of the right length still count as unreadable.
        if (unzOpenCurrentFile(zip) != UNZ_OK ||
            unzReadCurrentFile(zip, text.data(), static_cast<unsigned>(text.size())) !=
                static_cast<int>(text.size()) ||
            unzCloseCurrentFile(zip) != UNZ_OK) {
            unzClose(zip);
            return {{"!", name}};
        }
        entries.emplace_back(name, text);
    }
    unzClose(zip);
    return entries;
}

class PackageRepairTest : public ::testing::Test {
  protected:
    // The stream is a temporary that is closed at the end of its statement, so the bytes are on
    // file before the path is handed out.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Letters that do not compress much, so a hit lands inside the data.
    static std::string Noise(std::size_t size) {
        std::string text;
        std::uint32_t x = 12345;
        while (text.size() < size) {
            // A linear congruential generator with a fixed seed gives the same text on each run.
            // The letter comes from the upper bits because the low bits of such a generator repeat
            // after short periods.
            x = x * 1103515245u + 12345u;
            text += static_cast<char>('a' + (x >> 16) % 26);
        }
        return text;
    }

    crest::harness::TempDir dir_{"package-repair"};
    // One stored entry and two deflated ones, so that both layouts pass through the repair. The
    // tests refer to them by position.
    const std::vector<Part> parts_ = {
        {"mimetype", "application/vnd.oasis.opendocument.presentation", false},
        {"content.xml", "<slides>" + Noise(3000) + "</slides>"},
        {"ppt/slides/slide1.xml", "<p:sld>第一页</p:sld>"},
    };
};

TEST_F(PackageRepairTest, AWholePackageAndOneWithoutItsDirectoryKeepEveryEntry) {
    const std::string whole = Package(parts_);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {parts_[0].name, parts_[0].text},
        {parts_[1].name, parts_[1].text},
        {parts_[2].name, parts_[2].text}};
    ASSERT_EQ(Read(Write("whole.zip", whole)), expected);

    // The first directory record follows directly on the last entry, so cutting here removes the
    // whole directory and leaves the entries complete. The other cut, 10 bytes from the end, keeps
    // the directory but breaks the end record.
    const std::size_t last_end = whole.find("PK\x01\x02");
    for (const std::size_t cut : {whole.size() - 10, last_end}) {
        SCOPED_TRACE(cut);
        const std::string source = Write("cut.pptx", whole.substr(0, cut));
        EXPECT_NE(Read(source), expected) << "the reader needs the directory";
        RepairedPackage repaired;
        std::string why;
        ASSERT_TRUE(RepairPackage(source, dir_.File("fixed.pptx"), &repaired, &why)) << why;
        EXPECT_EQ(repaired.kept, 3);
        EXPECT_EQ(repaired.dropped, 0);
        EXPECT_EQ(Read(dir_.File("fixed.pptx")), expected);
    }
}

TEST_F(PackageRepairTest, ADamagedEntryIsLeftOutAndTheOthersKept) {
    std::vector<std::size_t> data_at;
    std::string bytes = Package(parts_, &data_at);
    // The deflated content: its bits flipped in the middle.
    for (std::size_t i = data_at[1] + 20; i < data_at[1] + 40; ++i) bytes[i] ^= 0x5a;
    // The directory is cut off as well, so the entries have to be found from their own headers.
    const std::string source = Write("hit.pptx", bytes.substr(0, bytes.find("PK\x01\x02")));
    RepairedPackage repaired;
    std::string why;
    ASSERT_TRUE(RepairPackage(source, dir_.File("fixed.pptx"), &repaired, &why)) << why;
    EXPECT_EQ(repaired.kept, 2);
    EXPECT_GE(repaired.dropped, 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {parts_[0].name, parts_[0].text}, {parts_[2].name, parts_[2].text}};
    EXPECT_EQ(Read(dir_.File("fixed.pptx")), expected);
}

TEST_F(PackageRepairTest, WhatCannotBeRepairedSaysWhy) {
    const std::string whole = Package(parts_);
    // The first case is 24 bytes long, the 23 of the literal and its closing NUL. The 40 bytes of
    // the second hold the 30-byte header, the 8-byte name and only 2 of the 47 bytes of text, so a
    // header is there but no complete entry.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"not-a-package.ppt", std::string("\xD0\xCF\x11\xE0 an old binary deck", 24),
         "不是可修复的文件包"},
        {"header-only.pptx", whole.substr(0, 40), "文件包中没有完整的内容"},
        {"empty.pptx", "", "不是可修复的文件包"},
    };
    for (const auto& c : cases) {
        std::string why;
        // No report is asked for here: a null RepairedPackage pointer must be accepted, and the
        // reason still has to be filled in.
        EXPECT_FALSE(RepairPackage(Write(c.name, c.bytes), dir_.File("out.pptx"), nullptr, &why))
            << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    std::string why;
    // A file that is not there gets a different reason from one that is there but empty.
    EXPECT_FALSE(RepairPackage(dir_.File("missing.pptx"), dir_.File("out.pptx"), nullptr, &why));
    EXPECT_EQ(why, "无法读取文件");
}

}  // namespace
}  // namespace crest::office
