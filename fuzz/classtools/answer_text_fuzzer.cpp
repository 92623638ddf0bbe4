// The answer window's incoming texts: whatever reaches it goes through the
// split, the intake and the collecting, on a small class. The first byte
// picks the answer mode and whether a roster is loaded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "kitbag/answer_collection.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool log_set = [] {
        kitbag::SetLogFolder("/dev/null/none");  // the log stays unwritten
        return true;
    }();
    (void)log_set;
    kitbag::QuestionContext context;
    context.RosterLoaded = (data[0] & 1) != 0;
    context.AnswerMode = std::to_string(1 + (data[0] >> 1) % 3);
    context.Students.Add("ST001", "李明", "127.0.0.2");
    context.Students.Add("ST002", "王芳");
    context.QuestionList = {kitbag::NewQuestion(1), kitbag::NewQuestion(2)};
    context.QuestionList[1].QueType = 3;
    kitbag::AnswerCollection::Services services;
    services.post = [](std::string, std::string) {};
    kitbag::AnswerCollection collection(context, "ST001", services);
    collection.Open();
    // Several texts in one input, separated by new lines.
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t begin = 0;
    while (begin <= input.size()) {
        const auto end = input.find('\n', begin);
        collection.OnText(input.substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    // A student never holds two answers to one question.
    for (const auto& student : context.Students) {
        std::set<int> numbers;
        for (const auto& answer : student->Answers)
            if (!numbers.insert(answer.Index).second) std::abort();
    }
    return 0;
}
