// lectern_tour: the teacher program's own start-up and windows, driven
// through the first minutes of a lesson for the demo run without a display:
// the main window with the class, the lecture screen, and the blackboard
// with a stroke of ink, each saved as a picture; then the lesson ends and the
// program closes. The program must start logged in (lesson_peers logs the
// demo teacher in at the platform from this machine).
//
//   lectern_tour PICTURE_PREFIX
//
// Writes PREFIX-main.png, PREFIX-lecture.png and PREFIX-board.png. Exit code
// 0 when every step ran; otherwise the step that did not, on stderr.
#include <QApplication>
#include <cstdio>
#include <string>

#include "app/browser_runtime.h"
#include "app/lectern_app.h"
#include "console/main_wnd.h"
#include "lesson_script.h"
#include "lesson_steps.h"
#include "platform/proc/signals.h"

namespace {

using namespace std::chrono_literals;

void SavePicture(lesson::LessonScript& script, const std::string& what, const std::string& file) {
    script.Then(
        "the picture of " + what, [] { return true; },
        [file] {
            if (lesson::ScreenPicture().save(QString::fromStdString(file)))
                std::printf("lectern_tour: %s\n", file.c_str());
            else
                std::fprintf(stderr, "lectern_tour: cannot write %s\n", file.c_str());
        });
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    if (argc != 2) {
        std::fprintf(stderr, "usage: lectern_tour PICTURE_PREFIX\n");
        return 2;
    }
    const std::string prefix = argv[1];
    int exit_code = 0;
    if (!lectern::InitBrowserRuntime(argc, argv, &exit_code)) return exit_code;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    lesson::LessonScript script(120s);
    lesson::ChooseTheClass(script);
    script.Then("a student is in the classroom",
                [] { return !lesson::MainWindow()->Logic().Classroom().StudentList().empty(); });
    SavePicture(script, "the main window", prefix + "-main.png");
    lesson::BeginTheLesson(script);
    SavePicture(script, "the lecture screen", prefix + "-lecture.png");
    lesson::Board board;
    lesson::WriteOnTheBoard(script, board);
    SavePicture(script, "the blackboard", prefix + "-board.png");
    lesson::CloseTheBoard(script);
    lesson::EndTheLesson(script);
    lesson::CloseTheProgram(script);

    lectern::LecternRun run;
    run.args = {argv[0]};
    script.Start();
    lectern::RunLecternWindows(run);
    lectern::ShutdownBrowserRuntime();
    if (!script.finished()) {
        std::fprintf(stderr, "lectern_tour: the tour stopped at \"%s\"\n",
                     script.current().c_str());
        return 1;
    }
    return 0;
}
