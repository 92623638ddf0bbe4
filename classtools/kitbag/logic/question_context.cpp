/*
 * Keeps the students of a question session, looks up classroom values by name and provides the one
 * context shared by the process. Records are owned singly through pointers, so a record stays at
 * its address while others are added or removed.
 */
#include "kitbag/question_context.h"

namespace kitbag {

// A linear search in list order; with duplicate ids the first record wins. The list keeps
// ownership of the result.
StudentRecord* StudentList::FindById(std::string_view id) const {
    for (const auto& record : records_)
        if (record->StudentID == id) return record.get();
    return nullptr;
}

StudentRecord& StudentList::Add(std::string id, std::string name, std::string address,
                                std::string photo_path) {
    auto record = std::make_unique<StudentRecord>();
    // Index is the position at the time of adding; Remove does not renumber the records behind the
    // gap.
    record->Index = static_cast<int>(records_.size());
    record->StudentID = std::move(id);
    record->StudentName = std::move(name);
    record->StudentIP = std::move(address);
    record->PhotoPath = std::move(photo_path);
    records_.push_back(std::move(record));
    return *records_.back();
}

StudentRecord& StudentList::Adopt(std::unique_ptr<StudentRecord> record) {
    records_.push_back(std::move(record));
    return *records_.back();
}

bool StudentList::Remove(const StudentRecord* record) {
    return std::erase_if(records_, [record](const auto& r) { return r.get() == record; }) > 0;
}

const std::string& ClassroomInfo::Get(std::string_view name) const {
    // Static, so the reference returned for an unknown name outlives the call.
    static const std::string none;
    for (std::size_t i = 0; i < kCount; ++i)
        if (name == kNames[i]) return values[i];
    return none;
}

QuestionContext& TheQuestionContext() {
    static QuestionContext context;
    return context;
}

}  // namespace kitbag
