/*
 * Runs the host's side of a lesson inside the test process and supplies helpers for shared files,
 * student lists and grabs. A text posted by a module window goes to the message thread, on to the
 * main window and from there through the hub to the pupils' sockets. That path needs the test's
 * message loop, so waiting for a pupil's text must keep the loop running.
 */
#include "classroom.h"

#include <tinyxml2.h>

#include <filesystem>

#include "comm/message_ids.h"
#include "deskpanel/board/ftp_share_path.h"
#include "deskpanel/codecs.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"
#include "transfer_env.h"

namespace deskpanel::testing {

namespace fs = std::filesystem;
namespace win = crest::win;
using namespace std::chrono_literals;

Classroom::Classroom() {
    crest::comm::HubSettings settings;
    settings.local_address = "127.0.0.1";
    settings.server.listen_address = "127.0.0.1";
    // Port 0 lets the system pick a free port; the real number comes from WaitUntilListening and
    // is what the pupils connect to.
    owner_.state.m_nTcpPort = 0;
    hub_ = std::make_unique<crest::comm::CCommunicate>(owner_, log_.log, settings);
    EXPECT_TRUE(hub_->CreateTcpThread());
    const auto bound = hub_->Server().WaitUntilListening(5s);
    EXPECT_TRUE(bound.has_value());
    port_ = bound.value_or(0);
    main_ = std::make_unique<win::MessageWindow>(
        win::WindowSpec::Of("MainWnd", "Aulora"), [this](win::Message& m) {
            if (m.id == crest::comm::WM_CLIENT_SEND_MSG)
                return crest::console::OnClientSendMsg(*hub_, m);
            if (m.id == crest::WM_HOST_COMMAND_MSG) {
                if (const auto* text = m.Data<std::string>()) commands_.push_back(*text);
                return win::Lresult{0};
            }
            return win::DefWindowProc(m);
        });
    net_ = std::make_unique<crest::console::CNetThread>(*hub_, main_->hwnd());
    EXPECT_TRUE(net_->CreateNetThread());
}

// The thread uses the hub and the window's handle, and the window's callback uses the hub and
// commands_, so they go in this order. Left to the members' own destruction, commands_ would go
// before the window that writes to it.
Classroom::~Classroom() {
    net_.reset();
    main_.reset();
    hub_.reset();
}

std::unique_ptr<crest::peers::StudentPeer> Classroom::Pupil(const std::string& address) {
    auto pupil = std::make_unique<crest::peers::StudentPeer>();
    EXPECT_TRUE(pupil->Connect(address, "127.0.0.1", port_));
    EXPECT_TRUE(pupil->Register());
    EXPECT_TRUE(pupil->WaitFor("T|PT_GetStudentInfo", 5s)) << address;
    return pupil;
}

std::optional<std::string> Receive(crest::peers::StudentPeer& pupil,
                                   std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Short receives of 10 ms alternate with the window events, so neither side starves; even a
    // limit of zero makes one attempt.
    do {
        crest::harness::drive::ProcessEvents();
        if (auto text = pupil.Receive(10ms)) return text;
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string ShareSubfolder(const std::string& sub) {
    const std::string root = FtpShareRoot();
    const std::string served = Ftp().root() + "/CRFTP";
    std::error_code ec;
    // A missing path or a plain folder yields an empty result here, so those are replaced as well
    // as a link to another server's root. Removing a link leaves its target's files alone.
    if (fs::read_symlink(root, ec) != served) {
        fs::remove_all(root, ec);
        fs::create_directories(fs::path(root).parent_path());
        fs::create_directories(served);
        fs::create_directory_symlink(served, root);
    }
    // For "Teacher\\Share" this joins C:\CRFTP\Teacher\Share and maps it below the data folder,
    // where the link leads into the server's root.
    const std::string folder = crest::text::ToNativePath(crest::text::WinJoin("C:\\CRFTP", sub),
                                                         crest::proc::DataFolder());
    fs::create_directories(folder);
    return folder;
}

std::vector<std::pair<std::string, std::string>> ListedStates(const std::string& listFile) {
    tinyxml2::XMLDocument doc;
    std::vector<std::pair<std::string, std::string>> states;
    // An unreadable file and one without a "students" root both give an empty list.
    if (doc.LoadFile(listFile.c_str()) != tinyxml2::XML_SUCCESS) return states;
    const auto* root = doc.FirstChildElement("students");
    for (const auto* s = root ? root->FirstChildElement() : nullptr; s;
         s = s->NextSiblingElement()) {
        std::string id, state;
        for (const auto* c = s->FirstChildElement(); c; c = c->NextSiblingElement()) {
            // An element without text gives null, which std::string must not be built from.
            const std::string value = AnsiToUtf8(c->GetText() ? c->GetText() : "");
            if (std::string(c->Name()) == "id") id = value;
            if (std::string(c->Name()) == "state") state = value;
        }
        states.emplace_back(id, state);
    }
    return states;
}

std::string GrabFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

void InteractionTest::SetUp() {
    BoardTest::SetUp();
    // A fatal failure here keeps the test body from running.
    ASSERT_TRUE(Peer().Reset()) << Peer().error();
}

std::string InteractionTest::Base() { return Peer().BaseUrl() + "/"; }

}  // namespace deskpanel::testing
