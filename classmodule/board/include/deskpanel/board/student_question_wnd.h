#pragma once
// StudentQuestionWnd: the pupils' questions, one row each
// ("singlestudentquestion.xml"), with the pupil's round photo, name, time,
// text and the thumbnails of up to two pictures. A thumbnail opens the
// picture viewer over a dimming mask of the window's own: the picture
// (PicWnd), the arrows through all pictures of the window (ImageLeftWnd,
// ImageRightWnd) and the tool bar (ImageControlWnd), whose "close" closes
// that mask and with it the whole viewer.

#include <memory>
#include <string>
#include <vector>

#include "common/records/student_question_item.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/question_logic.h"
#include "deskpanel/board/window_openers.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class StudentQuestionWnd : public crest::ui::SkinnedWindow {
  public:
    StudentQuestionWnd(LecternInterface& module, std::vector<crest::StudentQuestionItem> items)
        : module_(module), items_(std::move(items)), pictures_(std::make_shared<PictureList>()) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    const PictureList& pictures() const { return *pictures_; }
    int nextTop() const { return nextTop_; }
    const crest::StudentQuestionItem& lastQuestion() const { return last_; }
    // The mask of the viewer opened last (0: none yet).
    crest::win::Hwnd viewerMask() const { return viewerMask_; }

  private:
    void AddRow(const crest::StudentQuestionItem& item);
    void OnMsgRecv(crest::win::Message& m);
    void OnThumbnail(crest::ui::NotifyMsg& msg);
    void OpenViewer(const std::string& pictureText);

    LecternInterface& module_;
    std::vector<crest::StudentQuestionItem> items_;
    crest::StudentQuestionItem last_;
    int nextTop_ = kFirstQuestionTop;
    std::shared_ptr<PictureList> pictures_;
    crest::win::Hwnd viewerMask_ = 0;

    crest::ui::Container* client_ = nullptr;
    crest::ui::Control* placeholder_ = nullptr;
};

// The viewer's picture (skin "pic.xml"): dragged with the left button;
// UM_WND_COMMAND codes 1 to 6 step, rotate and zoom it.
class PicWnd : public crest::ui::SkinnedWindow {
  public:
    PicWnd(const LecternInterface& module, std::string path, PixelSize fitted);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;

    const PictureView& view() const { return view_; }

  private:
    void OnCommand(crest::win::Message& m);

    const LecternInterface& module_;
    PictureView view_;
    crest::ui::Label* main_ = nullptr;
};

// An arrow through the pictures: "prev" (ImageLeftWnd) or "next"
// (ImageRightWnd). A step shows the picture and tells the other arrow.
class PictureArrowWnd : public crest::ui::SkinnedWindow {
  public:
    PictureArrowWnd(PictureArrow::Direction direction, int number,
                    std::shared_ptr<const PictureList> pictures, crest::win::Hwnd picture)
        : arrow_(direction, number, std::move(pictures)), picture_(picture) {}

    void InitWindow() override { Show(arrow_.Initial()); }
    bool OnKey(const crest::ui::KeyInput&) override { return true; }
    void SetPartner(crest::win::Hwnd partner) { partner_ = partner; }
    const PictureArrow& arrow() const { return arrow_; }

  protected:
    void OnStep();
    void OnOtherStepped() { Show(arrow_.OnOtherStepped()); }
    void Show(const ArrowLook& look);

    PictureArrow arrow_;
    crest::win::Hwnd picture_;
    crest::win::Hwnd partner_ = 0;
    crest::ui::Button* button_ = nullptr;
};

class ImageLeftWnd : public PictureArrowWnd {
  public:
    ImageLeftWnd(int number, std::shared_ptr<const PictureList> pictures, crest::win::Hwnd picture)
        : PictureArrowWnd(PictureArrow::Direction::kBack, number, std::move(pictures), picture) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

class ImageRightWnd : public PictureArrowWnd {
  public:
    ImageRightWnd(int number, std::shared_ptr<const PictureList> pictures, crest::win::Hwnd picture)
        : PictureArrowWnd(PictureArrow::Direction::kForward, number, std::move(pictures), picture) {
    }
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

// The viewer's tool bar (skin "imagecontrol.xml").
class ImageControlWnd : public crest::ui::SkinnedWindow {
  public:
    ImageControlWnd(crest::win::Hwnd picture, crest::win::Hwnd mask)
        : picture_(picture), mask_(mask) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

  private:
    void Command(int code);
    void OnClose();

    crest::win::Hwnd picture_, mask_;
};

// Runs the questions window modally as StudentQuestion asks; returns when
// it has closed.
void RunStudentQuestions(const StudentQuestionRequest& request, LecternInterface& module);

}  // namespace deskpanel
