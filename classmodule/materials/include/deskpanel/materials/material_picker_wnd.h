#pragma once
// MaterialPickerWnd: the pickers of skin "material.xml" (880 x 550): the
// browse pane of BrowseWnd on the left and the numbered chosen list
// "filelist" on the right (rows of "singlematerial.xml", 35 pixels each,
// renumbered when one goes), "clear" behind AskWnd, a row's preview (media
// at once, other files through the conversion worker behind the job's own
// waiting box), "beginclass" and "close", each posting "T|BeginClass" to the
// host main window. The records the window chose go into the host's list
// (modeless) or its own (modal) and are taken out again by PickedRecords'
// rule, never by row number. The window holds the temp folder while it lives.
//
// LocalComputerWnd and UDiskWnd are the two local variants.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/browse_wnd.h"

namespace deskpanel {

// How a picker's tiles and rows name their entries: by path (local files),
// or by the item text "ID,address" with records matched by ID (the
// platform's materials).
enum class RecordKey { kPath, kIdAndAddress };

class MaterialPickerWnd : public BrowseWnd {
  public:
    // `module`: the module's state, which outlives the window; `host`: the
    // caller's list (nullptr: the window's own list).
    MaterialPickerWnd(LecternInterface& module, std::vector<FileItem>* host,
                      RecordKey key = RecordKey::kPath)
        : BrowseWnd(kPickerGrid), key_(key), module_(module), picked_(host) {}

    // The rows every picker table includes: the chosen list's, "beginclass",
    // and the clicks of every control but the root button (the window's own
    // table has that row: OnRoot).
    static const crest::ui::BindingTable& PickerTable();
    // The chosen list's rows alone ("title", "filelist", "clear"), for a
    // picker that closes another way.
    static const crest::ui::BindingTable& ChosenListTable();

    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    // What the tests look at.
    const PickedRecords& picked() const { return picked_; }
    struct ChosenRow {
        crest::ui::Control* number = nullptr;   // "row"
        crest::ui::Control* preview = nullptr;  // "preview"
        crest::ui::Control* remove = nullptr;   // "delete"
        crest::ui::Control* root = nullptr;
    };
    const std::vector<ChosenRow>& chosenRows() const { return rows_; }
    crest::ui::Container* fileList() const { return filelist_; }
    // Whether the last preview's page was made (or needed none).
    bool previewAllowed() const { return previewAllowed_; }

  protected:
    // The window's own texts and codes.
    virtual std::string TitleText() const = 0;
    virtual std::string RootText() const = 0;  // "本地电脑 > "
    virtual std::string RootName() const = 0;  // "localcomputer"
    virtual std::string SourceCode() const = 0;
    virtual std::string BeginClassLog() const = 0;
    virtual std::string ConversionLogPrefix() const { return "文件"; }
    virtual const char* LogFile() const = 0;
    // The record a chosen file tile gives: {"", code, text, path, path} by
    // path; {ID, code, text, address, ""} by item text (OrigPath set by the
    // window that wants it).
    virtual FileItem RecordOf(const crest::ui::Control& tile) const;
    // A chosen row's icon and its skin.
    virtual std::string RowIconOf(const std::string& name) const { return RowIcon(name); }
    virtual std::string RowSkin() const { return "singlematerial.xml"; }
    // Called once a row is in the list, for what a window adds to it.
    virtual void DecorateRow(const ChosenRow& /*row*/, const FileItem& /*item*/) {}
    // Whether a row's preview says it stands centred on the screen.
    virtual int PreviewCentredOnScreen() const { return 0; }
    // How the tiles and rows of what follows name their entries.
    void SetRecordKey(RecordKey key) { key_ = key; }
    RecordKey recordKey() const { return key_; }
    // The same from the whole record (by its name unless a picker says otherwise).
    virtual std::string RowIconOfRecord(const FileItem& item) const { return RowIconOf(item.Name); }
    // A record leaves by its row's "delete" or by "clear", before it goes.
    virtual void OnRecordRemoved(const FileItem& item) {}

