// The material windows' exports: the pickers, material sharing and the preview.
#include <filesystem>

#include "common/titles/window_titles.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/lectern/openers.h"
#include "deskpanel/public.h"
#include "export_support.h"
#include "platform/win/window.h"

namespace deskpanel {
namespace {

namespace win = crest::win;

// Shared by the five pickers that open at the same size; TeachPlan and AddFile pass their own.
constexpr int kPickerWidth = 880;
constexpr int kPickerHeight = 550;

// The parent becomes the owner only; the position comes from the host's main window. On a host
// window of 1920 x 1080, a picker of 880 x 550 leaves 520 at each side and 265 above and below.
WindowPlace OnHost(win::Hwnd parent, int width, int height) {
    return {parent, CentredOn(HostMainWindowRect(), width, height), false};
}

// A modeless picker that appends to the host's list while it is open.
template <class Request>
void OpenPicker(const RoutineLog& log, const char* window,
                const std::function<win::Hwnd(const Request&)>& opener, Request request) {
    // Returns while the picker is still open. The request carries the host's pointer and not a
    // copy, so the host must keep that list alive until the window has closed.
    log.Entry();
    // Cleared before the checks below, so even a call that opens nothing drops the previous
    // choice.
    Module().SelectedMaterials.clear();
    // The picker's only way to hand over materials is this list, so without it no window is
    // opened.
    if (request.hostList == nullptr) {
        log.Text("资料列表为空指针，不打开窗口！");
        return;
    }
    if (!opener) {
        LogMissingWindow(log, window);
        return;
    }
    // A handle of 0 is only logged; the host is not told, as these exports return nothing.
    if (opener(request) == 0) log.Text(std::string("创建") + window + "失败！");
    log.Exit();
}

// A modal picker: the choice is in SelectedMaterials when it has closed.
template <class Request>
void RunPicker(const RoutineLog& log, const char* window,
               const std::function<void(const Request&)>& opener, const Request& request,
               std::vector<FileItem>* out) {
    // Works the other way round from OpenPicker: the opener returns only when the window has
    // closed, so the choice can be copied out straight after it.
    log.Entry();
    // Without this, a picker closed with no choice would hand the host the materials of the one
    // before.
    Module().SelectedMaterials.clear();
    if (opener)
        opener(request);
    else
        LogMissingWindow(log, window);
    // Replaces the host's list and does not append to it. If the window is missing from this
    // build, the host gets an empty list; with a null out the choice stays in SelectedMaterials.
    if (out != nullptr) *out = Module().SelectedMaterials;
    log.Exit();
}

// kNone means that no page is made and the file itself is previewed.
enum class PageKind { kNone, kText, kWord, kExcel };

// How a preview makes its page: by the file name's extension, ignoring case.
PageKind PageKindOf(const std::string& path) {
    // Only the part from the last dot counts: "unit.1.DOCX" gives ".DOCX", then ".docx", and so
    // kWord. A name without an extension gives an empty text and ends as kNone.
    std::string ext = std::filesystem::path(path).extension().string();
    // tolower is defined only for values of unsigned char and EOF, so a negative char, as in a
    // Chinese file name, has to be converted first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".txt") return PageKind::kText;
    if (ext == ".doc" || ext == ".docx" || ext == ".wps") return PageKind::kWord;
    if (ext == ".xls" || ext == ".xlsx") return PageKind::kExcel;
    return PageKind::kNone;
}

}  // namespace
}  // namespace deskpanel

using namespace deskpanel;

// A modeless picker: the export returns at once and the chosen files reach hostList later.
DESKPANEL_EXPORT void LocalComputer(crest::win::Hwnd parent,
                                    std::vector<crest::FileItem>* hostList) {
    GuardedVoid("LocalComputer", [&] {
        OpenPicker(ExportLog("本地电脑窗口函数", "LocalComputer"), "LocalComputerWnd",
                   Openers().localComputer,
                   PickerRequest{OnHost(parent, kPickerWidth, kPickerHeight), hostList});
    });
}

