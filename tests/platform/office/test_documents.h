#pragma once
// Word-processor documents for tests, made by LibreOffice headless from a
// plain text.

#include <string>

namespace officetest {

// The document `name` + "." + `format` ("docx", "doc", "odt") in `folder`,
// holding `text`; empty when LibreOffice is missing or failed (the reason
// in *error). The text file and LibreOffice's profile are made in a
// temporary folder of their own, so that `folder` gets the document alone.
std::string MakeDocument(const std::string& folder, const std::string& name,
                         const std::string& text, const std::string& format, std::string* error);

}  // namespace officetest
