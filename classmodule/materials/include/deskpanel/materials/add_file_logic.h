#pragma once
// What the add-material dialog decides without widgets: its four sources
// (the tabs), the names its tiles and row buttons carry per source, the
// code and key of the records each source gives, and when a chosen row's
// preview is shut for the presentation on show.

#include <optional>
#include <string_view>

namespace deskpanel {

enum class AddFileTab { kLocal, kUDisk, kRecorded, kSpace };

// The control names of a source: its folder and file tiles (a tile's name
// selects its click handler) and its chosen rows' preview and delete buttons.
struct AddFileNames {
    const char* folder;
    const char* file;
    const char* preview;
    const char* remove;
};
AddFileNames NamesOf(AddFileTab tab);

// The tab a tab option ("local", "udisk", "record", "space") stands for.
std::optional<AddFileTab> TabOfOption(std::string_view name);
// The source whose tile or row button has this name; nullopt for other names.
// The local computer and U disks share their names: both answer kLocal.
std::optional<AddFileTab> SourceOfControl(std::string_view name);

// A tab's root button: its text and name.
const char* RootTextOf(AddFileTab tab);
const char* RootNameOf(AddFileTab tab);

// The records' Source: "0" for local and U-disk files, "3" recorded, "1"
// personal space. Local and U-disk records are keyed by path, the others by ID.
const char* SourceCodeOf(AddFileTab tab);
bool KeyedByPath(AddFileTab tab);

// A local ".ppt" or ".pptx" file (extension in any case) named exactly as the
// presentation on show gets no preview.
bool PreviewShutForPresentation(std::string_view fileName, std::string_view openPresentation);

}  // namespace deskpanel
