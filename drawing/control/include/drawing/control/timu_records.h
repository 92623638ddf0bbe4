#pragma once
// The questions the host hands to the control: an array whose elements are
// records, each an array of the question's fields in the order of TIMU
// (index, type, value, stem, options, answer, analysis, chosen options,
// highest, lowest and average score, right rate, right and wrong students,
// right/wrong flags). Lists are arrays of texts or numbers.

#include <string>
#include <vector>

#include "drawing/board/question_records.h"
#include "platform/com/variant.h"

namespace crest::ink {

inline constexpr std::size_t kTimuFieldCount = 15;

// The record of one question (for hosts and tests).
com::Variant TimuToRecord(const TIMU& q);

// The questions of `records`: empty and null elements are skipped (the
// host's null entries); an element that is no record of the fifteen fields
// of their kinds is skipped too, with its position in `skipped`.
std::vector<TIMU> TimusFromRecords(const com::Variant& records,
                                   std::vector<std::size_t>* skipped = nullptr);

}  // namespace crest::ink
