#pragma once
// A web page rendered off-screen: loaded in a view that is never shown on a
// screen, for taking pictures of pages. Scripts of the program run in its
// own isolated world, so the page's scripts neither see nor change them.
//
//   auto page = crest::browser::OffscreenPage::Create({800, 600});
//   page->SetLoadFinished([&](bool ok) { ... });
//   page->Load("http://127.0.0.1:8080/a.html");
//   page->RunScript("document.body.scrollHeight", [&](const QVariant& v) { ... });
//   QImage shot = page->Grab();
//
// Everything runs on the GUI thread. Certificate errors are refused, as in
// every browser of the suite.

#include <QImage>
#include <QSize>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

namespace crest::browser {

class OffscreenPage {
  public:
    // Null when the engine cannot start in this process (EngineAvailable) or
    // cannot be loaded.
    static std::unique_ptr<OffscreenPage> Create(QSize size);
    virtual ~OffscreenPage() = default;

    // Called when the load started last ends: whether the page loaded (a
    // page the engine could not load, or its error page, is false). A load
    // replaced by another reports nothing.
    using LoadFinished = std::function<void(bool ok)>;
    virtual void SetLoadFinished(LoadFinished callback) = 0;
    // Starts loading a local file or an address (see PageAddress); false for
    // an empty text.
    virtual bool Load(const std::string& page) = 0;
    virtual void Resize(QSize size) = 0;
    virtual QSize Size() const = 0;
    // Runs `script` in the program's world and hands back its value (an
    // invalid QVariant when it failed). Nothing is handed back once the page
    // is gone.
    virtual void RunScript(const std::string& script,
                           std::function<void(const QVariant&)> done) = 0;
    // What the view shows now.
    virtual QImage Grab() = 0;
};

}  // namespace crest::browser
