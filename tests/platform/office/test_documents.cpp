/*
 * Turns a plain text into a word-processor document with headless LibreOffice. The text waits in a
 * temporary folder that also holds the office's profile, while the converted file goes straight to
 * the caller's folder. A failed step gives an empty path and, if error is not null, the reason.
 */
#include "test_documents.h"

#include <filesystem>

#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "platform/office/office_run.h"

namespace officetest {

std::string MakeDocument(const std::string& folder, const std::string& name,
                         const std::string& text, const std::string& format, std::string* error) {
    const std::string soffice = crest::office::FindSoffice();
    if (soffice.empty()) {
        if (error) *error = "LibreOffice is not installed";
        return {};
    }
    crest::harness::TempDir work("document-maker");
    // LibreOffice names its output after the source, so the text file must carry this name for the
    // document path below to match.
    const std::string source = work.File(name + ".txt");
    if (!crest::harness::WriteFile(source, text)) {
        if (error) *error = "cannot write " + source;
        return {};
    }
    const auto made = crest::harness::RunCommand(
        {soffice, "-env:UserInstallation=file://" + work.File("profile"), "--headless",
         "--convert-to", format, "--outdir", folder, source},
        std::chrono::seconds(120));
    const std::string document = folder + "/" + name + "." + format;
    if (made.exit_code != 0 || !std::filesystem::exists(document)) {
        if (error) *error = "LibreOffice made no " + document + ": " + made.output;
        return {};
    }
    return document;
}

}  // namespace officetest
