#pragma once
// Small windows with the titles the hub's handlers post to ("AskQuestionWnd",
// "RollCallWnd", "StudentQuestionWnd", "AnswerWnd", the lecture window and
// its strips), each recording what it gets. They live on the test's thread;
// Pump() delivers what was posted to them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/msg_send_data.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"

namespace crest::comm::testing {

struct ToolPost {
    std::string title;
    win::MessageId id = 0;
    std::string text;                         // a text payload
    std::optional<RollCallLogin> login;       // a roll-call payload
    std::optional<StudentQuestionItem> item;  // a question payload
};

class ToolWindows {
  public:
    explicit ToolWindows(const std::vector<std::string>& titles) {
        for (const std::string& title : titles) Open(title);
    }
    void Open(const std::string& title) {
        windows_.push_back(std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("ToolWnd", title), [this, title](win::Message& m) {
                if (m.id < win::kWmUser) return win::DefWindowProc(m);
                ToolPost post;
                post.title = title;
                post.id = m.id;
                if (const auto* text = m.Data<std::string>()) post.text = *text;
                if (const auto* login = m.Data<RollCallLogin>()) post.login = *login;
                if (const auto* item = m.Data<StudentQuestionItem>()) post.item = *item;
                posts_.push_back(std::move(post));
                return win::Lresult{0};
            }));
    }
    void Close(const std::string& title) {
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
            if (win::GetWindowText((*it)->hwnd()) == title) {
                windows_.erase(it);
                return;
            }
        }
    }
    // Delivers what is queued, then answers every post so far.
    const std::vector<ToolPost>& Pump() {
        win::ProcessPendingMessages();
        return posts_;
    }
    std::vector<ToolPost> To(const std::string& title) {
        std::vector<ToolPost> posts;
        for (const ToolPost& post : Pump())
            if (post.title == title) posts.push_back(post);
        return posts;
    }
    void Clear() {
        Pump();
        posts_.clear();
    }

  private:
    std::vector<std::unique_ptr<win::MessageWindow>> windows_;
    std::vector<ToolPost> posts_;
};

}  // namespace crest::comm::testing
