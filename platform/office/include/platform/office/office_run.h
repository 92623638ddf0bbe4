#pragma once
// LibreOffice headless, which stands in for the office suite's automation
// servers: one run converts one document (to a web page, to PDF, ...).
//
//   crest::office::OfficeRun run;
//   run.soffice = crest::office::FindSoffice();
//   run.source = "/home/teacher/lesson.pptx";
//   run.convertTo = "pdf";
//   run.outputExtension = ".pdf";
//   std::string why;
//   bool ok = crest::office::RunConversion(run, [&](const fs::path& written,
//                                                   const fs::path& folder, std::string* why) {
//       return crest::office::MoveFileAcross(written, target);   // keep what is wanted
//   }, &why);
//
// Each run gets a fresh run folder with its own LibreOffice profile (macros
// disabled in it), its own output folder and its own temporary folder (TMPDIR,
// TMP and TEMP of the child), is started from an argument vector and is
// given a time limit; the run folder goes when the run ends, killed or not,
// and so does the single-instance pipe that a killed LibreOffice leaves in
// /tmp (the one its own profile named; no other run's).
// While the warm office waits for a conversion (warm_office.h), a run hands
// its conversion to it instead: LibreOffice and its profile are started
// already, and only the run's output and temporary folders are the run's.
// The source is handed over as a file:// URL of a short, fixed-length name
// staged in the run folder, so neither its length nor bytes that are not
// UTF-8 reach LibreOffice, and runs in parallel never collide.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace crest::office {

// The setting that names LibreOffice's program (HKLM, in the registry
// store); empty or missing: "soffice" is looked up on PATH.
inline constexpr const char* kOfficeSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Office";
inline constexpr const char* kSofficePathValue = "SofficePath";

// The LibreOffice program to run: the setting when it names an executable
// file, else "soffice" found on PATH; empty when there is none.
std::string FindSoffice();

// True when LibreOffice's presentation module is installed with `soffice`.
bool HasPresentationModule(const std::string& soffice);

struct OfficeRun {
    std::string soffice;    // the program, as FindSoffice gives it
    std::string source;     // the document
    std::string convertTo;  // LibreOffice's "--convert-to" text: "pdf", "html:HTML (StarWriter)"
    std::string outputExtension;  // the written file's extension: ".pdf", ".html"
    std::chrono::milliseconds timeLimit{120000};
    // When it becomes true the run is ended within a tenth of a second.
    const std::atomic<bool>* cancel = nullptr;
    // LibreOffice gets the source's whole entries in a new package
    // (package_repair.h) in place of the source itself.
    bool repairPackage = false;
    // Set to whether the warm office (warm_office.h) converted it.
    bool* servedWarm = nullptr;
};

// Takes what the run wrote while its folder still exists: the converted file
// and the folder that holds it and whatever else LibreOffice wrote (pictures
// of a web page). False, with the reason in *why, when it could not.
using TakeOutput = std::function<bool(const std::filesystem::path& written,
                                      const std::filesystem::path& folder, std::string* why)>;

// Runs one conversion and hands the result to `take`. False with the reason
// in *why (in Chinese, for the logs that quote it): no run folder, a source
// that cannot be read (or repaired), LibreOffice not started, a non-zero exit, the time
// limit ("转换超时"), a cancel ("转换已取消"), nothing written, or `take`
// failing.
bool RunConversion(const OfficeRun& run, const TakeOutput& take, std::string* why);

// Ends every run of this process that is still going and waits until they
// have cleaned up (at most a second); returns how many there were. Programs
// that this process did not start are never touched.
int EndRunningConversions();
// How many runs of this process are going now.
int RunningConversions();

// Moves a file, copying across file systems; false (and nothing at `to`)
// when it could not.
bool MoveFileAcross(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace crest::office
