#pragma once
// The values that cross a dispatch call: texts (UTF-8 here, automation
// strings there), Booleans (-1 / 0 on the wire), 8/16/32-bit integers,
// floats, 64-bit integers (window handles), arrays, objects, "missing" for
// an optional argument left out, and by-reference integers, texts and
// integer arrays that the callee may change.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace crest::com {

class DispatchObject;

enum class VarType {
    kEmpty,
    kNull,
    kBool,
    kI1,
    kI2,
    kI4,
    kUI1,
    kUI2,
    kI8,  // 64-bit integer (window handles cross as one)
    kR4,
    kR8,
    kString,
    kDispatch,
    kArray,
    kMissing,     // an optional argument that the caller left out
    kRefI4,       // by-reference 32-bit integer
    kRefString,   // by-reference text
    kRefBool,     // by-reference Boolean (-1 / 0)
    kRefI8,       // by-reference 64-bit integer
    kRefI4Array,  // by-reference array of 32-bit integers of a fixed length
};

class Variant {
  public:
    Variant() = default;
    static Variant Empty() { return {}; }
    static Variant Null();
    static Variant Missing();
    static Variant Bool(bool value);
    static Variant I1(std::int8_t value);
    static Variant I2(std::int16_t value);
    static Variant I4(std::int32_t value);
    static Variant UI1(std::uint8_t value);
    static Variant UI2(std::uint16_t value);
    static Variant I8(std::int64_t value);
    static Variant R4(float value);
    static Variant R8(double value);
    static Variant String(std::string utf8);
    static Variant Array(std::vector<Variant> items);
    static Variant Dispatch(std::shared_ptr<DispatchObject> object);
    // By-reference values point at the caller's storage, which must outlive the call.
    static Variant RefI4(std::int32_t* target);
    static Variant RefString(std::string* target);
    static Variant RefBool(std::int16_t* target);  // holds -1 or 0
    static Variant RefI8(std::int64_t* target);
    // `count` integers at `data`: the callee reads and writes only within them.
    static Variant RefI4Array(std::int32_t* data, std::size_t count);

    VarType type() const { return type_; }
    bool is_missing() const { return type_ == VarType::kMissing; }
    bool is_empty() const { return type_ == VarType::kEmpty; }

    // Coercions, as the automation conversions do them: a text of digits reads
    // as a number, a number prints as a text, true is -1. `ok` (may be null)
    // is false when the value cannot be converted.
    std::int32_t ToInt(bool* ok = nullptr) const;
    std::int64_t ToInt64(bool* ok = nullptr) const;
    double ToDouble(bool* ok = nullptr) const;
    bool ToBool(bool* ok = nullptr) const;
    std::string ToString(bool* ok = nullptr) const;
    // The Boolean as it crosses the wire: -1 for true, 0 for false.
    std::int16_t ToVariantBool() const { return ToBool() ? -1 : 0; }
    const std::vector<Variant>& items() const { return items_; }
    std::shared_ptr<DispatchObject> object() const { return object_; }
    // The caller's integers of a kRefI4Array (empty for any other kind).
    std::span<std::int32_t> RefInts() const;
    bool is_by_ref() const;
    // A by-reference value that points nowhere (the caller passed a null pointer).
    bool is_null_ref() const { return is_by_ref() && ref_ == nullptr; }

    // The value converted to a by-value type, as a typed parameter receives
    // it (numbers from texts and the like); `ok` false when it cannot be.
    // By-reference values convert through what they point at.
    Variant ChangeType(VarType to, bool* ok = nullptr) const;

    // Writes through a by-reference value (no effect on other kinds).
    void SetRefInt(std::int32_t value) const;
    void SetRefInt64(std::int64_t value) const;
    void SetRefString(std::string value) const;
    void SetRefBool(bool value) const;

    // A readable form for logs and the command-line host: "42", "\"text\"", "true", ...
    std::string Describe() const;

  private:
    VarType type_ = VarType::kEmpty;
    std::int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<Variant> items_;
    std::shared_ptr<DispatchObject> object_;
    void* ref_ = nullptr;
    std::size_t count_ = 0;  // kRefI4Array: the number of integers at ref_
};

}  // namespace crest::com
