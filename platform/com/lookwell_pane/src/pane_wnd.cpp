/*
 * Turns a list of JSON resources into rows built from a skin file, and turns clicks on those rows
 * into notices to another window. ShowResources fills three parallel vectors, so index i names the
 * same resource, choose box and view button; the index is also stored as text in the controls'
 * user data. A click comes in through the binding table, ResourceOf maps the control back to its
 * JSON, and SendNotice passes that on. Removal goes the other way, from a message's resource id to
 * the box to clear. The binding table's list and labels must be bound before rows or a status are
 * shown.
 */
#include "pane_wnd.h"

#include <json/writer.h>

#include <spdlog/spdlog.h>

#include "platform/lookwell_pane/pane_interface.h"
#include "platform/ui/container.h"
#include "platform/win/copy_data.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/lookwellpane/LookwellPane.h"
#include "skin/lookwellpane/LookwellPaneRow.h"

namespace crest::lookwell {
namespace {

namespace skin = crest::skin::lookwellpane::LookwellPane;
namespace row_skin = crest::skin::lookwellpane::LookwellPaneRow;

constexpr const char* kRowSkin = "LookwellPaneRow.xml";
constexpr int kRowPitch = 40;
constexpr int kRowWidth = 570;

std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

// A missing or null entry reads as "", and a value that is no string as its JSON text, so a
// numeric id 17 still compares equal to "17". The isObject test comes first because jsoncpp does
// not allow a key lookup on arrays or scalars.
std::string Member(const Json::Value& resource, const char* key) {
    const Json::Value& v = resource.isObject() ? resource[key] : Json::Value::nullSingleton();
    return v.isString() ? v.asString() : v.isNull() ? std::string() : Compact(v);
}

}  // namespace

const ui::BindingTable& LookwellPaneWnd::Table() {
    // Built on the first call and shared by all instances: it holds member pointers, not controls.
    static const ui::BindingTable table =
        ui::Bindings<LookwellPaneWnd>("LookwellPaneWnd", {"LookwellPane.xml"})
            .Folder("lookwellpane")
            .Bind(&LookwellPaneWnd::heading_, skin::heading)
            .Bind(&LookwellPaneWnd::status_, skin::status)
            .Bind(&LookwellPaneWnd::list_, skin::list)
            // The rows come from the row skin, one per resource.
            .MadeAtRunTime(row_skin::choose, row_skin::view)
            .OnSelect(row_skin::choose, &LookwellPaneWnd::OnChoose)
            .OnClick(row_skin::view, &LookwellPaneWnd::OnView)
            .OnMessage(kRemovalMessage, &LookwellPaneWnd::OnRemoval);
    return table;
}
CREST_UI_REGISTER_WINDOW(LookwellPaneWnd);

void LookwellPaneWnd::ShowStatus(const std::string& text) {
    // The list owns the rows, while choose_ and view_ hold plain pointers into them, so all are
    // emptied together.
    list_->RemoveAll();
    resources_.clear();
    choose_.clear();
    view_.clear();
    status_->SetText(text);
    status_->SetVisible(true);
}

void LookwellPaneWnd::ShowResources(std::vector<Json::Value> resources) {
    // Must come before the assignment to resources_, which ShowStatus clears.
    ShowStatus("");
    status_->SetVisible(false);
    resources_ = std::move(resources);
    heading_->SetText("数字化资源库（" + std::to_string(resources_.size()) + "）");
    ui::SkinBuilder builder(Resources(),
                            [this](const std::string& cls) { return CreateControl(cls); });
    for (std::size_t i = 0; i < resources_.size(); ++i) {
        std::string error;
        std::unique_ptr<ui::Control> row = builder.BuildFile(kRowSkin, nullptr, &error);
        auto* choose =
            row ? dynamic_cast<ui::Option*>(row->FindControl(row_skin::choose.name)) : nullptr;
        auto* view =
            row ? dynamic_cast<ui::Button*>(row->FindControl(row_skin::view.name)) : nullptr;
        // One unusable row gives up the whole listing: ShowStatus also drops the rows already
        // added.
        if (!choose || !view) {
            spdlog::error("resource pane: row skin {} unusable: {}", kRowSkin, error);
            ShowStatus("资源列表无法显示");
            return;
        }
        // Row 2, for example, starts at 80 and gets the pos "0,80,570,120".
        const int top = static_cast<int>(i) * kRowPitch;
        row->SetAttribute("float", "true");
        row->SetAttribute("pos", "0," + std::to_string(top) + "," + std::to_string(kRowWidth) +
                                     "," + std::to_string(top + kRowPitch));
        const std::string name = Member(resources_[i], "RESOURCE_NAME");
        choose->SetText(name);
        choose->SetToolTip(name);
        choose->SetUserData(std::to_string(i));
        view->SetUserData(std::to_string(i));
        // The pointers stay valid after the move below, which hands over the row's ownership
        // without moving the control.
        choose_.push_back(choose);
        view_.push_back(view);
        list_->Add(std::move(row));
    }
    list_->SetMinHeight(static_cast<int>(resources_.size()) * kRowPitch);
}

const Json::Value* LookwellPaneWnd::ResourceOf(const ui::Control* control) const {
    if (control == nullptr) return nullptr;
    const std::string data = control->GetUserData();
    std::size_t i = 0;
    for (char c : data) {
        if (c < '0' || c > '9') return nullptr;
        i = i * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so a long number cannot overflow i. With 12 resources "11"
        // passes as 1, then 11, while "12" is refused at its second digit. The pointer returned
        // lasts only until resources_ is next replaced or cleared.
        if (i >= resources_.size()) return nullptr;
    }
    return data.empty() ? nullptr : &resources_[i];
}

void LookwellPaneWnd::OnChoose(ui::NotifyMsg& msg) {
    auto* box = dynamic_cast<ui::Option*>(msg.sender);
    // If the cast fails, box is null and ResourceOf returns null, so box is not dereferenced.
    if (const Json::Value* resource = ResourceOf(box))
        SendNotice(box->IsSelected() ? 1 : 0, "Select", *resource);
}

void LookwellPaneWnd::OnView(ui::NotifyMsg& msg) {
    if (const Json::Value* resource = ResourceOf(msg.sender)) SendNotice(0, "View", *resource);
}

void LookwellPaneWnd::SendNotice(std::uintptr_t data, const char* command,
                                 const Json::Value& resource) {
    // Looked up by title for each notice, so no window handle is kept that could go stale.
    const win::Hwnd target = win::FindProcessWindowByTitle(noticeTitle_);
    if (noticeTitle_.empty() || target == 0) {
        spdlog::warn("resource pane: no window \"{}\" for the notice {}", noticeTitle_, command);
        return;
    }
    win::CopyData notice(data, std::string(command) + "," + Compact(resource));
    win::SendMessage(target, win::kWmCopyData, GetHWND(), 0, &notice);
}

win::Lresult LookwellPaneWnd::OnRemoval(win::Message& m) {
    const std::string* text = m.Data<std::string>();
    // The text "0,17" gives the id "17"; without the "0," prefix the message is left unhandled
    // with 0. An id that matches no chosen row still returns 1.
    if (text == nullptr || text->rfind("0,", 0) != 0) return 0;
    const std::string id = text->substr(2);
    for (std::size_t i = 0; i < resources_.size(); ++i) {
        // Rows not chosen are passed over, so if an id occurs twice, the first chosen row is the
        // one cleared.
        if (Member(resources_[i], "RESOURCE_ID") == id && choose_[i]->IsSelected()) {
            choose_[i]->Selected(false, false);
            break;
        }
    }
    return 1;
}

}  // namespace crest::lookwell
