/*
 * Asks for files to open, a file to save or a folder, through an installed handler or Qt's
 * dialogs. Each request takes a copy of the handler and uses the matching callback if that one is
 * set. Otherwise it needs the GUI thread and a platform other than "offscreen", and without them
 * it ends as if the user had cancelled. An empty list or nullopt means that nothing was chosen.
 */
#include "platform/ui/file_dialog.h"

#include <spdlog/spdlog.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QStringList>
#include <mutex>

#include "platform/ui/gui_thread.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace crest::ui {
namespace {

std::mutex g_mutex;  // guards g_handler
FileDialogHandler g_handler;

// Returns a copy so that callbacks run without g_mutex held; a callback may then replace the
// handler itself.
FileDialogHandler Current() {
    std::lock_guard lock(g_mutex);
    return g_handler;
}

// Builds Qt's filter syntax: the label "Images" with the patterns *.png and *.jpg gives "Images
// (*.png *.jpg)", and ";;" separates the entries.
QString FilterText(const std::vector<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns) patterns << QString::fromStdString(p);
        parts << QString::fromStdString(f.label) + " (" + patterns.join(' ') + ")";
    }
    return parts.join(";;");
}

// A handle that matches no SkinnedWindow gives null, which leaves the dialog without a parent.
QWidget* OwnerWidget(win::Hwnd owner) {
    SkinnedWindow* w = WindowFromHandle(owner);
    return w ? w->Widget() : nullptr;
}

bool CanShowDialogs(const char* which) {
    // Qt widgets may be used only on the GUI thread. IsGuiThread is also false when no application
    // object exists, so the platform name is not asked for in that case.
    if (!IsGuiThread()) {
        spdlog::error("file dialog ({}) asked off the GUI thread: cancelled", which);
        return false;
    }
    if (QGuiApplication::platformName() == "offscreen") {
        spdlog::warn("file dialog ({}) cancelled: no screen to show it on and no answer set",
                     which);
        return false;
    }
    return true;
}

}  // namespace

// Hands back the previous handler so that the caller can restore it later.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_handler, std::move(handler));
}

std::vector<std::string> ChooseFilesToOpen(const OpenFileRequest& request) {
    if (FileDialogHandler h = Current(); h.open) {
        std::vector<std::string> files = h.open(request);
        // A callback may return several files even for a single-file request; just the first is
        // kept.
        if (!request.multiple && files.size() > 1) files.resize(1);
        return files;
    }
    if (!CanShowDialogs("open")) return {};
    QWidget* parent = OwnerWidget(request.owner);
    const QString title = QString::fromStdString(request.title);
    const QString folder = QString::fromStdString(request.folder);
    const QString filter = FilterText(request.filters);
    QStringList chosen;
    if (request.multiple) {
        chosen = QFileDialog::getOpenFileNames(parent, title, folder, filter);
    } else {
        const QString one = QFileDialog::getOpenFileName(parent, title, folder, filter);
        if (!one.isEmpty()) chosen << one;
    }
    std::vector<std::string> out;
    for (const QString& f : chosen) out.push_back(f.toStdString());
    return out;
}

std::optional<std::string> ChooseFileToSave(const SaveFileRequest& request) {
    if (FileDialogHandler h = Current(); h.save) return h.save(request);
    if (!CanShowDialogs("save")) return std::nullopt;
    QFileDialog dialog(OwnerWidget(request.owner), QString::fromStdString(request.title),
                       QString::fromStdString(request.folder), FilterText(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends the suffix to a name typed without one: "report" with "txt" becomes "report.txt".
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.suggestedName.empty())
        dialog.selectFile(QString::fromStdString(request.suggestedName));
    // exec runs a nested event loop, so timers and other events are still delivered before this
    // call returns.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> ChooseFolder(const FolderRequest& request) {
    if (FileDialogHandler h = Current(); h.folder) return h.folder(request);
    if (!CanShowDialogs("folder")) return std::nullopt;
    const QString chosen = QFileDialog::getExistingDirectory(
        OwnerWidget(request.owner), QString::fromStdString(request.title),
        QString::fromStdString(request.folder), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace crest::ui
