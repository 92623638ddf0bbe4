#pragma once
// The booth's photo list "PhotoWnd" along the right edge of the screen:
// one item a photo (its picture, its place, a check box, a marker while it
// is on show). A click on an item shows its photo instead of the live
// picture, a second click goes back to live. The chosen photos go to the
// teacher program ("class": copied into its folder, named in class.ini,
// 3081 to its window, the booth closed) or, outside the hand-off form, into
// a folder the user picks ("btnSave", copied on a worker behind the
// waiting box).

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dorided/booth_command_line.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class PhotoWnd : public ui::SkinnedWindow {
  public:
    // `photoFolder`: where the booth keeps its photos (its "Temp" folder).
    PhotoWnd(BoothCommandLine command_line, std::string photoFolder);
    ~PhotoWnd() override;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // The background of the item at the 0-based position.
    void SetPhotoImage(int position, const std::string& path);
    // Leaves the photo on show, if any: its marker hidden, the client
    // window told to show the live picture.
    void ReturnToLive();
    // Waits until every save started has copied its photos.
    void WaitForSaves();

    int ItemCount() const;
    // The picture the item at the 0-based position shows.
    std::string ItemPicture(int position) const;

    void Notify(ui::NotifyMsg& msg) override;
    bool OnMouseMove(QPoint pt) override;

  protected:
    void InitWindow() override;
    void OnDestroy() override;

  private:
    ui::Control* ItemPart(int position, const std::string& name) const;
    ui::CheckBox* ItemCheck(int position) const;
    win::Lresult OnPhotoAdded(win::Message& m);
    void OnChooseAll();
    void OnItemControlClick(ui::NotifyMsg& msg);
    void OnChoose(ui::Control* box);
    void OnItemClick(int position);
    // The file names of the checked items' pictures, in list order, and
    // their full paths.
    std::vector<std::string> CheckedPictures() const;
    void OnHandOff();
    void OnSave();
    void OnHide();

    BoothCommandLine commandLine_;
    std::string photoFolder_;
    int current_ = -1;    // the item on show
    int nextNumber_ = 1;  // the photo number of the next item
    std::string saveFolder_;
    std::vector<std::string> chosenNames_;
    ui::List* photo_ = nullptr;
    ui::CheckBox* chooseAll_ = nullptr;
    ui::Control* class_ = nullptr;
    ui::Control* save_ = nullptr;
    ui::Control* right_ = nullptr;
    std::mutex savesMutex_;
    std::vector<std::thread> saves_;  // guarded by savesMutex_
};

}  // namespace crest::booth
