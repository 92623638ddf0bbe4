/*
 * Keeps a process-wide set of window class names, folded to lower case and guarded by one mutex,
 * so that registering and looking up ignore case. The message handling of a plain window class is
 * here too.
 */
#include "deskpanel/window_class.h"

#include <QString>

#include <mutex>
#include <set>

#include "platform/win/message_loop.h"

namespace deskpanel {
namespace {

std::mutex g_classes_mutex;  // guards Classes()
std::set<std::string>& Classes() {
    static std::set<std::string> classes;
    return classes;
}

std::string Key(const std::string& name) {
    return QString::fromUtf8(name.c_str()).toLower().toStdString();
}

}  // namespace

bool RegisterWindowClass(const std::string& name) {
    if (name.empty()) return false;
    std::lock_guard<std::mutex> lock(g_classes_mutex);
    // insert tells whether the name was new: "MainWnd" and then "mainwnd" gives true, then false.
    return Classes().insert(Key(name)).second;
}

bool IsWindowClassRegistered(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_classes_mutex);
    return Classes().count(Key(name)) != 0;
}

void ForgetWindowClassesForTesting() {
    std::lock_guard<std::mutex> lock(g_classes_mutex);
    Classes().clear();
}

crest::win::Lresult PlainClassProc::Handle(crest::win::Message& message) {
    // The close message still goes on to DefWindowProc afterwards.
    if (message.id == crest::win::kWmClose) crest::win::PostQuitMessage(0);
    return crest::win::DefWindowProc(message);
}

}  // namespace deskpanel
