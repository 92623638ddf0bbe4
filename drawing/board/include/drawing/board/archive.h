#pragma once
// The archive of the saved drawing: little-endian scalars, counts with their
// escape, UTF-16 strings with their length prefixes, and the class tags and
// back-references that introduce archived objects.
//
// Object tags (uint16):
//   0x0000                       no object
//   0xFFFF schema:u16 len:u16 name[len]   first object of a class (class record)
//   0x8000 | classIndex          later object of a recorded class
//   0x7FFF then u32 0x80000000 | classIndex   the same, for an index >= 0x7FFF
//   other values / 0x7FFF then u32 without the top bit: back-reference to an
//   object already read (the drawing never holds one)
// Indexes count from 1, class records and objects alike, in order of appearance.
//
// String: FF FEFF(u16 0xFFFE) then the length in UTF-16 units: u8 when < 255;
//   else FF and u16 when < 0xFFFE; else FF FFFF and u32; then the units (UTF-16LE).

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crest::ink {

// Raised inside the document code when bytes do not match the format; the
// document's public operations catch it and answer false.
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t kNullTag = 0x0000;
inline constexpr std::uint16_t kNewClassTag = 0xFFFF;
inline constexpr std::uint16_t kClassTag = 0x8000;
inline constexpr std::uint16_t kBigObjectTag = 0x7FFF;
inline constexpr std::uint32_t kBigClassTag = 0x80000000u;

class ArchiveWriter {
  public:
    explicit ArchiveWriter(std::vector<std::uint8_t>* out) : out_(out) {}

    void WriteU8(std::uint8_t v) { out_->push_back(v); }
    void WriteU16(std::uint16_t v);
    void WriteU32(std::uint32_t v);
    void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
    void WriteF64(double v);
    void WriteBytes(const std::uint8_t* data, std::size_t len);
    // u16, or 0xFFFF then u32.
    void WriteCount(std::uint32_t n);
    // UTF-8 text stored as a UTF-16 string.
    void WriteString(std::string_view utf8);
    // The tag of an object of this class: a class record on first use, then
    // the class's index. Every call also takes an index for the object.
    void WriteObjectTag(std::string_view className);
    void WriteNullTag() { WriteU16(kNullTag); }

  private:
    std::vector<std::uint8_t>* out_;
    std::map<std::string, std::uint32_t, std::less<>> classIndex_;
    std::uint32_t nextIndex_ = 1;
};

class ArchiveReader {
  public:
    ArchiveReader(const std::uint8_t* data, std::size_t len) : data_(data), len_(len) {}

    std::size_t Remaining() const { return len_ - pos_; }
    std::size_t Position() const { return pos_; }

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    double ReadF64();
    void ReadBytes(std::uint8_t* out, std::size_t len);
    std::vector<std::uint8_t> ReadByteVector(std::size_t len);
    std::uint32_t ReadCount();
    // A string as UTF-8; its length is checked against the bytes left.
    std::string ReadString();
    // A stored element count, refused when negative or when `each` bytes per
    // element would run past the end of the data.
    std::size_t ReadBoundedCount(std::size_t each);
    // Checks that `n` elements of `each` bytes can still follow.
    void RequireBytes(std::uint64_t n, std::uint64_t each) const;

    // The class name of the next object ("" for the null tag). `known`
    // decides which class names a record may carry; schema must be 0.
    // Back-references and unknown class indexes fail.
    std::string ReadObjectTag(bool (*known)(std::string_view));

  private:
    void Need(std::size_t n) const;
    std::string ClassAt(std::uint32_t index) const;

    const std::uint8_t* data_;
    std::size_t len_;
    std::size_t pos_ = 0;
    std::map<std::uint32_t, std::string> classes_;  // index -> class name
    std::uint32_t nextIndex_ = 1;
};

}  // namespace crest::ink
