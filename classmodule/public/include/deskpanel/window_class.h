#pragma once
// The plain window classes of the class module (the preview window's video
// surface, class "QKX"), registered once per process.

#include <string>

#include "platform/win/window_proc.h"

namespace deskpanel {

// True when the name was new (compared ignoring case); false when it is
// registered already or empty.
bool RegisterWindowClass(const std::string& name);
bool IsWindowClassRegistered(const std::string& name);
void ForgetWindowClassesForTesting();

// The procedure of a registered class: a close request posts the thread's quit
// message (exit code 0); every message then gets the default handling.
class PlainClassProc : public crest::win::WindowProc {
  public:
    crest::win::Lresult Handle(crest::win::Message& message) override;
};

}  // namespace deskpanel
