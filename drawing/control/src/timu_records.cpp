/*
 * Converts TIMU values to and from variant arrays whose fields are known only by position.
 * TimuToRecord writes the fields in the order ReadRecord reads them, so a change to one must be
 * matched in the other and in kTimuFieldCount. Reading is strict per record but not per list: a
 * bad record is left out and the rest are still read.
 */
#include "drawing/control/timu_records.h"

namespace crest::ink {
namespace {

using com::Variant;
using com::VarType;

Variant Texts(const std::vector<std::string>& texts) {
    std::vector<Variant> items;
    for (const std::string& t : texts) items.push_back(Variant::String(t));
    return Variant::Array(std::move(items));
}

Variant Ints(const std::vector<int>& ints) {
    std::vector<Variant> items;
    for (int i : ints) items.push_back(Variant::I4(i));
    return Variant::Array(std::move(items));
}

bool ReadInt(const Variant& v, int* out) {
    // ChangeType reports through ok, and *out is assigned even on failure, so callers must test
    // the result first.
    bool ok = false;
    *out = v.ChangeType(VarType::kI4, &ok).ToInt();
    return ok;
}

bool ReadFloat(const Variant& v, float* out) {
    bool ok = false;
    *out = static_cast<float>(v.ChangeType(VarType::kR4, &ok).ToDouble());
    return ok;
}

bool ReadText(const Variant& v, std::string* out) {
    // An empty variant is accepted as text, but a number is refused rather than converted.
    if (v.type() != VarType::kString && !v.is_empty()) return false;
    *out = v.ToString();
    return true;
}

bool ReadTexts(const Variant& v, std::vector<std::string>* out) {
    // A missing list counts as valid and adds nothing to out.
    if (v.is_empty()) return true;
    if (v.type() != VarType::kArray) return false;
    for (const Variant& item : v.items()) {
        std::string text;
        if (!ReadText(item, &text)) return false;
        out->push_back(std::move(text));
    }
    return true;
}

bool ReadInts(const Variant& v, std::vector<int>* out) {
    if (v.is_empty()) return true;
    if (v.type() != VarType::kArray) return false;
    for (const Variant& item : v.items()) {
        int n = 0;
        if (!ReadInt(item, &n)) return false;
        out->push_back(n);
    }
    return true;
}

bool ReadRecord(const Variant& record, TIMU* q) {
    // The size test must come first, since the indexes 0 to 14 below are not checked.
    if (record.type() != VarType::kArray || record.items().size() != kTimuFieldCount) return false;
    const std::vector<Variant>& f = record.items();
    // The && chain stops at the first bad field and leaves q partly filled; TimusFromRecords then
    // drops it.
    return ReadInt(f[0], &q->nIndex) && ReadInt(f[1], &q->nType) && ReadFloat(f[2], &q->fValue) &&
           ReadText(f[3], &q->strContent) && ReadTexts(f[4], &q->arrOptions) &&
           ReadText(f[5], &q->strAnswer) && ReadText(f[6], &q->strAnalysis) &&
           ReadInts(f[7], &q->arrSelected) && ReadFloat(f[8], &q->fMaxScore) &&
           ReadFloat(f[9], &q->fMinScore) && ReadFloat(f[10], &q->fAvgScore) &&
           ReadFloat(f[11], &q->fRightRate) && ReadText(f[12], &q->strRightStudents) &&
           ReadText(f[13], &q->strWrongStudents) && ReadInts(f[14], &q->arrRightWrong);
}

}  // namespace

Variant TimuToRecord(const TIMU& q) {
    return Variant::Array({Variant::I4(q.nIndex), Variant::I4(q.nType), Variant::R4(q.fValue),
                           Variant::String(q.strContent), Texts(q.arrOptions),
                           Variant::String(q.strAnswer), Variant::String(q.strAnalysis),
                           Ints(q.arrSelected), Variant::R4(q.fMaxScore), Variant::R4(q.fMinScore),
                           Variant::R4(q.fAvgScore), Variant::R4(q.fRightRate),
                           Variant::String(q.strRightStudents), Variant::String(q.strWrongStudents),
                           Ints(q.arrRightWrong)});
}

std::vector<TIMU> TimusFromRecords(const Variant& records, std::vector<std::size_t>* skipped) {
    std::vector<TIMU> out;
    for (std::size_t i = 0; i < records.items().size(); ++i) {
        const Variant& record = records.items()[i];
        // Empty and null entries are passed over without being reported. For a good, an empty and
        // a malformed record, out gets one TIMU and skipped gets index 2, the position in records
        // and not in out.
        if (record.is_empty() || record.type() == VarType::kNull) continue;
        TIMU q;
        if (ReadRecord(record, &q))
            out.push_back(std::move(q));
        else if (skipped != nullptr)
            skipped->push_back(i);
    }
    return out;
}

}  // namespace crest::ink
