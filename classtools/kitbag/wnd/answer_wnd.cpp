#include "kitbag/answer_wnd.h"

#include <ctime>
#include "common/records/tool_messages.h"

#include "common/titles/window_titles.h"
#include "kitbag/answer_export.h"
#include "kitbag/answer_upload.h"
#include "kitbag/finish_questioning.h"
#include "kitbag/operation_log.h"
#include "kitbag/prompt_box.h"
#include "kitbag/skin_setup.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/AnswerWnd.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::AnswerWnd;

namespace {

// The card list: the window's own tile layout, which its factory makes.
constexpr ui::ControlName<CQuestionListUI> kCardList{skin::QuestionList.name};

constexpr int kResultWidth = 1036;
constexpr int kResultHeight = 732;

}  // namespace

CAnswerWnd::CAnswerWnd(std::string chosen_id)
    : collection_(TheQuestionContext(), std::move(chosen_id),
                  {CUIProInterface::PostThreadMsg,
                   [this](int position, bool wait) { StartAnswerUpload(position, wait); },
                   [this](std::chrono::milliseconds interval) {
                       win::SetTimer(GetHWND(), kAnswerCountdownTimer, interval);
                   },
                   [this] { win::KillTimer(GetHWND(), kAnswerCountdownTimer); }},
                  LoadAnswerTimings()) {}

const ui::BindingTable& CAnswerWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CAnswerWnd>(crest::titles::kAnswer, {"AnswerWnd.xml"})
            .Controls(&MakeQuestionControl)
            .Bind(&CAnswerWnd::list_, kCardList)
            .Bind(&CAnswerWnd::caption_, skin::question_text_no)
            .Bind(&CAnswerWnd::count_, skin::text_count)
            .Bind(&CAnswerWnd::progress_, skin::text_progress)
            .Bind(&CAnswerWnd::previous_, skin::btn_previous)
            .Bind(&CAnswerWnd::next_, skin::btn_next)
            .Bind(&CAnswerWnd::stop_, skin::btn_stop)
            .Bind(&CAnswerWnd::again_, skin::btn_again)
            .Bind(&CAnswerWnd::detail_, skin::btn_detail)
            .Bind(&CAnswerWnd::container_detail_, skin::container_detail)
            .Bind(&CAnswerWnd::detail_up_, skin::question_btn_up)
            .Bind(&CAnswerWnd::detail_down_, skin::question_btn_down)
            .On(ui::kNotifyWindowInit, "", &CAnswerWnd::OnWindowInit)
            .OnClick(skin::closebtn, &CAnswerWnd::OnClose)
            .OnClick(skin::question_btn_up, &CAnswerWnd::OnToggleDetail)
            .OnClick(skin::question_btn_down, &CAnswerWnd::OnToggleDetail)
            .OnClick(skin::btn_detail, &CAnswerWnd::OnDetail)
            .OnClick(skin::btn_again, &CAnswerWnd::OnAgain)
            .OnClick(skin::btn_previous, &CAnswerWnd::OnPrevious)
            .OnClick(skin::btn_next, &CAnswerWnd::OnNext)
            .OnClick(skin::btn_stop, &CAnswerWnd::OnStop)
            .OnClick(skin::btnExport, &CAnswerWnd::OnExport)
            .OnTimer(kAnswerCountdownTimer, &CAnswerWnd::OnCountdown)
            .OnMessage(crest::WM_TOOL_WND_MSG, &CAnswerWnd::OnToolMessage)
            .OnMessage(kWmResultClosed, &CAnswerWnd::OnResultClosed)
            .OnMessage(kWmExportDone, &CAnswerWnd::OnExportDone);
    return table;
}
CREST_UI_REGISTER_WINDOW(CAnswerWnd);

std::string CAnswerWnd::GetSkinFolder() { return SkinFolder(); }

void CAnswerWnd::OnWindowInit() {
    collection_.Open();
    detail_->SetEnabled(true);
    detail_->SetVisible(false);
    if (TheQuestionContext().AnswerMode == "2") {
        again_->SetText("再次抢答");
        stop_->SetText("结束抢答");
    }
    Render();
}

void CAnswerWnd::Render() {
    const AnswerStrip& strip = collection_.strip();
    if (card_shown_ != collection_.shown()) {
        card_shown_ = collection_.shown();
        list_->RemoveAll();
        const auto& questions = TheQuestionContext().QuestionList;
        const auto current = static_cast<std::size_t>(collection_.current());
        if (current < questions.size()) list_->AddAnswerCard(questions[current]);
    }
    caption_->SetText(strip.caption);
    previous_->SetEnabled(strip.previous_enabled);
    next_->SetEnabled(strip.next_enabled);
    count_->SetText(strip.count);
    progress_->SetVisible(strip.progress_shown);
    stop_->SetVisible(strip.stop_shown);
    stop_->SetEnabled(strip.stop_enabled);
    detail_->SetVisible(strip.detail_shown);
    detail_->SetEnabled(strip.detail_enabled);
    again_->SetEnabled(strip.again_enabled);
}

