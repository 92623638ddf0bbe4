#pragma once
// The work folder ("Develop" in the data folder) and the temp folder
// ("Develop/temp") that the previews, the material windows and the lesson
// saving share.
//
// The temp folder is held, not owned: every user takes a TempFolderHold for
// as long as it works there, and the folder goes with all its content when
// the last hold is let go, never under a window or a save that still uses it.

#include <string>

namespace deskpanel {

std::string WorkFolder();
std::string TempFolder();

class TempFolderHold {
  public:
    // Creates the work and the temp folder when missing.
    TempFolderHold();
    // The last hold removes the temp folder with its content.
    ~TempFolderHold();
    TempFolderHold(const TempFolderHold&) = delete;
    TempFolderHold& operator=(const TempFolderHold&) = delete;
};

// How many holds there are now.
int TempFolderHolders();

// Empties the temp folder (removes it with its content) when nobody holds
// it, so a new preview starts from a clean folder; true when it did.
bool ClearTempFolderIfUnheld();

}  // namespace deskpanel
