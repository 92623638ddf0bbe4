#include "engine_loader.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <QApplication>
#include <QOpenGLContext>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dl/library.h"

// Qt's process-wide GL context that the contexts of Qt WebEngine's views
// share. QGuiApplication makes it at its start when asked to
// (Qt::AA_ShareOpenGLContexts), which loads GL into every program that links
// the engine, whether it shows a page or not; made here instead, just before
// the engine loads. Qt WebEngine sets it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace crest::browser {
namespace {

struct Engine {
    bool tried = false;
    std::unique_ptr<dl::Library> library;  // never unloaded: the engine keeps threads
    const EngineTable* table = nullptr;
};

// GUI thread only.
Engine& TheEngine() {
    static auto* engine = new Engine;
    return *engine;
}

// The folder of this library: the engine lies beside it.
std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

void DeleteSharedContext() {
    delete QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
}

void MakeSharedContext() {
    if (QOpenGLContext::globalShareContext() != nullptr) return;
    auto* context = new QOpenGLContext;
    if (!context->create())
        spdlog::warn("browser: no GL context could be made for the engine's views to share");
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(&DeleteSharedContext);
}

}  // namespace

const EngineTable* LoadedEngine() {
    Engine& engine = TheEngine();
    if (engine.tried) return engine.table;
    engine.tried = true;
    MakeSharedContext();
    const std::string folder = OwnFolder();
    const std::string path =
        folder.empty() ? std::string(kEngineLibrary) : folder + "/" + kEngineLibrary;
    std::string error;
    engine.library = dl::Library::Load(path, &error);
    if (!engine.library) {
        spdlog::error("browser: the engine {} could not be loaded: {}", path, error);
        return nullptr;
    }
    auto* table_of = engine.library->FindAs<const EngineTable*()>(kEngineTableExport, &error);
    const EngineTable* table = table_of ? table_of() : nullptr;
    if (table == nullptr || table->version != kEngineTableVersion) {
        spdlog::error("browser: {} offers no engine table of version {}: {}", path,
                      kEngineTableVersion, table_of ? "another version" : error);
        return nullptr;
    }
    spdlog::info("browser: engine loaded from {}", path);
    engine.table = table;
    return table;
}

void CloseLoadedBrowsers() {
    if (const EngineTable* table = TheEngine().table) table->close_all_browsers();
}

bool EngineAvailable(std::string* why) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (why) *why = "no QApplication";
        return false;
    }
    const char* nosandbox = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (geteuid() == 0 && (nosandbox == nullptr || std::string(nosandbox) != "1")) {
        if (why) *why = "running as root with the sandbox on";
        return false;
    }
    return true;
}

std::shared_ptr<Browser> CreateBrowser(QWidget* parent) {
    return CreateBrowser(parent, PageOptions::Open());
}

std::shared_ptr<Browser> CreateBrowser(QWidget* parent, const PageOptions& options) {
    std::string why;
    // The engine ends the whole process when it cannot start (as root with
    // its sandbox on), so it is not started then.
    if (!EngineAvailable(&why)) {
        spdlog::error("browser: not started: {}", why);
        return nullptr;
    }
    const EngineTable* engine = LoadedEngine();
    return engine ? engine->create_browser(parent, options) : nullptr;
}

std::unique_ptr<OffscreenPage> OffscreenPage::Create(QSize size) {
    std::string why;
    if (!EngineAvailable(&why)) {
        spdlog::error("browser: off-screen page not started: {}", why);
        return nullptr;
    }
    const EngineTable* engine = LoadedEngine();
    return engine ? engine->create_offscreen_page(size) : nullptr;
}

}  // namespace crest::browser
