#pragma once
// The warm office: a LibreOffice started ahead, headless, with one profile
// that is kept for the program's life, so the conversion of a deck does not
// wait for LibreOffice's start nor for a new profile's.
//
//   crest::office::StartWarmOffice();   // the lecture screen opens: returns at once
//   ...                                 // RunConversion uses it when it is ready
//   crest::office::EndWarmOffice();     // or at the program's end
//
// The office is started on a thread of its own. It serves one conversion
// (LibreOffice ends itself after a conversion handed to it), and the thread
// starts it anew for the next; a conversion while it is busy or not ready
// runs as before, with a profile of its own. The office has its profile and
// temporary folders in a run folder of its own; when it is ended, at
// EndWarmOffice or at the program's end, it goes and leaves no pipe and no
// folder behind. Programs that this process did not start are never touched.

#include <sys/types.h>

#include <string>

namespace crest::office {

// Starts the warm office with `soffice` (empty: FindSoffice) unless it is
// started already; returns at once. Nothing is started without LibreOffice.
void StartWarmOffice(const std::string& soffice = {});
// Ends the warm office, its LibreOffice and its folder; returns once they
// are gone. Nothing when none is started.
void EndWarmOffice();

struct WarmOfficeState {
    bool started = false;  // its thread runs
    bool ready = false;    // its LibreOffice waits for a conversion
    pid_t pid = 0;         // that LibreOffice; 0 when none runs
    std::string folder;    // its run folder (the profile within)
};
WarmOfficeState WarmOfficeNow();

}  // namespace crest::office
