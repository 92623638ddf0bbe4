#include "deskpanel/board/fail_wnd.h"

#include <QApplication>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/dialogs/waiting_window.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/html_convert.h"
#include "deskpanel/module_logger.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "skin/deskpanel/fail.h"

namespace deskpanel {

namespace skin = crest::skin::deskpanel;
namespace {

constexpr int kNoticeWidth = 416;
constexpr int kNoticeHeight = 216;

void Log(const std::string& line) {
    WriteLogLine("FailWnd.cpp", __LINE__, "ShowConversionFailure", line);
}

// A notice the worker waits for; shared with the GUI thread's step.
struct PendingNotice {
    std::mutex mutex;  // guards done
    std::condition_variable changed;
    bool done = false;
};

}  // namespace

const crest::ui::BindingTable& FailWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<FailWnd>("FailWnd", {"fail.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&FailWnd::content_, skin::fail::content)
            .OnClick(skin::fail::close, &FailWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(FailWnd);

void FailWnd::InitWindow() {
    content_->SetText(text_);
    content_->SetToolTip(text_);
}

void ShowFailNotice(crest::win::Hwnd owner, const std::string& text) {
    const crest::win::Size screen = crest::win::ScreenSize();
    crest::ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = "FailWnd";
    spec.options.rect = CentredOnScreen(screen.width, screen.height, kNoticeWidth, kNoticeHeight);
    spec.options.topmost = true;
    crest::ui::ShowModal<FailWnd>(spec, text);
}

void ShowConversionFailure(const std::string& fileName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(app) == nullptr) {
        Log("文件" + fileName + "转换失败（无界面，不显示提示）");
        return;
    }
    if (crest::ui::IsGuiThread()) {
        ShowFailNotice(0, fileName);
        return;
    }
    // A worker: the GUI thread shows the notice over this job's own box, and
    // the work goes on once the teacher has closed it.
    const crest::win::Hwnd box = crest::dialogs::JobWaitingWindow();
    auto pending = std::make_shared<PendingNotice>();
    QMetaObject::invokeMethod(
        app,
        [pending, box, fileName] {
            ShowFailNotice(box, fileName);
            std::lock_guard lock(pending->mutex);
            pending->done = true;
            pending->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(pending->mutex);
    while (!pending->done) {
        // The application may end meanwhile; its queued steps then never run.
        if (pending->changed.wait_for(lock, std::chrono::milliseconds(200)) ==
                std::cv_status::timeout &&
            (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()))
            return;
    }
}

void InstallConversionFailureNotice() { SetConversionFailureNotice(&ShowConversionFailure); }

}  // namespace deskpanel
