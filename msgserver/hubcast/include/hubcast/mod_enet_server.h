#pragma once
// The module: the one engine of the process and the procedures that the
// window layer, the timers and Boardlink call, each trapping its failures
// into a line of the error log.

#include <chrono>
#include <memory>
#include <string>

#include "hubcast/enet_server.h"

namespace hubcast::Mod_EnetServer {

// The process's engine, built from the real libraries on first use and kept
// until the process ends.
std::shared_ptr<Cls_EnetServer> GetEnetServer();

// The procedure installed in the TCP transport's window.
crest::win::Lresult TcpServerProc(Cls_EnetServer& engine, crest::win::Message& message);
// Boardlink's callback: the text (ANSI code page) to the process engine.
extern "C" void UdpServerProc(const char* text);
void ClientConnectTimerProc(Cls_EnetServer& engine, crest::win::Hwnd hwnd, crest::win::TimerId id,
                            std::chrono::milliseconds now);
void ReceiveMessageTimerProc(Cls_EnetServer& engine, crest::win::Hwnd hwnd, crest::win::TimerId id,
                             std::chrono::milliseconds now);
// The process engine's ListenPort.
std::int32_t GetListenPort();

// One line in "ErrLog/ErrMessage(date).log" of the component's folder.
void WriteErrorMessage(const std::string& text);
// The same through the given logs: now, " Error:", code, " Mod_EnetServer.",
// the procedure, "->", the description (call inside a catch).
void WriteTrappedError(const ComponentLogs& logs, const char* procedure);

}  // namespace hubcast::Mod_EnetServer
