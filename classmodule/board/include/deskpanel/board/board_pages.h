#pragma once
// The blackboard's pages apart from its windows: the current page and the
// total (1 to 10), the page buttons' states, and the page pictures, each
// kept under its own page number (entry n - 1 is page n).

#include <string>
#include <vector>

namespace deskpanel {

class BoardPages {
  public:
    static constexpr int kMaxPages = 10;

    // "BoardFolder\temp\" in the form of a path: folder + "/temp/".
    explicit BoardPages(std::string pageFolder) : folder_(std::move(pageFolder)) {}

    int current() const { return current_; }
    int total() const { return total_; }
    // The drawing control's page key of a page.
    static int KeyOf(int page) { return page + 1; }
    int CurrentKey() const { return KeyOf(current_); }

    // The file of a page's picture: the folder, the number and ".bmp".
    std::string PicturePath(int page) const;
    // A picture of `page` was written: the list holds its path from now on.
    void PictureTaken(int page);
    const std::vector<std::string>& Pictures() const { return pictures_; }

    struct Buttons {
        bool pageUp = false;
        bool pageDown = false;
    };
    Buttons ButtonsNow() const { return {current_ > 1, current_ < total_}; }

    bool CanPageUp() const { return current_ > 1; }
    bool CanPageDown() const { return current_ < total_; }
    // Go to page p (kept within 1 .. total).
    void GoTo(int page);
    // A new last page, made current; false (nothing changes) at ten pages.
    bool Add();

    // The page list's height (110 a picture) and an option's place.
    static int ListHeight(int pictures) { return pictures * 110; }

  private:
    std::string folder_;
    int current_ = 1;
    int total_ = 1;
    std::vector<std::string> pictures_;
};

// The saved pages' file names: "eboard." + time + "_" + n + ".bmp".
std::string SavedPageName(const std::string& timeText, int page);

}  // namespace deskpanel
