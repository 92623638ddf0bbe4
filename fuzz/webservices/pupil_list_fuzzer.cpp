// The roll-call pupil list "student.xml" as the class module leaves it for
// the teacher program: any bytes in the file. The reader gives every
// pupil's five values as well-formed UTF-8, or fails with an empty list.

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
    const std::string path = lectern::PupilListPath(folder.path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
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
