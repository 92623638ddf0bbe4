#pragma once
// A window for the board's logic in tests: its client size and screen
// height are set, and what the board asks of it (paints, messages to the
// parent, timers) is recorded.

#include <map>
#include <vector>

#include "drawing/board/board_host.h"

namespace crest::ink::testing {

class BoardHostStandIn : public BoardHost {
  public:
    struct Message {
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool posted;
        friend bool operator==(const Message&, const Message&) = default;
    };

    Size ClientSize() const override { return client; }
    int ScreenHeight() const override { return screenHeight; }
    void RequestPaint() override { ++paintRequests; }
    bool HasParent() const override { return hasParent; }
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        messages.push_back({msg, w, l, false});
        return 0;
    }
    void PostToParent(std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
        messages.push_back({msg, w, l, true});
    }
    void SetTimer(int id, int periodMs) override { timers[id] = periodMs; }
    void KillTimer(int id) override { timers.erase(id); }
    bool TrackPointer(const std::function<void(Point)>&) override { return false; }
    void SetCursorResource(int id) override { cursor = id; }
    std::optional<Rect> ShownEditorRect() const override { return editor; }

    Size client{800, 560};
    int screenHeight = 1080;
    bool hasParent = true;
    int paintRequests = 0;
    std::vector<Message> messages;
    std::map<int, int> timers;
    int cursor = 0;
    std::optional<Rect> editor;
};

}  // namespace crest::ink::testing
