/*
 * Turns numbers, strings and object tags into a saved drawing's bytes and back, low byte first
 * whatever the machine's own order. The writer appends to a buffer; the reader moves one position
 * through its data and throws ArchiveError when the bytes run out or make no sense. Both sides
 * number classes and objects with one running index, so tags must be read in the order they were
 * written. Memory for a string or a byte vector is taken only after its length is checked against
 * the bytes left.
 */
#include "drawing/board/archive.h"

#include <cstring>

#include "platform/text/codepage.h"

namespace crest::ink {

void ArchiveWriter::WriteU16(std::uint16_t v) {
    out_->push_back(static_cast<std::uint8_t>(v));
    out_->push_back(static_cast<std::uint8_t>(v >> 8));
}

void ArchiveWriter::WriteU32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ArchiveWriter::WriteF64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) out_->push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ArchiveWriter::WriteBytes(const std::uint8_t* data, std::size_t len) {
    if (len != 0) out_->insert(out_->end(), data, data + len);
}

// 0xFFFF marks the long form, so a count of 65535 itself goes out as 0xFFFF followed by the 32-bit
// value.
void ArchiveWriter::WriteCount(std::uint32_t n) {
    if (n < 0xFFFF) {
        WriteU16(static_cast<std::uint16_t>(n));
    } else {
        WriteU16(0xFFFF);
        WriteU32(n);
    }
}

// The length counts UTF-16 units, so a surrogate pair counts as two. Its field grows from one byte
// to two to four, and the largest value of a smaller field is the escape to the next: 300 units
// give FF FE FF, then FF 2C 01, then 600 bytes of text.
void ArchiveWriter::WriteString(std::string_view utf8) {
    const std::u16string units = text::Utf8ToUtf16(utf8);
    const auto n = static_cast<std::uint32_t>(units.size());
    WriteU8(0xFF);
    WriteU16(0xFFFE);
    if (n < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(n));
    } else {
        WriteU8(0xFF);
        if (n < 0xFFFE) {
            WriteU16(static_cast<std::uint16_t>(n));
        } else {
            WriteU16(0xFFFF);
            WriteU32(n);
        }
    }
    for (char16_t u : units) WriteU16(static_cast<std::uint16_t>(u));
}

// A class's first object writes the name and takes two indexes, one for the class and one for
// itself; later objects write the class's index and take one. From index 5, two objects of one
// class use 5 and 6, then 7, and the second tag carries 5.
void ArchiveWriter::WriteObjectTag(std::string_view className) {
    const auto it = classIndex_.find(className);
    if (it == classIndex_.end()) {
        WriteU16(kNewClassTag);
        WriteU16(0);  // schema
        WriteU16(static_cast<std::uint16_t>(className.size()));
        WriteBytes(reinterpret_cast<const std::uint8_t*>(className.data()), className.size());
        classIndex_.emplace(std::string(className), nextIndex_++);
    } else if (it->second < kBigObjectTag) {
        WriteU16(static_cast<std::uint16_t>(kClassTag | it->second));
    } else {
        WriteU16(kBigObjectTag);
        WriteU32(kBigClassTag | it->second);
    }
    ++nextIndex_;  // the object's own index
}

void ArchiveReader::Need(std::size_t n) const {
    if (n > Remaining()) throw ArchiveError("the file ends early");
}

// Divides instead of multiplying, so a huge count cannot overflow past the check: with 10 bytes
// left and 4 each, 10 / 4 is 2 and a count of 3 throws. An `each` of 0 checks nothing.
void ArchiveReader::RequireBytes(std::uint64_t n, std::uint64_t each) const {
    if (each != 0 && n > Remaining() / each)
        throw ArchiveError("a count runs past the end of the file");
}

std::uint8_t ArchiveReader::ReadU8() {
    Need(1);
    return data_[pos_++];
}

std::uint16_t ArchiveReader::ReadU16() {
    Need(2);
    const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t ArchiveReader::ReadU32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

double ArchiveReader::ReadF64() {
    Need(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ArchiveReader::ReadBytes(std::uint8_t* out, std::size_t len) {
    Need(len);
    if (len != 0) std::memcpy(out, data_ + pos_, len);
    pos_ += len;
}

std::vector<std::uint8_t> ArchiveReader::ReadByteVector(std::size_t len) {
    Need(len);
    std::vector<std::uint8_t> v(data_ + pos_, data_ + pos_ + len);
    pos_ += len;
    return v;
}

std::uint32_t ArchiveReader::ReadCount() {
    const std::uint16_t n = ReadU16();
    return n != 0xFFFF ? n : ReadU32();
}

std::size_t ArchiveReader::ReadBoundedCount(std::size_t each) {
    const std::int32_t n = ReadI32();
    if (n < 0) throw ArchiveError("a negative count");
    RequireBytes(static_cast<std::uint64_t>(n), each);
    return static_cast<std::size_t>(n);
}

std::string ArchiveReader::ReadString() {
    if (ReadU8() != 0xFF || ReadU16() != 0xFFFE) throw ArchiveError("a string is not UTF-16 text");
    std::uint32_t n = ReadU8();
    if (n == 0xFF) {
        n = ReadU16();
        if (n == 0xFFFF) n = ReadU32();
    }
    RequireBytes(n, 2);
    std::u16string units(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(ReadU16());
    return text::Utf16ToUtf8(units);
}

std::string ArchiveReader::ClassAt(std::uint32_t index) const {
    const auto it = classes_.find(index);
    if (it == classes_.end()) throw ArchiveError("a tag names no class read so far");
    return it->second;
}

// A null tag gives an empty name and takes no index. A new class is numbered before its object, as
// the writer does; skipping either step would make later tags name the wrong class.
std::string ArchiveReader::ReadObjectTag(bool (*known)(std::string_view)) {
    const std::uint16_t tag = ReadU16();
    if (tag == kNullTag) return {};
    std::string name;
    if (tag == kNewClassTag) {
        if (ReadU16() != 0) throw ArchiveError("a class record with a schema other than 0");
        const std::uint16_t len = ReadU16();
        Need(len);
        name.assign(reinterpret_cast<const char*>(data_ + pos_), len);
        pos_ += len;
        if (!known(name)) throw ArchiveError("an unknown class name");
        classes_.emplace(nextIndex_++, name);
    } else if (tag == kBigObjectTag) {
        const std::uint32_t big = ReadU32();
        if ((big & kBigClassTag) == 0) throw ArchiveError("a back-reference to an object");
        name = ClassAt(big & ~kBigClassTag);
    } else if (tag & kClassTag) {
        name = ClassAt(tag & ~kClassTag);
    } else {
        throw ArchiveError("a back-reference to an object");
    }
    ++nextIndex_;  // the object's own index
    return name;
}

}  // namespace crest::ink
