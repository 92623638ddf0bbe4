#include "lecture/switch_res_logic.h"

#include <charconv>

#include "base/file_types.h"
#include "base/text_helpers.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_services.h"
#include "lecture/lower_strip_logic.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

constexpr int kRowHeight = 50;
constexpr const char* kNameNormal =
    "res='Class/Switch/资料-初始.png' source='0,0,50,25' dest='4,0,326,50' ";
constexpr const char* kNameHot =
    "res='Class/Switch/资料-经过.png' source='0,0,50,25' dest='4,0,326,50' ";
constexpr const char* kNameCurrent =
    "res='Class/Switch/资料-选中.png' source='0,0,50,25' dest='4,0,326,50' ";

// The row number of a switcher control name "<part>_<k>"; 0 when it has none.
int RowNumber(const std::string& text) {
    int k = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), k);
    return error == std::errc() && end == text.data() + text.size() && k > 0 ? k : 0;
}

}  // namespace

std::string ControlSpec::Attr(const std::string& attr) const {
    for (const auto& [name, value] : attrs)
        if (name == attr) return value;
    return "";
}

std::string SwitchTypeIcon(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (IsExtensionInFilter(path, g_szVideoFilter)) return "Class/Switch/type/视频.png";
    if (IsExtensionInFilter(path, g_szAudioFilter)) return "Class/Switch/type/音频.png";
    if (IsExtensionInFilter(path, g_szPictureFilter) || ext == "gif")
        return "Class/Switch/type/图片15.png";
    if (!IsExtensionInFilter(path, g_szDocumentFilter)) return "Class/Switch/type/其他文件15.png";
    if (ext == "ppt" || ext == "pptx") return "Class/Switch/type/PPT.png";
    if (ext == "doc" || ext == "docx" || ext == "wps") return "Class/Switch/type/word15.png";
    if (ext == "xls" || ext == "xlsx") return "Class/Switch/type/excel-15.png";
    if (ext == "htm" || ext == "html") return "Class/Switch/type/HTML15.png";
    if (ext == "txt") return "Class/Switch/type/TXT15.png";
    if (ext == "pdf") return "Class/Switch/type/pdf.png";
    if (ext == "srt") return "Class/Switch/type/资料.png";
    return "";
}

SwitchList BuildSwitchList(const std::vector<crest::FileItem>& materials,
                           const std::string& current_path) {
    const bool wide_list = materials.size() > 7;  // the list scrolls: narrower rows
    SwitchList list;
    if (!wide_list) list.inset = "5,9,5,9";
    int k = 0;
    for (const crest::FileItem& item : materials) {
        const std::string n = std::to_string(++k);
        const bool current = item.Path == current_path;
        SwitchRow row;
        row.layout = {"HorizontalLayout",
                      "ResRow_" + n,
                      {{"width", wide_list ? "326" : "330"}, {"height", "50"}}};
        row.buttons.push_back({"Button",
                               "ResName_" + n,
                               {{"width", wide_list ? "322" : "326"},
                                {"height", "50"},
                                {"float", "true"},
                                {"font", "0"},
                                {"textcolor", current ? "#FF009eef" : "#FF333333"},
                                {"textpadding", "45,0,45,0"},
                                {"endellipsis", "true"},
                                {"align", "left"},
                                {"text", item.Name},
                                {"tooltip", item.Name},
                                {"userdata", item.Path},
                                {"normalimage", current ? kNameCurrent : kNameNormal},
                                {"hotimage", kNameHot},
                                {"pushedimage", kNameHot}}});
        ControlSpec icon{
            "Button",
            "ResType_" + n,
            {{"width", "15"}, {"height", "17"}, {"float", "true"}, {"pos", "20,17,0,0"}}};
        if (const std::string image = SwitchTypeIcon(item.Path); !image.empty())
            icon.attrs.emplace_back("bkimage", image);
        row.buttons.push_back(std::move(icon));
        row.buttons.push_back({"Button",
                               "ResView_" + n,
                               {{"width", "16"},
                                {"height", "10"},
                                {"float", "true"},
                                {"pos", "260,20,0,0"},
                                {"normalimage", "Class/Switch/查看-初始.png"},
                                {"hotimage", "Class/Switch/查看-经过.png"},
                                {"pushedimage", "Class/Switch/查看-经过.png"},
                                {"visible", "false"}}});
        row.buttons.push_back({"Button",
                               "ResDelete_" + n,
                               {{"width", "12"},
                                {"height", "16"},
                                {"float", "true"},
                                {"pos", wide_list ? "291,17,0,0" : "295,17,0,0"},
                                {"tooltip", "删除"},
                                {"normalimage", "Class/Switch/删除-初始.png"},
                                {"hotimage", "Class/Switch/删除-经过.png"},
                                {"pushedimage", "Class/Switch/删除-经过.png"}}});
        list.rows.push_back(std::move(row));
    }
    list.list_height = k * kRowHeight;
    return list;
}

