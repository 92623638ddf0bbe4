#pragma once
// TeachPlanWnd: the teaching-plan browser (modeless, "teachplan.xml",
// 960 x 631). The first load runs on a worker behind the waiting box; the
// browser then builds the chapter tree (with folding), the path bar, the
// tiles of folders, packages and files (four columns) and the chosen list
// (rows of 48) on the GUI thread. A ticked file goes into the host's list as
// Source "1" with its URL; a chosen file is previewed through the
// download-and-convert worker. The choosers SubjectSelectWnd and
// BookSelectWnd ("select.xml") post UM_CHANGE_SUBJECT / UM_CHANGE_BOOK back;
// they go with the browser, and an index outside its lists is ignored. The
// browser takes only its own records out of the host's list.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/teach_plan_load.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class TeachPlanWnd : public crest::ui::SkinnedWindow {
  public:
    // `module`: the module's state, which outlives the window.
    TeachPlanWnd(const LecternInterface& module, TeachPlanArgs args,
                 std::vector<FileItem>* hostList);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // The first load behind the waiting box, then the window's content. When
    // there is nothing to browse the window closes itself, tells the host
    // main window to begin class and returns the prompt to show (the caller
    // shows it once the window has gone); nullopt when the window is ready.
    std::optional<std::string> FirstLoad();

    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    // What the tests look at.
    struct ChosenRow {
        crest::ui::Control* number = nullptr;   // "row"
        crest::ui::Control* preview = nullptr;  // "preview"
        crest::ui::Control* remove = nullptr;   // "delete"
        crest::ui::Control* root = nullptr;
    };
    const PlanTree& tree() const { return tree_; }
    const std::vector<crest::ui::Option*>& treeOptions() const { return treeOptions_; }
    const std::vector<crest::ui::Container*>& treeRows() const { return treeRows_; }
    const std::vector<crest::ui::Option*>& tiles() const { return tiles_; }
    const std::vector<crest::ui::Label*>& checkMarks() const { return marks_; }
    const std::vector<crest::ui::Button*>& pathButtons() const { return pathButtons_; }
    const std::vector<ChosenRow>& chosenRows() const { return rows_; }
    const std::vector<FileItem>& chosen() const { return picked_.rows(); }
    const std::string& currentNode() const { return nodeId_; }
    const std::string& currentChapter() const { return chapterId_; }
    int subjectIndex() const { return subject_; }
    int bookIndex() const { return book_; }
    int pathX() const { return trail_.x(); }
    crest::win::Hwnd subjectChooser() const { return subjectChooser_; }
    crest::win::Hwnd bookChooser() const { return bookChooser_; }

  protected:
    void OnDestroy() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;

  private:
    // Row handlers: handler(window), or handler(window, clicked control), with
    // the buttons updated after it.
    template <class F>
    static auto Updating(F handler);
    template <class F>
    static auto WithSender(F handler);
    void OnChangeSubject(crest::win::Message& m);
    void OnChangeBook(crest::win::Message& m);
    void HideChoosers();
    void UpdateButtons();

    const TextbookInfo* SelectedBook() const;
    // The chosen textbook's chapters asked for; the tree of the chapters on
    // hand with the first chapter current, listed from `firstListing` when
    // the worker brought it, else asked for.
    void FetchChapters();
    void ShowChapters(const std::vector<TeachPlanListItem>* firstListing);
    // A chapter row (with the expander when it has sections) or a section row.
    void AddTreeRow(const std::string& name, const std::string& id, bool chapter, bool hasSections);
    void SelectRow(int row);
    void UnselectAllRows();
    void SetTreeHeight();
    void OnChapter(crest::ui::Control& sender);
    void OnSection(crest::ui::Control& sender);

    // Path bar. flag 0 restarts it.
    void AddPathButton(const std::string& name, const std::string& userData, int flag,
                       const char* buttonName = "folderpath");
    void DropPathButtonsAfter(int i);
    std::string PathIdentifier(const std::string& userData) const;
    void OnFolderPath(crest::ui::Control& sender);
    void OnPackagePath(crest::ui::Control& sender);
    void OnReturn();
    void OnOpen(crest::ui::Control& tile, bool package);

    // Listings.
    void ShowPlanList(const std::string& nodeId);
    void ShowPlanListing(const std::vector<TeachPlanListItem>& items);
    void ShowPackageFiles(const std::string& packageId);
    struct TileSpec {
        std::string name, userData, kind;  // kind: "folder", "package", "file"
    };
    void PlaceTiles(const std::vector<TileSpec>& specs, int minHeightTiles);

    // Chosen list.
    void OnFile(crest::ui::Control& sender);
    void ShowTicked(crest::ui::Option& tile, bool ticked);
    crest::ui::Option* FileTileOf(const std::string& userData) const;
    void AddRow(const FileItem& item, const std::string& userData);
    void RemoveRow(int k);
    void OnDelete(crest::ui::Control& sender);
    void OnClear();
    void OnPreview(crest::ui::Control& sender);
    void ResetChoice();

    void OnSubjectOption();
    bool OnBookOption();  // true: the click ends here
    crest::win::Rect ChooserRect(int anchorY, int entries) const;
    void OnBeginClass(bool emptyList);

    const TempFolderHold hold_;
    const LecternInterface& module_;
    const TeachPlanArgs args_;
    std::string address_;
    std::vector<std::string> subjectIds_;
    std::vector<std::vector<TextbookInfo>> books_;
    int subject_ = 0;
    int book_ = 0;
    std::vector<BookUnitInfo> chapters_;

    PlanTree tree_;
    std::vector<crest::ui::Container*> treeRows_;
    std::vector<crest::ui::Option*> treeOptions_;
    int lastChapterRow_ = -1;
    bool overExpander_ = false;
    std::string nodeId_, chapterId_, chapterName_, sectionId_, openedId_;

    PathTrail trail_;
    std::vector<crest::ui::Button*> pathButtons_;

    std::vector<crest::ui::Option*> tiles_;
    std::vector<crest::ui::Label*> marks_;

    PickedRecords picked_;
    std::vector<ChosenRow> rows_;

    crest::win::Hwnd subjectChooser_ = 0;
    crest::win::Hwnd bookChooser_ = 0;

    crest::ui::Option* subjectOption_ = nullptr;
    crest::ui::Option* bookOption_ = nullptr;
    crest::ui::Container* hor2_ = nullptr;
    crest::ui::Container* treeList_ = nullptr;
    crest::ui::Button* return_ = nullptr;
    crest::ui::Container* path_ = nullptr;
    crest::ui::Container* hor1_ = nullptr;
    crest::ui::Control* prompt_ = nullptr;
    crest::ui::Container* client_ = nullptr;
    crest::ui::Button* clear_ = nullptr;
    crest::ui::Container* filelist_ = nullptr;
    crest::ui::Button* beginclass_ = nullptr;
};

