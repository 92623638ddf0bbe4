#pragma once
// A hub with the student handlers and no running server, for the targets
// that feed students' and tool windows' texts: its registry store and
// download folder live in a scratch folder of the run.

#include <stdlib.h>

#include <memory>
#include <string>

#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "comm/student_handlers.h"
#include "support/scratch_folder.h"

namespace crest::fuzz {

struct StudentHub {
    explicit StudentHub(const std::string& label) : folder(label) {
        // The handlers read one setting; keep the store out of the user's home.
        if (!folder.path().empty()) {
            setenv("CRESTHALL_REGISTRY", folder.File("registry.db").c_str(), 1);
            download = folder.File("DownLoad");
        }
        // No student folder: no photo is fetched (no platform here).
        owner.student_context.download_folder = download;
        hub = std::make_unique<comm::CCommunicate>(owner, log, comm::HubSettings{});
        handlers = std::make_unique<comm::CStudentHandlers>(*hub);
    }
    ScratchFolder folder;  // first: it goes last
    std::string download;
    comm::StandInOwner owner;
    comm::CommLog log{nullptr};
    std::unique_ptr<comm::CCommunicate> hub;
    std::unique_ptr<comm::CStudentHandlers> handlers;
};

}  // namespace crest::fuzz