SwitchResLogic::SwitchResLogic(LectureContext& lecture, LowerRightLogic& strip, SwitchResView& view)
    : lecture_(lecture), strip_(strip), view_(view) {}

SwitchList SwitchResLogic::BuildList() {
    ContentController* screen = lecture_.Screen();
    const std::vector<crest::FileItem> materials = LessonMaterials(lecture_.Console());
    row_paths_.clear();
    for (const crest::FileItem& item : materials) row_paths_.push_back(item.Path);
    return BuildSwitchList(materials, screen != nullptr ? screen->CurrentPath() : "");
}

void SwitchResLogic::OnItemClick(const std::string& name) {
    view_.HideSwitcher();
    const std::vector<std::string> parts = SplitString(name, '_');
    const int k = parts.size() == 2 ? RowNumber(parts[1]) : 0;
    // A row the list no longer has (or a name of no row) only closes the switcher.
    if (k > 0 && k <= static_cast<int>(row_paths_.size())) {
        const std::string path = row_paths_[k - 1];
        if (parts[0] == "ResName" || parts[0] == "ResType") {
            const std::vector<crest::FileItem> materials = LessonMaterials(lecture_.Console());
            const crest::FileItem* item = FindByPath(materials, path);
            ContentController* screen = lecture_.Screen();
            if (item != nullptr && screen != nullptr) {
                WaitingBox& waiting = *lecture_.Services().waiting;
                waiting.Show(lecture_.Window(), "正在切换资料，请稍候...");
                screen->OpenContentFile(item->Name, item->Path);
                // Until its show window is embedded, the presentation closes the box.
                if (!screen->HasPresentation() || screen->IsPresentationEmbedded()) waiting.Close();
            }
        } else if (parts[0] == "ResDelete") {
            DeleteResource(path);
        }
    }
    view_.CloseSwitcher();
}

void SwitchResLogic::DeleteResource(const std::string& path) {
    LectureServices& services = lecture_.Services();
    if (!services.prompts.Question(view_.Window(), "您确定要删除该资料吗？")) return;
    ConsoleOwner& console = lecture_.Console();
    crest::FileItem removed;
    // Gone from the lesson since the list was built: nothing to delete.
    if (!RemoveFromLesson(console, path, &removed)) return;
    ContentController* screen = lecture_.Screen();
    const bool current = screen != nullptr && screen->CurrentName() == removed.Name &&
                         screen->CurrentPath() == removed.Path;
    if (screen != nullptr) screen->CloseContent(removed.Name, removed.Path);
    services.hub->SendGeneralFileList();

    const std::vector<crest::FileItem> left = LessonMaterials(console);
    lecture_.SetResourceCount(static_cast<int>(left.size()));
    if (current) {
        if (left.empty()) {
            lecture_.UpdateLowerRightLayout("", true);
            services.hub->BroadcastDataShow("", "");
        } else if (screen != nullptr) {
            screen->OpenContentFile(left.front().Name, left.front().Path);
        }
    } else if (screen != nullptr && IsExtensionInFilter(path, g_szPictureFilter) &&
               screen->IsImageShown()) {
        screen->ShowImageViewer();
    }
}

void SwitchResLogic::OnPress(Point screen, bool inside) {
    if (inside) return;
    if (strip_.Touched()) {
        strip_.ClearTouched();
        view_.MoveCursor({screen.x, g_nScreenHeight - 64});
    }
    lecture_.ActivatePresentation();
    view_.CloseSwitcher();
}

}  // namespace lectern
