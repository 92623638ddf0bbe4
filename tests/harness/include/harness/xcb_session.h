#pragma once
// Qt on an X server of the test program's own: an Xvfb, DISPLAY and Qt's
// platform pointed at it, and the application made on it. The application
// goes before the X server does. Header only: for tests that link Qt.
//
//   static void SetUpTestSuite() { session_ = new XcbSession([] { MakeApp(); }); }
//   static void TearDownTestSuite() { delete session_; }
//   void SetUp() override { if (!session_->ok()) GTEST_SKIP() << session_->error(); }

#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <functional>
#include <string>

#include "harness/xvfb_display.h"

namespace crest::harness {

class XcbSession {
  public:
    explicit XcbSession(const std::function<void()>& make_application,
                        const std::string& screen = "1280x800x24")
        : xvfb_(screen) {
        if (!xvfb_.ok()) return;
        ::setenv("DISPLAY", xvfb_.name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        make_application();
    }
    ~XcbSession() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete QCoreApplication::instance();
    }
    XcbSession(const XcbSession&) = delete;
    XcbSession& operator=(const XcbSession&) = delete;

    bool ok() const { return xvfb_.ok(); }
    const std::string& name() const { return xvfb_.name(); }
    const std::string& error() const { return xvfb_.error(); }

  private:
    XvfbDisplay xvfb_;
};

}  // namespace crest::harness
