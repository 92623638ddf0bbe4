/*
 * Answers questions about the add-file tabs from one constant table, and decides when a
 * presentation's preview is shut. Lookups run both ways: from a tab to its row's texts and names,
 * or from an option or control name back to the tab. Nothing here keeps state, so calls may come
 * in any order.
 */
#include "deskpanel/materials/add_file_logic.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace deskpanel {
namespace {

struct TabRow {
    AddFileTab tab;
    const char* option;
    const char* rootText;
    const char* rootName;
    const char* source;
    AddFileNames names;
};

constexpr AddFileNames kLocalNames{"folder", "file", "preview", "delete"};

constexpr std::array<TabRow, 4> kTabs{{
    {AddFileTab::kLocal, "local", "本地电脑 > ", "localcomputer", "0", kLocalNames},
    {AddFileTab::kUDisk, "udisk", "U盘 > ", "u_disk", "0", kLocalNames},
    {AddFileTab::kRecorded,
     "record",
     "录播中心 > ",
     "recordedcenter",
     "3",
     {"recordedfolder", "recordedfile", "recordedpreview", "recordeddelete"}},
    {AddFileTab::kSpace,
     "space",
     "我的空间 > ",
     "myspace",
     "1",
     {"spacefolder", "spacefile", "spacepreview", "spacedelete"}},
}};

// A new tab needs its row in kTabs before it is passed here, as the search result is dereferenced
// directly.
const TabRow& RowOf(AddFileTab tab) {
    return *std::find_if(kTabs.begin(), kTabs.end(),
                         [tab](const TabRow& r) { return r.tab == tab; });
}

}  // namespace

AddFileNames NamesOf(AddFileTab tab) { return RowOf(tab).names; }

std::optional<AddFileTab> TabOfOption(std::string_view name) {
    for (const TabRow& row : kTabs)
        if (name == row.option) return row.tab;
    return std::nullopt;
}

std::optional<AddFileTab> SourceOfControl(std::string_view name) {
    // The first match wins: "folder" stands in both the kLocal and kUDisk rows, so it yields
    // kLocal, never kUDisk.
    for (const TabRow& row : kTabs) {
        const AddFileNames& n = row.names;
        if (name == n.folder || name == n.file || name == n.preview || name == n.remove)
            return row.tab;
    }
    return std::nullopt;
}

const char* RootTextOf(AddFileTab tab) { return RowOf(tab).rootText; }
const char* RootNameOf(AddFileTab tab) { return RowOf(tab).rootName; }
const char* SourceCodeOf(AddFileTab tab) { return RowOf(tab).source; }
bool KeyedByPath(AddFileTab tab) { return tab == AddFileTab::kLocal || tab == AddFileTab::kUDisk; }

bool PreviewShutForPresentation(std::string_view fileName, std::string_view openPresentation) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(fileName.substr(dot));
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the extension ignores case: "A.PPT" matches an open "A.PPT" but not "a.ppt".
    return (ext == ".ppt" || ext == ".pptx") && fileName == openPresentation;
}

}  // namespace deskpanel
