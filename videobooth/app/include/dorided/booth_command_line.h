#pragma once
// The booth's command line. The teacher program starts it with two
// arguments: its window's handle in decimal and the folder the chosen
// photos go to. The booth reads them in two ways:
//   - the owner: the text of the arguments, joined by blanks, up to the
//     first blank, as a decimal number; none when there is no blank, the
//     text starts with one, or it is no positive number;
//   - the hand-off form: exactly those two arguments. Only then do the close
//     button and the photo list tell the teacher's window.
// A folder with blanks in it stays one argument, so it keeps the hand-off.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace crest::booth {

// A window handle in decimal, as far as the text is a number: blanks before
// it and one sign allowed, digits up to the first other character. 0 (no
// window) for no digits, a number of 0 or below, or one beyond 64 bits.
win::Hwnd ParseWindowHandle(std::string_view text);

class BoothCommandLine {
  public:
    BoothCommandLine() = default;
    // The arguments after the program's name.
    explicit BoothCommandLine(std::vector<std::string> args);
    static BoothCommandLine FromMain(int argc, char** argv);

    const std::vector<std::string>& args() const { return args_; }
    // The owner named by the text before the first blank; 0 for none.
    win::Hwnd owner() const { return owner_; }
    // Exactly two arguments: the teacher's window and its folder.
    bool IsHandOff() const { return args_.size() == 2; }
    // The window the notices go to, 0 outside the hand-off form.
    win::Hwnd NoticeWindow() const;
    // The teacher's folder, empty outside the hand-off form.
    std::string HandOffFolder() const;

  private:
    std::vector<std::string> args_;
    win::Hwnd owner_ = 0;
};

}  // namespace crest::booth
