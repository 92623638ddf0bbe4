#pragma once
// The console's video booth button ("ExhibitionBoothBtn") and the remote word
// "OpenCamera" without the lecture screen: the booth program is started for
// the console's window with the PC folder (callprogram/booth_launcher.h)
// behind the waiting box, and the premium recording starts with it. Not
// installed, or a start that failed, gives its prompt. UI thread.

namespace lectern {

class MainWndLogic;

void OpenBooth(MainWndLogic& console);

}  // namespace lectern
