// Feeds the server engine what the transports hand it: connections, texts
// and disconnections of clients as Relaynet delivers them to its window,
// UDP datagrams as Boardlink calls back, and the 100 ms batches in between.
// The input is a list of steps, each a kind byte, a length byte and that
// many bytes (a client's name or a text, "<name>\n<text>" for a text).
// Whatever comes, the seats stay sound and every text the engine raises is
// one its seat's client sent, never one another client wrote in its name.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes.h"
#include "platform/text/codepage.h"
#include "platform/win/clock.h"
#include "platform/win/message_window.h"
#include "support/scratch_folder.h"

namespace {

namespace win = crest::win;
using namespace std::chrono_literals;

void Check(bool ok) {
    if (!ok) std::abort();
}

// True when `command` stands in `text` behind a '|', with only blanks after it.
bool EndsCommand(const std::string& text, const std::string& command) {
    for (auto at = text.find(command); at != std::string::npos; at = text.find(command, at + 1)) {
        if (at > 0 && text[at - 1] == '|' &&
            text.find_first_not_of(' ', at + command.size()) == std::string::npos)
            return true;
    }
    return false;
}

// Checks each text the engine raises against what its seat's client sent.
class Subscriber final : public hubcast::EnetServerEvents {
  public:
    void EnetClientOverFlow(const std::string&) override {}
    void EnetConnect(const std::string&) override {}
    void EnetConnectLater(const std::string&) override {}
    void EnetDisconnect(const std::string&) override {}
    void EnetDisConnectSafe(const std::string&) override {}
    void EnetTCPMsgReceive(const std::string& message, const std::string& seat) override {
        auto& texts = sent[seat];
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
            return EndsCommand(text, message);
        });
        Check(it != texts.end());
        texts.erase(it);
    }
    void EnetUDPMsgReceive(const std::string& message) override {
        Check(crest::text::Utf16Length(message) > 3);
    }
    void Error(const std::string&) override {}
    void GetSafeLock(std::int32_t&, const std::string&) override {}

    std::map<std::string, std::vector<std::string>> sent;  // texts by their sender
};

// Kept for the whole run and never destroyed: its windows belong to the
// thread's window state, which goes before static objects do at exit.
struct Classroom {
    explicit Classroom(const std::string& folder) : fake(folder) {
        engine().Subscribe(&subscriber);
        Check(engine().StartServer(window.hwnd(), 23, 0, false, false));
    }
    hubcast::Cls_EnetServer& engine() { return *fake.engine; }

    std::shared_ptr<win::ManualClock> clock = win::UseManualClock();
    win::MessageWindow window{win::WindowSpec::Of("HubcastFuzz", "frmMessageRec"),
                              [](win::Message& m) { return win::DefWindowProc(m); }};
    hubcast::testing::FakeEngine fake;
    Subscriber subscriber;
};

void CheckSeats(const hubcast::Cls_EnetServer& engine) {
    const int count = engine.GetConnectCount();
    Check(count >= 0 && count <= hubcast::kMaxSeats);
    std::set<std::string> keys;
    for (int i = 1; i <= hubcast::kMaxSeats; ++i) {
        const std::string& key = engine.seat(i).seat_key;
        Check((i <= count) != key.empty());
        if (i <= count) Check(keys.insert(key).second);
        Check(engine.seat(i).messages.size() <=
              static_cast<std::size_t>(hubcast::kMaxSeatMessages));
    }
}

// Lets the batch timers fire.
void Tick(Classroom& room) {
    room.clock->Advance(100ms);
    hubcast::testing::Pump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder logs("hubcast-messages-fuzzer");
    static Classroom& room = *new Classroom(logs.path());
    hubcast::testing::FakeRelaynet& relaynet = *room.fake.relaynet;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t kind = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string bytes(reinterpret_cast<const char*>(data) + at + 2, length);
        at += 2 + length;
        switch (kind % 7) {
            case 0: {
                // Relaynet connects registered clients only, whose names are
                // their addresses: never empty, never with a NUL.
                const std::string name = bytes.substr(0, bytes.find('\0'));
                if (!name.empty()) relaynet.Connect(name);
                break;
            }
            case 1: {
                const std::size_t cut = bytes.find('\n');
                const std::string sender = cut == std::string::npos ? "" : bytes.substr(0, cut);
                const std::string text = cut == std::string::npos ? bytes : bytes.substr(cut + 1);
                // The host reads a text up to its NUL.
                room.subscriber.sent[sender].push_back(text.substr(0, text.find('\0')));
                relaynet.Text(text, sender);
                break;
            }
            case 2:
                relaynet.Disconnect(bytes, (kind & 0x80) != 0);
                break;
            case 3:
                // As Boardlink's callback passes it on: ANSI to UTF-8.
                room.engine().UdpHandleMessage(crest::text::AnsiToUtf8(bytes));
                break;
            case 4:
                Tick(room);
                break;
            case 5:
                // A crowd: the seats fill up and overflow.
                for (std::size_t i = 0; i < 2 * length; ++i)
                    relaynet.Connect("c" + std::to_string(i));
                break;
            default:
                room.engine().SendTCPMsg(bytes, bytes);
                room.engine().GetClientIP(bytes);
                break;
        }
        CheckSeats(room.engine());
    }
    // The run ends with every text handed on and every client gone.
    Tick(room);
    // The last seat first: no seat behind it has to move down.
    while (room.engine().GetConnectCount() > 0)
        relaynet.Disconnect(room.engine().seat(room.engine().GetConnectCount()).client_name, true);
    Check(room.engine().GetConnectCount() == 0);
    room.subscriber.sent.clear();
    relaynet.sent.clear();
    return 0;
}
