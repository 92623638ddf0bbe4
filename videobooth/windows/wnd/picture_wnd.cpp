#include "dorided/picture_wnd.h"

#include "dorided/photo_names.h"
#include "dorided/photo_turns.h"
#include "skin/Picture.h"

namespace crest::booth {

namespace skin = crest::skin::Picture;

const ui::BindingTable& PictureWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<PictureWnd>("PictureWnd", {"Picture.xml"})
                                              .Bind(&PictureWnd::picHor_, skin::picHor)
                                              .Bind(&PictureWnd::tab_, skin::tab)
                                              .Bind(&PictureWnd::picture_, skin::picture)
                                              .Bind(&PictureWnd::picture90_, skin::picture90)
                                              .Bind(&PictureWnd::picture180_, skin::picture180)
                                              .Bind(&PictureWnd::picture270_, skin::picture270);
    return table;
}
CREST_UI_REGISTER_WINDOW(PictureWnd);

ui::Control* PictureWnd::Page(int angle) const {
    switch (angle) {
        case 90:
            return picture90_;
        case 180:
            return picture180_;
        case 270:
            return picture270_;
        default:
            return picture_;
    }
}

void PictureWnd::SelectPage(int angle) {
    tab_->SelectItem(angle / 90);
    // "picHor" fills the window; the pages scale their picture to it.
    Invalidate();
}

void PictureWnd::ShowPictureArea(bool show) { picHor_->SetVisible(show); }

void PictureWnd::ShowPicture(const std::string& path, int angle) {
    Page(angle)->SetBkImage(PictureImageText(path));
    SelectPage(angle);
}

std::string PictureWnd::RotatePicture(bool right, int& angle, const std::string& source,
                                      std::array<std::string, 3>& cache) {
    angle = NextAngle(angle, right);
    const std::string shown = TurnedPhotoPath(source, angle, cache);
    ui::Control* page = Page(angle);
    if (!shown.empty() && PathOfPictureImage(page->BkImage()) != shown)
        page->SetBkImage(PictureImageText(shown));
    SelectPage(angle);
    picHor_->SetVisible(true);
    return shown;
}

int PictureWnd::ShownPage() const { return tab_->GetCurSel(); }

std::string PictureWnd::PagePicture(int page) const {
    return PathOfPictureImage(Page(page * 90)->BkImage());
}

}  // namespace crest::booth
