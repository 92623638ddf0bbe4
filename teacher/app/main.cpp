// lectern: the teacher program.
#include "app/lectern_app.h"

int main(int argc, char** argv) { return lectern::RunLectern(argc, argv); }
