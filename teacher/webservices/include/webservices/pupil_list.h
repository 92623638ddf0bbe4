#pragma once
// The roll-call pupil list "student.xml" that the class module writes: GBK
// XML, a root with one element per pupil, each with five child elements
// (id, name, sex, photo, state) holding their values as text.

#include <string>
#include <vector>

#include "webservices/big_data_records.h"

namespace lectern {

inline constexpr const char* kPupilListFileName = "student.xml";

// The three roll-call states that count.
inline constexpr const char* kPupilPresent = "出勤";
inline constexpr const char* kPupilLate = "迟到";
inline constexpr const char* kPupilAbsent = "缺勤";

enum class PupilListResult {
    kOk,
    kLoadFailed,     // missing, unreadable or not well-formed
    kEmptyDocument,  // no element at all
};

// Reads the file by position, whatever the elements are named: every child of
// the first top-level element is a pupil whose first five child elements give
// id, name, sex, photo and state (GBK text, returned as UTF-8). A missing
// element or one without text gives an empty value. `pupils` is replaced.
PupilListResult ReadPupilListFile(const std::string& path, std::vector<PupilStateInfo>& pupils);

// `folder` joined with "student.xml".
std::string PupilListPath(const std::string& folder);

}  // namespace lectern
