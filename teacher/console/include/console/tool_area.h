#pragma once
// The console's tool buttons: the board on the desktop or as electronic
// blackboard, the help page, the roll call, web pages (the default page,
// the campus network, the textbook and quick links), the textbook chooser,
// the more-settings pop-up, the signal-source window and the classroom's
// device management.
//
// Web pages open only for http and https addresses, through the desktop's
// URL opener with the address as its one argument. Everything runs on the
// UI thread.

#include <string>

#include "console/console_areas.h"
#include "console/shell_bindings.h"
#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;
class MainWndLogic;

// HKLM "...\App Paths\Lectern\Tools": "UrlOpener" (the program that opens a
// web address, default "xdg-open") and "DefaultWebPage" (what "InternetBtn"
// opens); missing values keep the defaults.
inline constexpr const char* kToolSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern\\Tools";

struct ToolOptions {
    std::string url_opener = "xdg-open";
    std::string default_web_page = "https://www.baidu.com/";
};
ToolOptions StoredToolOptions();

// True for an address the console opens: "http://" or "https://" and more.
bool IsOpenableWebAddress(const std::string& url);

class ConsoleTools final : public ToolArea {
  public:
    explicit ConsoleTools(MainWndLogic& console, ToolOptions options = StoredToolOptions());

    void ShowDesktopBoard() override;
    void ToggleMoreSettings() override;
    void OpenHelp() override;
    void OpenRollCall() override;
    void OpenInternet() override;
    void OpenCampusNetwork() override;
    void OpenTextbookLibrary() override;
    void OpenWebLink(MainControl control) override;
    void OpenEBoard() override;
    void OpenSignalSource() override;
    void OpenDeviceManagement() override;

  private:
    // Opens `url` for the user when it is http or https; false (logged) otherwise.
    bool OpenUrl(const std::string& url);

    MainWndLogic& console_;
    ToolOptions options_;
};

// The class module's roll call owned by `owner`, for a logged-in user with
// an id or a name (else the console prompts).
void ShowRollCall(MainWndLogic& console, crest::win::Hwnd owner);
// The roll call's lesson context: the user's token, the current class and
// the chosen course class, the student-data folder.
RollCallContext LessonRollCallContext(ConsoleOwner& console);

// The help page of the subject tools' help window: "Help/help.html" in the
// program folder, or "Interactive/Help/help.html" in group teaching mode 2.
std::string HelpPage();

}  // namespace lectern
