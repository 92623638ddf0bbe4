// dorided: the video booth.
#include "dorided/dorided_frame.h"

int main(int argc, char** argv) { return crest::booth::RunBooth(argc, argv); }
