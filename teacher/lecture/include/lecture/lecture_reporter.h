#pragma once
// The teaching-event records the lecture screen makes: the use of each
// material (phase 0 opened, phase 1 the lecture closed) and of its tools.
// The program's reporter is the console's CBigData (MakeBigDataReporter);
// tests use RecordingLectureReporter.

#include <memory>
#include <string>
#include <vector>

#include "comm/file_item.h"
#include "console/call_log.h"

namespace lectern {

class ConsoleOwner;

class LectureReporter {
  public:
    virtual ~LectureReporter() = default;
    // Phase 0: the material `name` at `path` was opened; phase 1: the
    // lecture closed (name and path empty). `materials` is the lesson's list.
    virtual void RecordResourceEvent(int phase, const std::string& name, const std::string& path,
                                     const std::vector<crest::FileItem>& materials) = 0;
    // Phase 1 starts a use of tool `code`, phase 2 ends it.
    virtual void RecordToolUse(int phase, const std::string& code) = 0;
    // Phase 1 starts a use of training `code`, phase 2 ends it.
    virtual void RecordTrainUse(int phase, const std::string& code) = 0;
    // Phase 1: a class recording started; phase 2: it was stopped.
    virtual void RecordClassVideoEvent(int phase) = 0;
};

// The console's reporter with the logged-in user's id, school and the
// lesson's subject; nothing while the console has none.
std::unique_ptr<LectureReporter> MakeBigDataReporter(ConsoleOwner& console);

// Records "reporter.RecordResourceEvent(<phase>, <name>, <path>, <n> materials)"
// "reporter.RecordToolUse(<phase>, <code>)",
// "reporter.RecordTrainUse(<phase>, <code>)" and
// "reporter.RecordClassVideoEvent(<phase>)".
class RecordingLectureReporter : public LectureReporter {
  public:
    explicit RecordingLectureReporter(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void RecordResourceEvent(int phase, const std::string& name, const std::string& path,
                             const std::vector<crest::FileItem>& materials) override;
    void RecordToolUse(int phase, const std::string& code) override;
    void RecordTrainUse(int phase, const std::string& code) override;
    void RecordClassVideoEvent(int phase) override;

  private:
    std::shared_ptr<CallLog> log_;
};

}  // namespace lectern
