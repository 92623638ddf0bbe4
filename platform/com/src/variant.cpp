/*
 * Holds one value of a type chosen at run time and converts it to other types. The factories set
 * type_ and the one storage field that goes with it: int_ for integers and booleans, real_ for
 * floating point, text_, items_, object_, or ref_ for a pointer to the caller's variable. The To
 * functions switch on type_ and lean on each other, with ToInt as the common fallback for numbers.
 * Failure is reported through an optional `ok` flag beside a zero or empty result, and ChangeType
 * builds on that flag.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace crest::com {
namespace {

// Accepts a whole decimal integer with spaces around it and a leading plus, which from_chars
// itself does not take. " +12 " gives 12, while "12abc", an empty text or a number beyond 64 bits
// gives false. After a failure *out may hold a partial result, so use it only on true.
bool ParseInt(std::string_view text, std::int64_t* out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Copies the text because strtod needs a terminating zero, which a string_view does not promise.
// The whole text must be used up: "1e3" gives 1000, but "1.5 " fails on its trailing space.
bool ParseDouble(std::string_view text, double* out) {
    std::string copy(text);
    char* end = nullptr;
    *out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size();
}

void SetOk(bool* ok, bool value) {
    if (ok != nullptr) *ok = value;
}

// `value` as a 32-bit integer (its fraction dropped); false for NaN, an
// infinity or a value beyond the 32-bit range, which no cast may take.
bool FitsInt32(double value, std::int32_t* out) {
    // The limits lie one beyond the range at the low end because the cast drops the fraction:
    // -2147483648.9 still becomes -2147483648, while 2147483648.0 is already too large.
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) return false;
    *out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

Variant Variant::Null() {
    Variant v;
    v.type_ = VarType::kNull;
    return v;
}
Variant Variant::Missing() {
    Variant v;
    v.type_ = VarType::kMissing;
    return v;
}
// True is stored as -1, the COM convention, so ToInt on a true value gives -1 and not 1.
Variant Variant::Bool(bool value) {
    Variant v;
    v.type_ = VarType::kBool;
    v.int_ = value ? -1 : 0;
    return v;
}
// The small integer types widen into int_ and keep their sign: I1 of -1 stores -1, while UI1 of
// 255 stores 255.
Variant Variant::I1(std::int8_t value) {
    Variant v;
    v.type_ = VarType::kI1;
    v.int_ = value;
    return v;
}
Variant Variant::I2(std::int16_t value) {
    Variant v;
    v.type_ = VarType::kI2;
    v.int_ = value;
    return v;
}
Variant Variant::I4(std::int32_t value) {
    Variant v;
    v.type_ = VarType::kI4;
    v.int_ = value;
    return v;
}
Variant Variant::UI1(std::uint8_t value) {
    Variant v;
    v.type_ = VarType::kUI1;
    v.int_ = value;
    return v;
}
Variant Variant::UI2(std::uint16_t value) {
    Variant v;
    v.type_ = VarType::kUI2;
    v.int_ = value;
    return v;
}
Variant Variant::I8(std::int64_t value) {
    Variant v;
    v.type_ = VarType::kI8;
    v.int_ = value;
    return v;
}
Variant Variant::R4(float value) {
    Variant v;
    v.type_ = VarType::kR4;
    v.real_ = value;
    return v;
}
Variant Variant::R8(double value) {
    Variant v;
    v.type_ = VarType::kR8;
    v.real_ = value;
    return v;
}
Variant Variant::String(std::string utf8) {
    Variant v;
    v.type_ = VarType::kString;
    v.text_ = std::move(utf8);
    return v;
}
Variant Variant::Array(std::vector<Variant> items) {
    Variant v;
    v.type_ = VarType::kArray;
    v.items_ = std::move(items);
    return v;
}
Variant Variant::Dispatch(std::shared_ptr<DispatchObject> object) {
    Variant v;
    v.type_ = VarType::kDispatch;
    v.object_ = std::move(object);
    return v;
}
// The by-reference forms keep a bare pointer and own nothing, so the target must outlive this
// Variant and its copies. A null target is allowed: it reads as zero or empty text, and writes to
// it are ignored.
Variant Variant::RefI4(std::int32_t* target) {
    Variant v;
    v.type_ = VarType::kRefI4;
    v.ref_ = target;
    return v;
}
Variant Variant::RefString(std::string* target) {
    Variant v;
    v.type_ = VarType::kRefString;
    v.ref_ = target;
    return v;
}
Variant Variant::RefBool(std::int16_t* target) {
    Variant v;
    v.type_ = VarType::kRefBool;
    v.ref_ = target;
    return v;
}

Variant Variant::RefI8(std::int64_t* target) {
    Variant v;
    v.type_ = VarType::kRefI8;
    v.ref_ = target;
    return v;
}
Variant Variant::RefI4Array(std::int32_t* data, std::size_t count) {
    Variant v;
    v.type_ = VarType::kRefI4Array;
    v.ref_ = data;
    // A null pointer forces the count to zero, so the pair never describes elements that do not
    // exist.
    v.count_ = data != nullptr ? count : 0;
    return v;
}

// The span points into the caller's array, so writing through it changes the caller's data even
// though the method is const. Other types give an empty span.
std::span<std::int32_t> Variant::RefInts() const {
    if (type_ != VarType::kRefI4Array || ref_ == nullptr) return {};
    return {static_cast<std::int32_t*>(ref_), count_};
}

bool Variant::is_by_ref() const {
    switch (type_) {
        case VarType::kRefI4:
        case VarType::kRefString:
        case VarType::kRefBool:
        case VarType::kRefI8:
        case VarType::kRefI4Array:
            return true;
        default:
            return false;
    }
}

// Handles the types that may need more than 32 bits and leaves the rest to ToInt. ToInt calls back
// here only for kI8 and kRefI8, which return at once, so the two cannot recurse without end.
std::int64_t Variant::ToInt64(bool* ok) const {
    SetOk(ok, true);
    switch (type_) {
        case VarType::kI8:
        case VarType::kUI2:
            return int_;
        case VarType::kRefI8:
            return ref_ != nullptr ? *static_cast<std::int64_t*>(ref_) : 0;
        case VarType::kR4:
        case VarType::kR8: {
            // Rounds by the current floating-point mode, by default to the even neighbour on a
            // tie: 2.5 gives 2, where ToInt gives 3. The bounds sit just inside the 64-bit range,
            // so the cast stays defined.
            const double rounded = std::nearbyint(real_);
            if (std::isfinite(rounded) && rounded >= -9.2e18 && rounded <= 9.2e18)
                return static_cast<std::int64_t>(rounded);
            SetOk(ok, false);
            return 0;
        }
        case VarType::kString: {
            std::int64_t value = 0;
            // A plain integer such as "5000000000" is read at full width. Other text falls through
            // to ToInt, so "1e3" works but "5e9" fails because that path is limited to 32 bits.
            if (ParseInt(text_, &value)) return value;
            break;
        }
        default:
            return ToInt(ok);
    }
    return ToInt(ok);
}

// Null, missing, array and object values have no integer form and end at the bottom with 0 and
// `ok` false. An empty value is a valid 0.
std::int32_t Variant::ToInt(bool* ok) const {
    SetOk(ok, true);
    switch (type_) {
        case VarType::kEmpty:
            return 0;
        case VarType::kBool:
        case VarType::kI1:
        case VarType::kI2:
        case VarType::kI4:
        case VarType::kUI1:
        case VarType::kUI2:
            return static_cast<std::int32_t>(int_);
        case VarType::kI8:
        case VarType::kRefI8: {
            const std::int64_t wide = ToInt64();
            if (wide >= std::numeric_limits<std::int32_t>::min() &&
                wide <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(wide);
            break;
        }
        case VarType::kR4:
        case VarType::kR8: {
            std::int32_t rounded = 0;
            // Adding half away from zero and then cutting the fraction rounds ties outward: 2.5
            // becomes 3.0 and gives 3, and -2.5 gives -3. The range is tested after the shift, so
            // 2147483647.5 is refused.
            if (FitsInt32(real_ < 0 ? real_ - 0.5 : real_ + 0.5, &rounded)) return rounded;
            break;
        }
        case VarType::kString: {
            std::int64_t value = 0;
            if (ParseInt(text_, &value)) return static_cast<std::int32_t>(value);
            double real = 0;
            std::int32_t cut = 0;
            // Text with a fraction is cut, not rounded: "3.7" gives 3, where a kR8 of 3.7 gives 4.
            if (ParseDouble(text_, &real) && FitsInt32(real, &cut)) return cut;
            break;
        }
        case VarType::kRefI4:
            return ref_ != nullptr ? *static_cast<std::int32_t*>(ref_) : 0;
        case VarType::kRefBool:
            return ref_ != nullptr ? *static_cast<std::int16_t*>(ref_) : 0;
        case VarType::kRefString:
            // Wraps a copy of the target text so that it follows the kString rules above; passing
            // `ok` on lets the inner call report a failure.
            return ref_ != nullptr ? Variant::String(*static_cast<std::string*>(ref_)).ToInt(ok)
                                   : 0;
        default:
            break;
    }
    SetOk(ok, false);
    return 0;
}

// Types other than floating point and kString go through ToInt, so a true boolean becomes -1.0 and
// a null value gives 0 with `ok` false.
double Variant::ToDouble(bool* ok) const {
    SetOk(ok, true);
    if (type_ == VarType::kR4 || type_ == VarType::kR8) return real_;
    if (type_ == VarType::kString) {
        double real = 0;
        if (ParseDouble(text_, &real)) return real;
        SetOk(ok, false);
        return 0;
    }
    return ToInt(ok);
}

bool Variant::ToBool(bool* ok) const {
    SetOk(ok, true);
    if (type_ == VarType::kString) {
        // Only these exact spellings count: "TRUE" or "2" is a failure, while an empty text is a
        // valid false.
        if (text_ == "True" || text_ == "true" || text_ == "-1" || text_ == "1") return true;
        if (text_ == "False" || text_ == "false" || text_ == "0" || text_.empty()) return false;
        SetOk(ok, false);
        return false;
    }
    // Compared without rounding, so 0.3 is true although ToInt would turn it into 0.
    if (type_ == VarType::kR4 || type_ == VarType::kR8) return real_ != 0;
    return ToInt(ok) != 0;
}

// Booleans come out as "True" and "False", two of the spellings ToBool reads back. Null, missing,
// array and object values have no text form and give an empty string with `ok` false.
std::string Variant::ToString(bool* ok) const {
    SetOk(ok, true);
    switch (type_) {
        case VarType::kEmpty:
            return {};
        case VarType::kString:
            return text_;
        case VarType::kRefString:
            return ref_ != nullptr ? *static_cast<std::string*>(ref_) : std::string();
        case VarType::kBool:
        case VarType::kRefBool:
            return ToInt() != 0 ? "True" : "False";
        case VarType::kR4:
        case VarType::kR8: {
            char buffer[64];
            // Fifteen significant digits hide the binary error of a double: 0.1 prints as "0.1".
            // The longest such text is far shorter than the buffer.
            std::snprintf(buffer, sizeof(buffer), "%.15g", real_);
            return buffer;
        }
        case VarType::kI1:
        case VarType::kI2:
        case VarType::kI4:
        case VarType::kUI1:
        case VarType::kUI2:
        case VarType::kRefI4:
            return std::to_string(ToInt());
        case VarType::kI8:
        case VarType::kRefI8:
            return std::to_string(ToInt64());
        default:
            break;
    }
    SetOk(ok, false);
    return {};
}

// The setters are const because they change the caller's variable and not this Variant. A call on
// another type, or with a null target, does nothing and reports nothing.
void Variant::SetRefInt(std::int32_t value) const {
    if (type_ == VarType::kRefI4 && ref_ != nullptr) *static_cast<std::int32_t*>(ref_) = value;
}
void Variant::SetRefInt64(std::int64_t value) const {
    if (type_ == VarType::kRefI8 && ref_ != nullptr) *static_cast<std::int64_t*>(ref_) = value;
}
void Variant::SetRefString(std::string value) const {
    if (type_ == VarType::kRefString && ref_ != nullptr)
        *static_cast<std::string*>(ref_) = std::move(value);
}
void Variant::SetRefBool(bool value) const {
    if (type_ == VarType::kRefBool && ref_ != nullptr)
        *static_cast<std::int16_t*>(ref_) = value ? -1 : 0;
}

// Converts through the To function for the target type and returns a default-constructed Variant
// on failure, so a caller that passes no `ok` still gets no half-converted value.
Variant Variant::ChangeType(VarType to, bool* ok) const {
    bool good = true;
    Variant out;
    // Runs after its argument is evaluated, which matters because ToInt64 first sets `good` to
    // true; the range test then has the last word. The value is returned even when out of range:
    // 300 for kUI1 is cast to 44, but `good` is false and the result is dropped.
    auto in_range = [&](std::int64_t value, std::int64_t low, std::int64_t high) {
        if (value < low || value > high) good = false;
        return value;
    };
    switch (to) {
        case VarType::kBool:
            out = Bool(ToBool(&good));
            break;
        case VarType::kI1:
            out = I1(static_cast<std::int8_t>(in_range(ToInt64(&good), -128, 127)));
            break;
        case VarType::kI2:
            out = I2(static_cast<std::int16_t>(in_range(ToInt64(&good), -32768, 32767)));
            break;
        case VarType::kI4:
            out = I4(ToInt(&good));
            break;
        case VarType::kUI1:
            out = UI1(static_cast<std::uint8_t>(in_range(ToInt64(&good), 0, 255)));
            break;
        case VarType::kUI2:
            out = UI2(static_cast<std::uint16_t>(in_range(ToInt64(&good), 0, 65535)));
            break;
        case VarType::kI8:
            out = I8(ToInt64(&good));
            break;
        case VarType::kR4:
            out = R4(static_cast<float>(ToDouble(&good)));
            break;
        case VarType::kR8:
            out = R8(ToDouble(&good));
            break;
        case VarType::kString:
            out = String(ToString(&good));
            break;
        default:
            // The remaining types have no conversion: asking for the type already held returns a
            // copy, and asking for another one fails.
            good = type_ == to;
            out = *this;
            break;
    }
    SetOk(ok, good);
    return good ? out : Variant();
}

// Unlike ToString this has a form for null, missing, object and array values, and it puts text in
// quotes without escaping what is inside.
std::string Variant::Describe() const {
    switch (type_) {
        case VarType::kEmpty:
            return "(empty)";
        case VarType::kNull:
            return "(null)";
        case VarType::kMissing:
            return "(missing)";
        case VarType::kDispatch:
            return "(object)";
        case VarType::kString:
        case VarType::kRefString:
            return "\"" + ToString() + "\"";
        case VarType::kBool:
        case VarType::kRefBool:
            return ToInt() != 0 ? "true" : "false";
        case VarType::kRefI4Array: {
            std::string out = "&[";
            const auto ints = RefInts();
            for (std::size_t i = 0; i < ints.size(); ++i)
                out += (i > 0 ? ", " : "") + std::to_string(ints[i]);
            return out + "]";
        }
        case VarType::kArray: {
            std::string out = "[";
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i > 0) out += ", ";
                // Nested arrays recurse, so an array of 1 and "a" reads [1, "a"].
                out += items_[i].Describe();
            }
            return out + "]";
        }
        default:
            return ToString();
    }
}

}  // namespace crest::com