// The subject chooser: one entry per subject with textbooks.
class SubjectSelectWnd : public crest::ui::SkinnedWindow {
  public:
    SubjectSelectWnd(std::vector<std::string> subjectIds, int current,
                     std::vector<std::pair<std::string, std::string>> subjects)
        : ids_(std::move(subjectIds)), current_(current), subjects_(std::move(subjects)) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

  private:
    void OnChoice(crest::ui::NotifyMsg& msg);
    const std::vector<std::string> ids_;
    const int current_;
    const std::vector<std::pair<std::string, std::string>> subjects_;
    crest::ui::Container* main_ = nullptr;
};

// The textbook chooser: one entry per textbook of the chosen subject.
class BookSelectWnd : public crest::ui::SkinnedWindow {
  public:
    BookSelectWnd(std::vector<TextbookInfo> books, int current)
        : books_(std::move(books)), current_(current) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

  private:
    void OnChoice(crest::ui::NotifyMsg& msg);
    const std::vector<TextbookInfo> books_;
    const int current_;
    crest::ui::Container* main_ = nullptr;
};

// The opener of TeachPlan: the browser made over the host's list, its first
// load, then shown; or, when there is nothing to browse, its prompt shown
// after it has gone.
crest::win::Hwnd OpenTeachPlan(const TeachPlanRequest& request, const LecternInterface& module);

}  // namespace deskpanel
