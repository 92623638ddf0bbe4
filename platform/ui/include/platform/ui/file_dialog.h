#pragma once
// The suite's one open-file and save-file dialogs, behind a seam that tests
// answer:
//
//   ui::OpenFileRequest ask;
//   ask.owner = GetHWND();
//   ask.title = "选择文件";
//   ask.filters = {{"图片", {"*.png", "*.jpg"}}};
//   ask.multiple = true;
//   std::vector<std::string> files = ui::ChooseFilesToOpen(ask);  // empty: cancelled
//
//   // in a test
//   ui::testing::FileDialogAnswers answers;
//   answers.Open({"/tmp/a.png"});
//   answers.Save("/tmp/out.png");      // or answers.Cancel()
//   answers.Folder("/tmp/photos");     // a folder dialog's answer
//   ... the window asks ...
//   EXPECT_EQ(answers.Requests().at(0).title, "选择文件");
//
// The dialog is modal to its owner and runs on the GUI thread. Offscreen
// with nobody answering, a dialog would wait for a user who is not there:
// it is cancelled at once and the log says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace crest::ui {

struct FileFilter {
    std::string label;                  // "图片"
    std::vector<std::string> patterns;  // {"*.png", "*.jpg"}
};

struct OpenFileRequest {
    win::Hwnd owner = 0;
    std::string title;
    std::string folder;  // where it opens; "" for the last or the home folder
    std::vector<FileFilter> filters;
    bool multiple = false;
};

struct SaveFileRequest {
    win::Hwnd owner = 0;
    std::string title;
    std::string folder;
    std::string suggestedName;  // "截图.png"
    std::vector<FileFilter> filters;
    // Added when the user types a name without an extension ("png").
    std::string defaultExtension;
};

struct FolderRequest {
    win::Hwnd owner = 0;
    std::string title;
    std::string folder;  // where it opens; "" for the last or the home folder
};

// The files chosen (UTF-8 paths), empty when cancelled; at most one unless
// `multiple`.
std::vector<std::string> ChooseFilesToOpen(const OpenFileRequest& request);
// The path to save to, nullopt when cancelled. Replacing a file that exists
// is confirmed in the dialog.
std::optional<std::string> ChooseFileToSave(const SaveFileRequest& request);
// An existing folder of the file system (only folders are offered), nullopt
// when cancelled.
std::optional<std::string> ChooseFolder(const FolderRequest& request);

// The seam: who answers the dialogs (nullptr functions: the real dialogs).
struct FileDialogHandler {
    std::function<std::vector<std::string>(const OpenFileRequest&)> open;
    std::function<std::optional<std::string>(const SaveFileRequest&)> save;
    std::function<std::optional<std::string>(const FolderRequest&)> folder = nullptr;
};
// Installs `handler` and returns the one it replaces.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace crest::ui
