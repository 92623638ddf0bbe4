#pragma once
// The login token of a web start stands in the program's first argument, and
// so in /proc/<pid>/cmdline, readable by every local user for the whole
// session. Once the command line has been read it is overwritten in place.

namespace lectern {

// Overwrites with '*' the bytes of `argument` that the masked log form hides
// (see MaskStartArgument): in a web start's first '$'-part every '/'-piece
// from the third on, or the whole first part when it has fewer pieces. The
// length stays, so the process's argument block keeps its shape.
void OverwriteStartToken(char* argument);

// The same on argv[1], when there is one.
void HideStartToken(int argc, char** argv);

}  // namespace lectern
