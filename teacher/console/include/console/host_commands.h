#pragma once
// The console's host command texts ("T|<word>|...", WM_HOST_COMMAND_MSG)
// from the class module's and subject tools' windows and the hub, and the
// remote command words (WM_REMOTE_COMMAND_MSG) of the live-course channel.
// Each is dispatched through a table of words (host_commands.cpp); words
// compare exactly, and a text whose field count does not fit its word's row
// does nothing. Everything runs on the UI thread.

#include <string>
#include <string_view>
#include <vector>

namespace lectern {

class LectureScreen;
class MainWndLogic;

class HostCommands {
  public:
    explicit HostCommands(MainWndLogic& console) : console_(console) {}

    void OnHostCommand(const std::string& text);
    void DispatchRemoteCommand(const std::string& word);

  private:
    // What the handler of a host command word is given.
    struct HostText {
        const std::string& text;
        const std::vector<std::string>& fields;  // "T", the word, its arguments
        bool group_on;                           // group teaching is on
        LectureScreen* lecture;
        std::size_t count() const { return fields.size(); }
    };
    // One row of a word table: a command word and what it does.
    struct HostRow {
        std::string_view word;
        void (*handle)(HostCommands& commands, const HostText& text);
    };
    struct RemoteRow {
        std::string_view word;
        void (*handle)(HostCommands& commands);
    };
    static const HostRow kHostRows[];
    static const RemoteRow kRemoteRows[];

    // The text as the communication log keeps it.
    void Logged(const HostText& text);
    // While group teaching is on, hands the text unchanged to the group
    // view and answers true.
    bool Forwarded(const HostText& text);
    bool MaterialsEmpty();

    void HideEBoard(const HostText& text);
    void ScreenCapture(const HostText& text);
    void DesktopPen(const HostText& text);
    void UploadPhoto(const HostText& text);
    void SwitchFile(const HostText& text);
    // Adds a material {name of `path`, `source`, name, path} to the lesson.
    void AddMaterial(const std::string& id, const std::string& source, const std::string& name,
                     const std::string& path);
    // With the lecture screen: uploads `material`, opens it, updates the
    // count and tells the tablet. Without it the lesson begins.
    void ShowAddedMaterial(const std::string& name, const std::string& path,
                           const std::string& source);
    void ChangeClass(const std::string& id, const std::string& name);

    void CloseLectern();
    void OpenRollCall();
    // StartPlay plays a stopped video, PausePlay pauses a playing one.
    void PlayOrPause(bool play);
    void TurnSlide(bool forward);
    void StartRecord();
    void StopRecord();
    void StartCast();
    void StopCast();
    void OpenBooth();
    void CloseBooth();
    void OpenBoard();
    // The answer window's previous or next question.
    void TurnQuestion(bool forward);

    MainWndLogic& console_;
};

}  // namespace lectern
