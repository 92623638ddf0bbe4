// The last-question file as the composing window reads it: any bytes. What
// it reads must write and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kitbag/last_question_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto questions = kitbag::ParseLastQuestionFile(bytes);
    if (!questions) return 0;
    const auto again = kitbag::ParseLastQuestions(kitbag::LastQuestionsJson(*questions));
    if (!again || again->size() != questions->size()) std::abort();
    for (std::size_t i = 0; i < again->size(); ++i) {
        const auto& a = (*questions)[i];
        const auto& b = (*again)[i];
        if (a.Index != b.Index || a.QueType != b.QueType || a.OptionsNum != b.OptionsNum ||
            a.QueTitle != b.QueTitle || a.HasOptionE != b.HasOptionE ||
            a.HasOptionF != b.HasOptionF)
            std::abort();
    }
    return 0;
}
