#pragma once
// The save-lesson waiting window's timer step: it waits while any lesson
// upload still sends, then saves the lesson once and closes.

#include <chrono>
#include <string>
#include <vector>

#include "deskpanel/records.h"
#include "platform/win/types.h"

namespace deskpanel {

inline constexpr crest::win::TimerId kUploadWaitTimer = 1;
inline constexpr std::chrono::milliseconds kUploadWaitPeriod{100};

// What the save export received, in its order.
struct LessonSave {
    std::string webService;
    std::string host;
    std::string user;
    std::string password;
    std::string port;
    std::string teacherID;
    std::string className;
    std::string lessonTime;
    std::string firstName;
    std::vector<FileItem> materials;
    std::string targetDir;
};

class UploadWaitingLogic {
  public:
    enum class Step {
        kIgnore,  // another timer, or the save is done
        kWait,    // an upload still sends: look again on the next tick
        kSave,    // stop the timer, save the lesson, close
    };
    // A tick of timer `id`; `uploadsIdle`: no used upload slot is busy.
    Step OnTick(crest::win::TimerId id, bool uploadsIdle);

  private:
    bool saved_ = false;
};

}  // namespace deskpanel
