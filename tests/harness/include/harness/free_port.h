#pragma once

namespace crest::harness {

// A TCP port on 127.0.0.1 that nothing listens on, reserved for this process
// so that parallel test programs never hand out the same one. Ports come from
// 20000-32767, below the kernel's ephemeral range, so client sockets of other
// tests cannot take them either. Returns 0 when none could be found.
int FreeLoopbackPort();

// `count` consecutive free ports (e.g. an FTP passive range); returns the
// first, or 0.
int FreeLoopbackPortRange(int count);

// True when something accepts TCP connections on 127.0.0.1:port.
bool PortAccepts(int port);

// A socket listening on 127.0.0.1 at a port the kernel picks, for an
// in-process test server; its port in *port. -1 when none could be made.
int ListenOnLoopback(int* port, int backlog = 16);

}  // namespace crest::harness
