#include "lecture/lecture_reporter.h"

#include "console/console_owner.h"
#include "webservices/big_data.h"

namespace lectern {
namespace {

class BigDataReporter : public LectureReporter {
  public:
    explicit BigDataReporter(ConsoleOwner& console) : console_(console) {}

    void RecordResourceEvent(int phase, const std::string& name, const std::string& path,
                             const std::vector<crest::FileItem>& materials) override {
        CBigData* big_data = console_.BigData();
        if (big_data == nullptr) return;
        const UserInfo& user = console_.Console().login.m_user;
        const std::string subject = CourseSubject();
        big_data->RecordResourceEvent(phase == 1, name, path, user.UserID, materials, user.SchoolID,
                                      subject);
    }

    void RecordToolUse(int phase, const std::string& code) override {
        if (CBigData* big_data = console_.BigData()) big_data->RecordToolUse(phase, code);
    }

    void RecordTrainUse(int phase, const std::string& code) override {
        if (CBigData* big_data = console_.BigData()) big_data->RecordTrainUse(phase, code);
    }

    void RecordClassVideoEvent(int phase) override {
        CBigData* big_data = console_.BigData();
        if (big_data == nullptr) return;
        const UserInfo& user = console_.Console().login.m_user;
        const std::string subject = CourseSubject();
        big_data->RecordClassVideoEvent(phase, user.UserID, user.SchoolID, subject);
    }

  private:
    // The subject of the course in class, read under the course's lock.
    std::string CourseSubject() {
        std::lock_guard lock(console_.Classroom().course_mutex);
        return console_.Classroom().course.m_strSubjectID;
    }

    ConsoleOwner& console_;
};

}  // namespace

std::unique_ptr<LectureReporter> MakeBigDataReporter(ConsoleOwner& console) {
    return std::make_unique<BigDataReporter>(console);
}

void RecordingLectureReporter::RecordResourceEvent(int phase, const std::string& name,
                                                   const std::string& path,
                                                   const std::vector<crest::FileItem>& materials) {
    log_->Add("reporter.RecordResourceEvent(" + std::to_string(phase) + ", " + name + ", " + path +
              ", " + std::to_string(materials.size()) + " materials)");
}

void RecordingLectureReporter::RecordToolUse(int phase, const std::string& code) {
    log_->Add("reporter.RecordToolUse(" + std::to_string(phase) + ", " + code + ")");
}

void RecordingLectureReporter::RecordTrainUse(int phase, const std::string& code) {
    log_->Add("reporter.RecordTrainUse(" + std::to_string(phase) + ", " + code + ")");
}

void RecordingLectureReporter::RecordClassVideoEvent(int phase) {
    log_->Add("reporter.RecordClassVideoEvent(" + std::to_string(phase) + ")");
}

}  // namespace lectern
