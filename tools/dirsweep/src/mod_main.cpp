// Mod_Main, the cleaner's start. dirsweep FOLDER: deletes FOLDER with
// everything in it. The whole argument text is the folder (arguments are
// joined with blanks, quotes are kept).
// Exit code: 0 removed or nothing there, 1 some entries stayed, 2 refused.

#include <string>

#include "dirsweep/error_log.h"
#include "dirsweep/folder_remover.h"
#include "platform/proc/folders.h"
#include "platform/proc/signals.h"

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) argument += ' ';
        argument += argv[i];
    }
    dirsweep::ErrorLog log(crest::proc::DataFolder());
    return dirsweep::RunSweep(argument, log);
}
