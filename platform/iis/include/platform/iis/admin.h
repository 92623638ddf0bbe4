#pragma once
// The administration commands that the set-up tools run ("sc config ...",
// "net continue ...", "appcmd ...", "cscript iisext.vbs ..."). On this system
// one program of the layer stands in for those tools: it applies the command
// forms the tools use to the store and refuses every other form. Commands are
// argument vectors from end to end; no text is ever handed to a shell. The
// first argument names the tool; a path before its name and ".exe" or ".vbs"
// after it are allowed ("C:/Windows/system32/inetsrv/appcmd.exe").

#include <chrono>
#include <string>
#include <vector>

namespace crest::iis {

// Starts the administration program (AdminProgramPath()) with `arguments`,
// hidden, without waiting for it; true when it was started.
bool StartAdminCommand(const std::vector<std::string>& arguments, std::string* error = nullptr);

// Starts it the same way and waits up to `limit` for it; a command still
// running then is ended. False when it could not be started.
bool RunAdminCommand(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                     std::string* error = nullptr);

// The environment variable through which the stand-in's scripts learn where
// the administration program is: programs that start those scripts set it.
inline constexpr const char* kAdminProgramVariable = "CRESTHALL_IIS_ADMIN";

struct AdminOutcome {
    int exit_code = 0;  // 0 done, 1 form refused, 2 the command failed
    std::string message;
};

// What the administration program does with one command vector. The forms:
//   sc config NAME start= auto|demand|disabled
//   net continue NAME
//   appcmd set apppool /apppool.name: POOL /NAME:VALUE ...
//   appcmd set config SITE[/DIR] -section:system.webServer/staticContent
//          /+[fileExtension='EXT',mimeType='TYPE']
//   appcmd set config SITE[/DIR] -section:system.webServer/security/requestFiltering
//          -allowDoubleEscaping:True|False
//   appcmd clear config SITE[/DIR] /section:system.ftpserver/security/authorization
//          /commit:apphost
//   appcmd set config SITE[/DIR] /section:system.ftpserver/security/authorization
//          /+[accessType='Allow',users='USER',permissions='Read,Write'] /commit:apphost
//   appcmd list site
//   appcmd add site /name:NAME /bindings:ftp://*:PORT /physicalPath:FOLDER
//   appcmd delete site NAME
//   cscript iisext.vbs /enfile FILE
//   cscript adsutil.vbs set SERVICE/PATH/PROPERTY VALUE
// SITE is a site's name (its "ServerComment"), DIR a virtual directory of
// its "Root".
AdminOutcome ApplyAdminCommand(const std::vector<std::string>& arguments);

// What the stand-in's set-up script does in place of installing IIS: the
// version of "StandinIisVersion" (6, 7, 7.5, 8, 8.5 or 10; default 10), the
// services the set-up tools check, running, the anonymous account, and the
// service containers with "DefaultAppPool". iisadmin's "--install-iis".
AdminOutcome InstallIisStandin();

}  // namespace crest::iis
