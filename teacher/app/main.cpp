// lectern: the teacher program.
#include "app/lectern_app.h"
#include "platform/proc/signals.h"

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    return lectern::RunLectern(argc, argv);
}
