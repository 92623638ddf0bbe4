// The roll-call pupil list "student.xml" as the class module leaves it for
// the teacher program: any bytes in the file. The reader gives every
// pupil's five values as well-formed UTF-8, or fails with an empty list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "support/scratch_folder.h"
#include "webservices/pupil_list.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("pupil-list-fuzzer");
    const std::string path = folder.Write(
        lectern::kPupilListFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    if (path.empty() || path != lectern::PupilListPath(folder.path())) return 0;
    std::vector<lectern::PupilStateInfo> pupils(1);  // replaced
    const lectern::PupilListResult result = lectern::ReadPupilListFile(path, pupils);
    if (result != lectern::PupilListResult::kOk) {
        Check(pupils.empty());
        return 0;
    }
    for (const lectern::PupilStateInfo& pupil : pupils) {
        for (const std::string* value :
             {&pupil.id, &pupil.name, &pupil.sex, &pupil.photo, &pupil.state})
            Check(crest::text::IsValidUtf8(*value));
    }
    return 0;
}
