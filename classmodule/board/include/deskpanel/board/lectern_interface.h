#pragma once
// The class module's module-wide state, made when the library is loaded and
// used from the host's UI thread only (the upload slots, the digital
// resource account and the resource root keep their own locks: see
// deskpanel/upload_slots.h and deskpanel/module_state.h).
//
// Windows are never held by pointer here: a window is named by its handle
// and reached through the window layer while it lives (module_windows.h),
// so a window that was destroyed is simply not found any more.

#include <string>
#include <vector>

#include "deskpanel/records.h"
#include "platform/win/types.h"

namespace deskpanel {

// One file shared with the pupils (the material-sharing window).
struct SharedFileEntry {
    std::string Path;      // the full local path as the teacher picked it
    std::string SizeText;  // its size in bytes, in decimal
    bool Shared = false;   // a file list holding it has been sent to the pupils
    bool operator==(const SharedFileEntry&) const = default;
};

struct LecternInterface {
    // The screen size when the library was loaded; every full-screen window
    // uses it, and it is never refreshed.
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // The Normal pen's current tool: "select", "pen", "eraser" or empty.
    std::string CurrentPenTool;
    // The folder given to ShowEBoardWnd; its "temp" subfolder holds the
    // board's page pictures and the desktop drawing.
    std::string BoardFolder;
    // The Desktop mode's folder, later the text the desktop pen's cut tool left.
    std::string DesktopPicturePath;
    // The course class the roll call showed last.
    std::string CurrentRollCallClassId;
    // The pictures of the board's page list.
    std::vector<std::string> PageListThumbnails;
    // Files shared with the pupils during the process.
    std::vector<SharedFileEntry> SharedFileList;
    // The selection the pickers fill.
    std::vector<FileItem> SelectedMaterials;
    // The board window of the drawing control a canvas made current last.
    crest::win::Hwnd CurrentBoardWindow = 0;
    // The Normal pen's eraser size in pixels.
    int NormalEraserSize = 64;
    // The Normal canvas ShowEBoardWnd made last, and the roll call window:
    // handles, reached through module_windows.h.
    crest::win::Hwnd CurrentPenCanvas = 0;
    crest::win::Hwnd RollCallWindow = 0;
};

// The library's one state, made at load (the screen size read then).
LecternInterface& Module();
// Back to the state of load time, the screen size read again (tests).
void ResetModuleForTesting();

// The audio and video extensions, in this order: ".avi" ".mp4" ".rm" ".rmvb"
// ".mpg" ".mpeg" ".wmv" ".vob" ".flv" ".mkv" ".mp3" ".wav" ".wma".
const std::vector<std::string>& MediaExtensions();
// The extensions the browsers list: the load-time eight picture and page
// types, the media types, and the document types LogFilePath found.
std::vector<std::string> ListedExtensions();

}  // namespace deskpanel