DESKPANEL_EXPORT void UDisk(crest::win::Hwnd parent, std::vector<crest::FileItem>* hostList) {
    GuardedVoid("UDisk", [&] {
        OpenPicker(ExportLog("U盘窗口函数", "UDisk"), "UDiskWnd", Openers().uDisk,
                   PickerRequest{OnHost(parent, kPickerWidth, kPickerHeight), hostList});
    });
}

DESKPANEL_EXPORT void RecordedCenter(crest::win::Hwnd parent, const char* a, const char* b,
                                     std::vector<crest::FileItem>* hostList) {
    GuardedVoid("RecordedCenter", [&] {
        OpenPicker(ExportLog("录播中心窗口函数", "RecordedCenter"), "RecordedCenterWnd",
                   Openers().recordedCenter,
                   RecordedCenterRequest{OnHost(parent, kPickerWidth, kPickerHeight), Text(a),
                                         Text(b), hostList});
    });
}

DESKPANEL_EXPORT void TeachPlan(crest::win::Hwnd parent, const char* a, const char* b,
                                const char* c, const char* d,
                                const std::vector<std::pair<std::string, std::string>>* subjects,
                                const char* e, const char* f,
                                std::vector<crest::FileItem>* hostList) {
    GuardedVoid("TeachPlan", [&] {
        TeachPlanRequest request{OnHost(parent, 960, 631),
                                 Text(a),
                                 Text(b),
                                 Text(c),
                                 Text(d),
                                 {},
                                 Text(e),
                                 Text(f),
                                 hostList};
        if (subjects != nullptr) request.subjects = *subjects;
        OpenPicker(ExportLog("教案库窗口函数", "TeachPlan"), crest::titles::kTeachPlan,
                   Openers().teachPlan, std::move(request));
    });
}

// A modal picker: when the export returns, out already holds the choice.
DESKPANEL_EXPORT void MySpace(crest::win::Hwnd parent, const char* a, const char* b,
                              std::vector<crest::FileItem>* out) {
    GuardedVoid("MySpace", [&] {
        RunPicker(
            ExportLog("我的空间窗口函数", "MySpace"), "MySpaceWnd", Openers().mySpace,
            AccountPickerRequest{OnHost(parent, kPickerWidth, kPickerHeight), Text(a), Text(b)},
            out);
    });
}

DESKPANEL_EXPORT void DigitalResource(crest::win::Hwnd parent, const char* a, const char* b,
                                      std::vector<crest::FileItem>* out) {
    GuardedVoid("DigitalResource", [&] {
        RunPicker(
            ExportLog("数字化资源库窗口函数", "DigitalResource"), "DigitalResourceWnd",
            Openers().digitalResource,
            AccountPickerRequest{OnHost(parent, kPickerWidth, kPickerHeight), Text(a), Text(b)},
            out);
    });
}

DESKPANEL_EXPORT void AddFile(crest::win::Hwnd parent, std::vector<crest::FileItem>* out,
                              const char* s1, const char* s2, const char* s3, const char* s4,
                              const char* s5, const char* s6) {
    GuardedVoid("AddFile", [&] {
        // Centred on the screen and not on the host's window, unlike the other pickers here.
        const WindowPlace place{
            parent, CentredOnScreen(Module().ScreenWidth, Module().ScreenHeight, 1049, 690), false};
        RunPicker(ExportLog("添加资料窗口函数", "AddFile"), "AddFileWnd", Openers().addFile,
                  AddFileRequest{place, Text(s1), Text(s2), Text(s3), Text(s4), Text(s5), Text(s6)},
                  out);
    });
}

