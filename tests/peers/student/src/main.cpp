// student_peer: a classroom client driven line by line on stdin. Each command
// answers one line on stdout:
//
//   connect LOCAL SERVER PORT   bind to LOCAL, connect        -> OK | ERR
//   register [ADDRESS]          registration text             -> OK | ERR
//   send TEXT...                one framed text (rest of line) -> OK | ERR
//   raw HEX                     bytes as they stand            -> OK | ERR
//   recv [MS]                   next text                      -> RECV TEXT | TIMEOUT | CLOSED
//   expect MS TEXT...           wait for exactly TEXT          -> OK | ERR
//   closed [MS]                 wait for the server to close   -> OK | ERR
//   close | reset               end normally / with a reset    -> OK
//   quit                        end the program
//
// Texts are UTF-8 on this side and the ANSI code page on the wire.

#include <iostream>
#include <sstream>
#include <string>

#include "platform/proc/signals.h"
#include "student_peer/student_peer.h"

namespace {

using std::chrono::milliseconds;

std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return rest;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

const char* Answer(bool ok) { return ok ? "OK" : "ERR"; }

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::cout << "commands: connect register send raw recv expect closed close reset quit\n";
        return 0;
    }
    crest::peers::StudentPeer peer;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "connect") {
            std::string local, server;
            int port = 0;
            in >> local >> server >> port;
            std::cout << Answer(peer.Connect(local, server, port)) << std::endl;
        } else if (command == "register") {
            std::string address;
            in >> address;
            std::cout << Answer(address.empty() ? peer.Register() : peer.Register(address))
                      << std::endl;
        } else if (command == "send") {
            std::cout << Answer(peer.SendText(Rest(in))) << std::endl;
        } else if (command == "raw") {
            std::string hex;
            in >> hex;
            std::cout << Answer(peer.SendRaw(FromHex(hex))) << std::endl;
        } else if (command == "recv") {
            long ms = 2000;
            in >> ms;
            const auto text = peer.Receive(milliseconds(ms));
            if (text) {
                std::cout << "RECV " << *text << std::endl;
            } else {
                std::cout << (peer.closed() ? "CLOSED" : "TIMEOUT") << std::endl;
            }
        } else if (command == "expect") {
            long ms = 2000;
            in >> ms;
            std::cout << Answer(peer.WaitFor(Rest(in), milliseconds(ms))) << std::endl;
        } else if (command == "closed") {
            long ms = 2000;
            in >> ms;
            std::cout << Answer(peer.WaitClosed(milliseconds(ms))) << std::endl;
        } else if (command == "close") {
            peer.Close();
            std::cout << "OK" << std::endl;
        } else if (command == "reset") {
            peer.Reset();
            std::cout << "OK" << std::endl;
        } else if (command == "quit") {
            break;
        } else if (!command.empty()) {
            std::cout << "ERR unknown command " << command << std::endl;
        }
    }
    return 0;
}
