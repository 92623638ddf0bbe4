#pragma once
// libsitehook.so: allows ASP pages, server-side includes and every other
// ISAPI extension in IIS, through the IIS extension script run three times
// by the administration program of the set-up stand-in. Each command is
// waited for up to the set-up tools' limit ("IisSetupLimitMs") and ended
// when it runs longer; one that cannot be started is passed over. Nothing
// is logged or shown.

extern "C" void SetSitehookService();
