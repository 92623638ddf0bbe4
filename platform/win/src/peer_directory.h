#pragma once
// Where the suite's processes meet: one folder per user holding, for each
// process with windows, its socket "<pid>.sock" and its window table
// "<pid>.win" (one line per window, rewritten whole on every change; moves
// at most once per loop turn).

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/window.h"

namespace crest::win::detail {

// $XDG_RUNTIME_DIR/cresthall-win, else /tmp/cresthall-win-<uid>; made with
// mode 0700. Empty when it cannot be used safely (not a folder of ours, a
// symbolic link, or not creatable): then nothing crosses processes.
std::string PeerFolder();
std::string PeerSocketPath(int pid);
std::string PeerTablePath(int pid);

// Other live processes that publish a table; tables and sockets left by
// processes that ended are removed.
std::vector<int> LivePeers();
// The windows a process published; empty when it publishes none.
std::vector<WindowInfo> ReadPeerTable(int pid);
// Rewrites this process's table atomically.
bool WritePeerTable(const std::vector<WindowInfo>& windows);
// How many times this process wrote its table.
int PeerTableWrites();
void RemoveOwnPeerFiles();

// The table text; parsing skips malformed lines and handles of other pids.
std::string FormatPeerTable(const std::vector<WindowInfo>& windows);
std::vector<WindowInfo> ParsePeerTable(std::string_view text, int pid);

}  // namespace crest::win::detail
