#pragma once
// The booth's picture viewer "PictureWnd": shows one photo over the hidden
// video window, on one of four pages, one per angle ("picture",
// "picture90", "picture180", "picture270"), and turns it a quarter at a
// time. Each angle's picture is made once from the photo's own file.

#include <array>
#include <string>

#include "platform/ui/ui.h"

namespace crest::booth {

class PictureWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Shows or hides the picture's container "picHor".
    void ShowPictureArea(bool show);
    // Puts `path` on the page of `angle` and shows that page.
    void ShowPicture(const std::string& path, int angle);
    // Turns the photo a quarter (right when `right`), `angle` and `cache`
    // kept up to date; returns the path now shown ("" when the turned
    // picture could not be made: the page keeps what it showed).
    std::string RotatePicture(bool right, int& angle, const std::string& source,
                              std::array<std::string, 3>& cache);

    // The page shown (0 to 3) and the picture on a page, for tests.
    int ShownPage() const;
    std::string PagePicture(int page) const;

  private:
    ui::Control* Page(int angle) const;
    void SelectPage(int angle);

    ui::Control* picHor_ = nullptr;
    ui::TabLayout* tab_ = nullptr;
    ui::Control* picture_ = nullptr;
    ui::Control* picture90_ = nullptr;
    ui::Control* picture180_ = nullptr;
    ui::Control* picture270_ = nullptr;
};

}  // namespace crest::booth
