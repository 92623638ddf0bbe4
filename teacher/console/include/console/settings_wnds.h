#pragma once
// The console's settings and signal-source windows, on the tool-window
// frame (caption drag except over buttons, rounded region):
//   CMoreSetWnd      the pop-up under "setBtn": the settings, help and
//                    about entries; it holds the mouse capture, and a press
//                    outside closes it and moves the pointer 15 pixels down;
//   CSystemSetWnd    the administrator's system settings (settings_logic.h);
//   CTeachSetWnd     the teacher's class name, tool-bar side and colours;
//   CSignalSourceWnd the display device or the laptop on the classroom's
//                    display (posts 2065 and 2066 to the console);
//   CSignalPromptWnd the prompt before the first laptop switch: 1 with
//                    "don't ask again", 2 without it or closed.

#include <string>

#include "console/settings_logic.h"
#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class ConsoleOwner;
class MainWndLogic;

class CMoreSetWnd : public CToolWnd {
  public:
    explicit CMoreSetWnd(MainWndLogic& console) : console_(console) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    bool OnLButtonDown(QPoint pt) override;

  private:
    void OnSetting();
    void OnHelpManual();
    void OnOther();
    void ResetSetButton();
    MainWndLogic& console_;
};

class CSystemSetWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override { LoadSettings(); }
    void LoadSettings();
    // True: the window may close.
    bool SaveSettings();

  private:
    void OnConfirm() {
        if (SaveSettings()) Close(1);
    }
    void OnCancel() { Close(0); }
    void OnPhraseBox();
    void OnPhraseEdited();
    void OnTab(const std::string& tab);
    void Prompt(const std::string& text);

    crest::ui::CheckBox* phraseBox_ = nullptr;   // "koulingCheck"
    crest::ui::CheckBox* anyTextBox_ = nullptr;  // "renyizifuCheck"
    crest::ui::Edit* phraseEdit_ = nullptr;      // "koulingEdit"
    crest::ui::Edit* serverEdit_ = nullptr;      // "serverEdit"
    SystemSettingsLogic logic_;
};

class CTeachSetWnd : public CToolWnd {
  public:
    explicit CTeachSetWnd(MainWndLogic& console);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override { InitControls(); }
    void InitControls();

  private:
    void OnConfirm();
    void OnCancel() { Close(0); }
    // The clicked colour option gets the chosen border, the others the plain one.
    void MarkScheme(const std::string& clicked);
    std::string ChosenScheme() const;

    MainWndLogic& console_;
    TeacherSetupInfo setup_;
    TeachSettings loaded_;
    crest::ui::Edit* classNameEdit_ = nullptr;  // "classnameEdit"
    crest::ui::Option* leftOpt_ = nullptr;      // "LeftOpt"
    crest::ui::Option* rightOpt_ = nullptr;     // "RightOpt"
};

class CSignalSourceWnd : public CToolWnd {
  public:
    explicit CSignalSourceWnd(ConsoleOwner& console);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override { InitControls(); }
    void InitControls();

  private:
    void OnDisplayDevice();
    void OnLaptop();
    void MarkCurrent(bool laptop);
    void OnClose() { Close(1); }

    ConsoleOwner& console_;
    int mode_;
    std::string web_base_;
    std::string prompt_;
    TeacherSetupInfo setup_;
    crest::ui::Option* deviceOpt_ = nullptr;  // "DoridedDeviceOpt"
    crest::ui::Option* laptopOpt_ = nullptr;  // "LaptopOpt"
    crest::ui::Label* deviceMark_ = nullptr;  // "CurLab1": the current source
    crest::ui::Label* laptopMark_ = nullptr;  // "CurLab2"
    crest::ui::Control* cover_ = nullptr;     // "BkControl": dims it under the prompt
};

class CSignalPromptWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void OnConfirm();
    void OnClose() { Close(2); }

    crest::ui::Option* noPromptOpt_ = nullptr;  // "NoPromptOpt"
};

}  // namespace lectern
