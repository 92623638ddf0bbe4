#pragma once
// The hand-over to the lecture screen and the console's teaching modes.
//
// Before the lecture screen opens the lesson's materials are uploaded, the
// lesson is recorded on the platform and the tablet gets the material list;
// after it closes the lesson is saved, the previous-lesson panel refreshed,
// the materials emptied, the students' view cleared and the tablet told.
// Group teaching loads the group-teaching view once, with a parameter text
// that describes the classroom (GroupTeachParams); later selections only
// show or hide it.
//
// Everything runs on the UI thread.

#include <string>

namespace lectern {

class MainWndLogic;

// The group-teaching view's parameters: a compact JSON object of texts in
// the view's order, ending with the array of the lesson's students.
std::string BuildGroupTeachParams(MainWndLogic& console);
// The same text for the log: the values of "Token" and "LocalFtpPwd" masked.
std::string MaskGroupTeachParams(const std::string& params);

class LectureSwitch {
  public:
    explicit LectureSwitch(MainWndLogic& console) : console_(console) {}

    void OpenLectureScreen();
    void SelectBroadcastMode();
    void SelectGroupTeaching();
    void ShowResourcePending();

  private:
    MainWndLogic& console_;
};

}  // namespace lectern
