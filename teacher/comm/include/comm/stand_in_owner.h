#pragma once
// A main window stand-in for tests of the hub and its handlers: the real
// classroom fields, and a record of what the hub asked the window to do.

#include <functional>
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
    StudentContext StudentHandling() override {
        std::lock_guard lock(mutex);
        return student_context;
    }
    MaterialUploadContext MaterialUpload() override {
        std::lock_guard lock(mutex);
        return upload_context;
    }
    bool DownloadPhoto(const std::string& url, const std::string& path) override {
        std::function<bool(const std::string&, const std::string&)> download;
        {
            std::lock_guard lock(mutex);
            photo_requests.push_back(url + " -> " + path);
            download = download_photo;
        }
        return download && download(url, path);
    }
    void PraiseStudent(const std::string& student_id, const std::string& student_name) override {
        std::lock_guard lock(mutex);
        praised.push_back(student_id + " " + student_name);
    }

    ClassroomState state;
    std::mutex mutex;  // guards the records below and what the owner answers
    ServiceContext service;
    TeacherStartFields teacher_start;
    std::vector<std::string> viewdeck_texts;
    int question_finished = 0;
    StudentContext student_context;
    MaterialUploadContext upload_context;
    // What DownloadPhoto does (none: it fails); each call is recorded as
    // "url -> path".
    std::function<bool(const std::string&, const std::string&)> download_photo;
    std::vector<std::string> photo_requests;
    std::vector<std::string> praised;  // "id name" per praise
};

}  // namespace crest::comm