void CAnswerWnd::RefreshAnsweredCount() {
    if (GetHWND() == 0) return;
    collection_.RefreshAnsweredCount();
    Render();
}

void CAnswerWnd::OnClose() {
    ShowWindow(false);
    FinishQuestioning();
    win::PostMessage(win::GetOwner(GetHWND()), win::kWmClose);
    Close(1);
}

void CAnswerWnd::OnToggleDetail() {
    const win::Rect placed = DetailPlacement(expanded_, GetRect());
    container_detail_->SetVisible(!expanded_);
    detail_down_->SetVisible(!expanded_);
    detail_up_->SetVisible(expanded_);
    win::MoveWindow(GetHWND(), placed);
    expanded_ = !expanded_;
}

void CAnswerWnd::OnDetail() {
    result_.reset();
    result_ = std::make_unique<ui::Owned<CAskResultWnd>>(collection_.current());
    ShowWindow(false);
    const win::Size screen = win::ScreenSize();
    ui::WindowOptions options;
    options.rect = {(screen.width - kResultWidth) / 2, (screen.height - kResultHeight) / 2,
                    kResultWidth, kResultHeight};
    options.topmost = true;
    options.visible = true;
    if (result_->Create(GetHWND(), "AskResultWnd", options) == 0) {
        WriteOperationLog("作答详情窗口创建失败");
        result_.reset();
        ShowWindow(true);
    }
}

void CAnswerWnd::OnResultClosed() { ShowWindow(true); }

void CAnswerWnd::OnAgain() {
    collection_.Again();
    Render();
}

void CAnswerWnd::OnPrevious() {
    collection_.Previous();
    Render();
}

void CAnswerWnd::OnNext() {
    collection_.Next();
    Render();
}

void CAnswerWnd::OnStop() {
    collection_.StopAnswering(true);
    Render();
}

void CAnswerWnd::OnCountdown() {
    collection_.Tick();
    Render();
}

void CAnswerWnd::OnToolMessage(win::Message& m) {
    std::lock_guard<std::mutex> lock(TheQuestionContext().AnswerMessageMutex);
    const std::string* text = m.Data<std::string>();
    if (text == nullptr) return;
    WriteOperationLog("CAnswerWnd 收到消息：%s", text->c_str());
    collection_.OnText(*text);
    Render();
}

void CAnswerWnd::OnExport() {
    if (exporting_) return;
    exporting_ = true;
    ExportAnswers();
}

void CAnswerWnd::StartAnswerUpload(int position, bool wait) {
    // Only a course class whose every student answered is reported.
    const QuestionContext& context = TheQuestionContext();
    if (context.Classroom.courseClassId().empty() || context.AnswerMode != "1") return;
    auto content = TakeUploadContent(context, position);
    if (!content) return;
    StartUploadThread(
        std::move(*content),
        wait ? std::optional<std::chrono::milliseconds>(LoadUploadWait()) : std::nullopt);
}

void CAnswerWnd::ExportAnswers() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ui::SaveFileRequest ask;
    ask.owner = GetHWND();
    ask.title = "另存为";
    ask.suggestedName = DefaultExportName(local);
    ask.filters = {{"Excel File(*.xlsx;*.xls)", {"*.xlsx", "*.xls"}}};
    ask.defaultExtension = "xlsx";
    const std::optional<std::string> path = ui::ChooseFileToSave(ask);
    if (!path) {
        exporting_ = false;
        return;
    }
    // The students are put in StudentID order here, on the window's thread,
    // and the worker writes from a copy.
    QuestionContext& context = TheQuestionContext();
    context.Students.Sort(CompareStudentId);
    const std::vector<ExportSheet> sheets = AnswerWorkbook(context.QuestionList, context.Students);
    const win::Hwnd hwnd = GetHWND();
    RunWithWaitingBox("正在导出结果，请稍后...", hwnd, [&sheets, path, hwnd] {
        auto done = std::make_unique<ExportDone>();
        done->written = WriteAnswerWorkbook(sheets, *path, &done->error);
        done->path = *path;
        if (!done->written)
            WriteOperationLog("作答结果导出失败：%s --> %s", path->c_str(), done->error.c_str());
        // A window closed meanwhile hands the report back; it is freed here.
        win::PostMessage(hwnd, kWmExportDone, 0, 0, std::move(done));
    });
    exporting_ = false;
}

void CAnswerWnd::OnExportDone(win::Message& m) {
    const auto* done = m.Data<ExportDone>();
    if (done == nullptr) return;
    ShowPromptBox(GetHWND(), 1, done->written ? "作答结果导出完成！" : "作答结果导出失败！",
                  "知道了", "知道了", 3);
}

}  // namespace kitbag
