#pragma once
// The fake camera table in force: the one a test installed, else the file
// that CRESTHALL_FAKE_CAMERAS names (read at each look, so a test may change
// it), else none.

#include <string>
#include <vector>

#include "platform/media/fake_cameras.h"

namespace crest::media::detail {

struct FakeTable {
    enum Kind { kNone, kTable, kBroken } kind = kNone;
    std::vector<FakeCamera> cameras;
    std::string reason;  // kBroken: why the named file serves no table
};

FakeTable ActiveFakeTable();

}  // namespace crest::media::detail
