#pragma once
// What the lecture screen and its parts use beyond the console: the hub,
// the teaching-event reporter, prompts, the waiting box and the maker of
// its content controller. A lecture screen keeps its copy (every member
// set) for as long as it lives; tests keep the recorders they put in.

#include <memory>

#include "lecture/lecture_prompts.h"

namespace lectern {

class ContentControllerFactory;
class LectureHub;
class LectureReporter;

struct LectureServices {
    std::shared_ptr<LectureHub> hub;
    std::shared_ptr<LectureReporter> reporter;
    std::shared_ptr<WaitingBox> waiting;
    std::shared_ptr<ContentControllerFactory> screens;
    LecturePrompts prompts;
};

}  // namespace lectern
