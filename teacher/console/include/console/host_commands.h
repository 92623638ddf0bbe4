#pragma once
// The console's host command texts ("T|<word>|...", WM_HOST_COMMAND_MSG)
// from the class module's and subject tools' windows and the hub, and the
// remote command words (WM_REMOTE_COMMAND_MSG) of the live-course channel.
// Words compare exactly; a text whose field count does not fit its word's
// row does nothing. Everything runs on the UI thread.

#include <string>

namespace lectern {

class MainWndLogic;

class HostCommands {
  public:
    explicit HostCommands(MainWndLogic& console) : console_(console) {}

    void OnHostCommand(const std::string& text);
    void DispatchRemoteCommand(const std::string& word);

  private:
    // Adds a material {name of `path`, `source`, name, path} to the lesson.
    void AddMaterial(const std::string& id, const std::string& source, const std::string& name,
                     const std::string& path);
    // With the lecture screen: uploads `material`, opens it, updates the
    // count and tells the tablet. Without it the lesson begins.
    void ShowAddedMaterial(const std::string& name, const std::string& path,
                           const std::string& source);
    void ChangeClass(const std::string& id, const std::string& name);
    void StartRecord();

    MainWndLogic& console_;
};

}  // namespace lectern
