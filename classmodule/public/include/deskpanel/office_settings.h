#pragma once
// Where the class module looks for the office suite that converts documents.

#include <string>

namespace deskpanel {

// Product key and value of the setting that names LibreOffice's program
// (HKLM, in the registry store); empty or missing: "soffice" is looked up on PATH.
inline constexpr const char* kOfficeSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Office";
inline constexpr const char* kSofficePathValue = "SofficePath";

// The LibreOffice program to run: the setting when it names an executable
// file, else "soffice" found on PATH; empty when there is none.
std::string FindSoffice();

}  // namespace deskpanel
