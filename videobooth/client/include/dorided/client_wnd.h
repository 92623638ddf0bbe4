#pragma once
// The booth's full-screen client window "ClientWnd", for now a stand-in: it
// covers the screen, places the tool bar along the bottom and the expand
// button at the right border as the real one does at its first layout, and
// keeps every booth message it receives, so the frame, the tool bar and the
// settings window run against it. The camera, the photos, the view and the
// pen come with the real window.

#include <memory>
#include <string>
#include <vector>

#include "dorided/booth_command_line.h"
#include "dorided/dorided_wnd.h"
#include "dorided/expand_wnd.h"
#include "platform/ui/ui.h"

namespace crest::booth {

struct ReceivedMessage {
    win::MessageId id = 0;
    win::Wparam wparam = 0;
    win::Lparam lparam = 0;
    std::string text;   // a drop-down's entry
    int position = -1;  // and its place in the list
};

class ClientWnd : public ui::SkinnedWindow {
  public:
    explicit ClientWnd(BoothCommandLine command_line = {});
    ~ClientWnd() override;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    win::Lresult HandleCustomMessage(win::Message& m, bool& handled) override;

    DoridedWnd* toolbar() const { return toolbar_.get(); }
    ExpandWnd* expand() const { return expand_.get(); }
    const std::vector<ReceivedMessage>& received() const { return received_; }

  private:
    void OnFirstLayout();

    BoothCommandLine commandLine_;
    std::unique_ptr<ui::Owned<DoridedWnd>> toolbar_;
    std::unique_ptr<ui::Owned<ExpandWnd>> expand_;
    std::vector<ReceivedMessage> received_;
};

}  // namespace crest::booth
