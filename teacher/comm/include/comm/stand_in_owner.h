#pragma once
// A main window stand-in for tests of the hub and its handlers: the real
// classroom fields, and a record of what the hub asked the window to do.

#include <mutex>
#include <string>
#include <vector>

#include "comm/hub_owner.h"

namespace crest::comm {

class StandInOwner : public HubOwner {
  public:
    ClassroomState& State() override { return state; }
    ServiceContext MessagingService() override {
        std::lock_guard lock(mutex);
        return service;
    }
    TeacherStartFields TeacherStart() override {
        std::lock_guard lock(mutex);
        return teacher_start;
    }
    void NotifyViewdeck(const std::string& group_form) override {
        std::lock_guard lock(mutex);
        viewdeck_texts.push_back(group_form);
    }
    void OnQuestionFinished() override {
        std::lock_guard lock(mutex);
        ++question_finished;
    }

    ClassroomState state;
    std::mutex mutex;  // guards the records below and what the owner answers
    ServiceContext service;
    TeacherStartFields teacher_start;
    std::vector<std::string> viewdeck_texts;
    int question_finished = 0;
};

}  // namespace crest::comm