    std::string TileDataOf(const FileItem& entry) const override;
    std::string FolderOfData(const std::string& data) const override;
    bool IsChosen(const FileItem& entry) const override;
    // The user data of a record's row buttons (its tile's), and the row a
    // tile's or a row button's user data names.
    std::string RowDataOf(const FileItem& item) const { return TileDataOf(item); }
    std::optional<int> RowOfData(const std::string& data) const;
    // Where the preview stands.
    virtual crest::win::Rect PreviewRect() const;
    // A row's preview; begin class and close.
    virtual void OnPreview(crest::ui::Control& button);
    virtual void OnBeginClass();
    virtual void OnCancel();

    void InitWindow() override;
    // The root button: the root view again.
    void OnRoot();
    // A click row's handler (handler(window) or handler(window, notification)),
    // the buttons following the chosen list after it.
    template <class F>
    static auto ThenUpdate(F handler) {
        return [handler](auto& w, crest::ui::NotifyMsg& msg) {
            if constexpr (std::is_invocable_v<F, decltype(w), crest::ui::NotifyMsg&>)
                std::invoke(handler, w, msg);
            else
                std::invoke(handler, w);
            w.UpdateButtons();
        };
    }

    void Log(const char* routine, const std::string& text) const;

    // A record chosen or taken out without a tile (a picker whose entries
    // come from elsewhere), with its row and the list's height.
    void AddChosen(const FileItem& item);
    void RemoveChosen(int k) { RemoveRow(k, false); }
    void UpdateButtons();

    void Choose(crest::ui::Control& tile);
    void OnDelete(crest::ui::Control& button);
    void OnClear();

  private:
    void AddRow(const FileItem& item);
    void RemoveRow(int k, bool fromDelete);

    const TempFolderHold hold_;
    RecordKey key_;

  protected:
    LecternInterface& module_;
    PickedRecords picked_;

  private:
    std::vector<ChosenRow> rows_;
    bool previewAllowed_ = true;

    crest::ui::Label* title_ = nullptr;
    crest::ui::Container* filelist_ = nullptr;
    crest::ui::Button* clear_ = nullptr;
    crest::ui::Button* beginclass_ = nullptr;
};

// The local computer: the desktop and the fixed drives; Source "0".
class LocalComputerWnd : public MaterialPickerWnd {
  public:
    using MaterialPickerWnd::MaterialPickerWnd;
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  protected:
    std::string TitleText() const override { return "本地电脑"; }
    std::string RootText() const override { return "本地电脑 > "; }
    static constexpr crest::ui::ControlName<crest::ui::Button> kRoot{"localcomputer"};
    std::string RootName() const override { return kRoot.name; }
    std::string SourceCode() const override { return "0"; }
    std::string BeginClassLog() const override { return "关闭本地电脑窗口！"; }
    const char* LogFile() const override { return "LocalComputerWnd.cpp"; }
    void ShowRoot() override;
    void OnDestroy() override;
};

// U disks: the removable drives; Source "2"; "未发现U盘~" without one.
class UDiskWnd : public MaterialPickerWnd {
  public:
    using MaterialPickerWnd::MaterialPickerWnd;
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  protected:
    std::string TitleText() const override { return "U盘"; }
    std::string RootText() const override { return "U盘 > "; }
    static constexpr crest::ui::ControlName<crest::ui::Button> kRoot{"udisk"};
    std::string RootName() const override { return kRoot.name; }
    std::string SourceCode() const override { return "2"; }
    std::string BeginClassLog() const override { return "关闭U盘窗口！"; }
    std::string ConversionLogPrefix() const override { return "文件:"; }
    const char* LogFile() const override { return "UDiskWnd.cpp"; }
    crest::win::Rect PreviewRect() const override;
    void ShowRoot() override;
    void OnDestroy() override;
};

// The openers of LocalComputer and UDisk: the window made over the host's
// list at the request's place and shown.
crest::win::Hwnd OpenLocalComputer(const PickerRequest& request, LecternInterface& module);
crest::win::Hwnd OpenUDisk(const PickerRequest& request, LecternInterface& module);

}  // namespace deskpanel