DESKPANEL_EXPORT void LocalMaterial(crest::win::Hwnd parent, const char* a) {
    GuardedVoid("LocalMaterial", [&] {
        const RoutineLog log = ExportLog("本地资料窗口函数", "LocalMaterial");
        log.Entry();
        if (const crest::win::Hwnd open = FindModuleWindow(crest::titles::kLocalMaterial);
            open != 0) {
            crest::win::ShowWindow(open, true);
        } else if (!Openers().localMaterial) {
            LogMissingWindow(log, crest::titles::kLocalMaterial);
        } else {
            Openers().localMaterial({WindowPlace{parent, {}, false}, Text(a)});
        }
        log.Exit();
    });
}

DESKPANEL_EXPORT void MaterialShare(crest::win::Hwnd parent, crest::win::ThreadId hostThreadId,
                                    const char* s1, const char* s2, const char* s3, const char* s4,
                                    const char* s5, const std::vector<std::string>* students,
                                    const std::vector<crest::FileItem>* files) {
    GuardedVoid("MaterialShare", [&] {
        const RoutineLog log = ExportLog("资料共享窗口函数", "MaterialShare");
        log.Entry();
        if (const crest::win::Hwnd mask = FindModuleWindow(crest::titles::kMaterialShareMask);
            mask != 0) {
            // The sharing window keeps its lists: the new ones are not taken.
            crest::win::ShowWindow(mask, true);
            if (const crest::win::Hwnd share = FindModuleWindow(crest::titles::kMaterialShare);
                share != 0)
                crest::win::ShowWindow(share, true);
            log.Exit();
            return;
        }
        if (!Openers().materialShare) {
            LogMissingWindow(log, crest::titles::kMaterialShare);
            return;
        }
        const crest::win::Hwnd mask =
            OpenMask(Module(), parent, kMaskDimming, crest::titles::kMaterialShareMask);
        if (mask == 0) {
            log.Text("创建遮罩窗口失败！");
            return;
        }
        MaterialShareRequest request{WindowPlace{mask, {}, false},
                                     hostThreadId,
                                     Text(s1),
                                     Text(s2),
                                     Text(s3),
                                     Text(s4),
                                     Text(s5),
                                     students != nullptr ? *students : std::vector<std::string>{},
                                     files != nullptr ? *files : std::vector<FileItem>{}};
        // Without its window the dimming mask would only block the screen.
        if (Openers().materialShare(request) == 0) {
            log.Text("创建资料共享窗口失败！");
            crest::win::DestroyWindow(mask);
        }
        log.Exit();
    });
}

DESKPANEL_EXPORT void Preview(crest::win::Hwnd parent, const char* a, const char* filePath,
                              int mode) {
    GuardedVoid("Preview", [&] {
        const RoutineLog log = ExportLog("预览文件函数", "Preview");
        log.Entry();
        const std::string path = Text(filePath);
        log.Value("预览文件:", path);
        // A new preview starts from an empty temp folder, unless another
        // window still works there; it holds the folder while it shows.
        ClearTempFolderIfUnheld();
        const TempFolderHold hold;
        std::string target = TempFolder();
        int converted = 1;
        switch (PageKindOf(path)) {
            case PageKind::kText:
                converted = Public::TxtToHtml(path, target);
                break;
            case PageKind::kWord:
                converted = Public::WordToHtml(path, target);
                break;
            case PageKind::kExcel:
                converted = Public::ExcelToHtml(path, target);
                break;
            case PageKind::kNone:
                target = path;
                break;
        }
        if (PageKindOf(path) != PageKind::kNone)
            log.Text("文件" + path + (converted != 0 ? "转换成网页成功！" : "转换成网页失败！"));
        if (converted == 0) return;
        if (!Openers().preview) {
            LogMissingWindow(log, crest::titles::kPreview);
            return;
        }
        const WindowPlace place{
            parent, CentredOnScreen(Module().ScreenWidth, Module().ScreenHeight, 880, 562), false};
        Openers().preview({place, Text(a), target, mode});
        log.Exit();
    });
}
