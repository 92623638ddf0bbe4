#pragma once
// Conversion of lesson materials into web pages (Public::DocumentConversion,
// TxtToHtml, WordToHtml, ExcelToHtml): helpers and settings.
//
// Page of a source: target folder + "/" + the source's file name + ".html"
// (lesson.docx gives lesson.docx.html). A page that is already there counts
// as converted and is not rewritten. Pages are written under a temporary name
// and put in place only when complete, so a failed conversion never leaves a
// page that would later pass for a finished one.
//
// Text pages are written in the ANSI code page: a fixed header line, the
// source's lines with '&', '<' and '>' as entities, and a footer, each ending
// in CR LF. A text source must be a regular file (a named pipe or a device is
// refused before it is read) and is read in pieces, so its size does not
// matter. Word and Excel documents are converted by LibreOffice headless,
// started with an argument vector, its own fresh profile (macros disabled),
// its temporary folders inside a run folder that goes after the run (killed
// at the time limit or not), and the source staged there under a short name
// handed over as a file:// URL, so conversions in parallel do not collide and
// any source name that fits the file system converts.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace deskpanel {

// Encodings TypeJudge returns.
inline constexpr int kTextAnsi = 1;
inline constexpr int kTextUtf16Le = 2;
inline constexpr int kTextUtf16Be = 3;
inline constexpr int kTextUtf8 = 4;
inline constexpr int kTextUtf8Bom = 5;

// "ANSI", "Unicode", "Unicode_Big_Endian", "UTF8", "UTF8_BOM".
const char* TextEncodingName(int encoding);

// The byte test of the text converter: one-, two- and three-byte sequences;
// bytes F0 to FF and stray continuation bytes fail; a sequence cut off by the
// end of the buffer passes.
bool IsValidUtf8(const unsigned char* bytes, std::size_t length);

// Copies a UTF-8 file with a byte-order mark into `target` in the ANSI code
// page, each line ending in CR LF. 1 when the target could be created.
int ConvertUtf8FileToAnsi(const std::string& source, const std::string& target);

// The page of a source in a folder.
std::string PagePathFor(const std::string& folder, const std::string& source);

// The header line of a text page, in the ANSI code page (without its line break).
std::string TextPageHeader();

// Longest time one LibreOffice conversion may take; 120 s unless set.
std::chrono::milliseconds OfficeConversionTimeLimit();
void SetOfficeConversionTimeLimit(std::chrono::milliseconds limit);

// Shown when an Excel conversion fails, with the source's file name (the
// class module's windows set the failure notice here); none by default.
using ConversionFailureNotice = std::function<void(const std::string& file_name)>;
void SetConversionFailureNotice(ConversionFailureNotice notice);

}  // namespace deskpanel
