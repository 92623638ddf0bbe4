#pragma once
// What the console does with the video booth program's two messages:
// 3081, the booth saved pictures (listed as [ClassSet] "Imgs" of "class.ini"
// in the PC folder, '|'-separated), which join the lesson's materials before
// the lesson begins; 3082, the booth closed: the console comes back and the
// premium recording stops. UI thread.

namespace lectern {

class MainWndLogic;

void OnBoothImages(MainWndLogic& console);
void OnBoothClosed(MainWndLogic& console);

}  // namespace lectern
