#pragma once
// What the roll call decides, without windows: the attendance states and
// their looks, the card grid, the ring picker, the class chooser's and the
// attendance table's grids, the texts for the pupils and the host, and the
// board of cards with its one enlarged card.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deskpanel/records.h"
#include "platform/win/types.h"

namespace deskpanel {

inline constexpr const char* kPresent = "出勤";
inline constexpr const char* kAbsent = "缺勤";
inline constexpr const char* kLate = "迟到";

struct AttendanceLook {
    std::string_view state;
    const char* cardImage;      // the ring of a card
    const char* enlargedImage;  // the ring of the enlarged card (the picker)
    std::uint32_t tableColour;  // the state in the attendance table, 0xAARRGGBB
};

// The look of a state; a text that is no state looks absent.
const AttendanceLook& LookOf(std::string_view state);
bool IsAttendanceState(std::string_view state);

// --- the cards ---------------------------------------------------------------
// (screenWidth - 200) / 150, and at least one.
int CardsPerRow(int screenWidth);
// Card `index` in "studentlist": 130 x 160 at x = (i mod n) * 150 + 80,
// y = (i div n) * 170 + 55.
crest::win::Rect CardRect(int index, int perRow);
int CardListMinHeight(int count, int perRow);

// The ring, the photo and the name inside a card, normal or enlarged.
struct CardParts {
    crest::win::Rect ring, photo, name;
};
CardParts CardPartsOf(bool enlarged);

// --- the ring picker -----------------------------------------------------------
// The state of the sector at (dx, dy) from the ring's centre, y downward:
// "出勤" the 120 degrees pointing down (a slope of exactly tan 30 degrees
// included), "缺勤" the upper left, "迟到" the upper right.
std::string_view SectorAt(int dx, int dy);

// One mouse move over the roll call while a card is enlarged.
struct PickerProbe {
    int x = 0, y = 0;               // the window point
    int ringLeft = 0, ringTop = 0;  // the enlarged ring's corner; its centre is 60 px in
    bool overControl = false;       // some control lies under the point
    bool overRing = false;          // that control is the enlarged ring
};

// --- what changes on the cards -------------------------------------------------
struct CardChange {
    enum Kind {
        kNone,
        kEnlarge,  // the card `index` grows, its ring `ring`
        kRing,     // the enlarged card's ring becomes `ring`
        kNormal,   // the card `index` is back to normal, its ring `ring`
    } kind = kNone;
    int index = -1;
    std::string ring;
    bool writeList = false;  // "student.xml" is written again
    bool operator==(const CardChange&) const = default;
};

class RollCallBoard {
  public:
    // A new class: its pupils, no card enlarged.
    void SetPupils(std::vector<RollCallStudent> pupils);
    void Clear() { SetPupils({}); }
    const std::vector<RollCallStudent>& pupils() const { return pupils_; }

    bool enlarged() const { return enlarged_ >= 0; }
    int enlargedIndex() const { return enlarged_; }
    const std::string& pending() const { return pending_; }

    // A click on the ring of the card whose user data is `userId`: enlarges
    // that card when none is, else commits the enlarged one (and only that).
    CardChange OnRingClick(std::string_view userId);
    CardChange OnPickerMove(const PickerProbe& probe, int screenHeight);
    // A pupil signed in: present. The index, nullopt for an unknown ID.
    std::optional<int> SignIn(std::string_view userId);
    // From the attendance table; false for a bad index or a text that is no state.
    bool SetState(int index, const std::string& state);

  private:
    CardChange Cancel();

    std::vector<RollCallStudent> pupils_;
    int enlarged_ = -1;
    std::string pending_;
};

// --- texts -------------------------------------------------------------------------
// "<photo folder>/student.xml".
std::string StudentListFile(std::string_view photoFolder);
// "T|PT_StartLogin|" + class name + "|" + the list file as the pupils name it.
std::string StartLoginText(std::string_view className, std::string_view listFile);
inline constexpr const char* kCompleteLoginText = "T|PT_CompleteLogin";
// "T|ChangeClass|" + class ID + "|" + class name, each one field.
std::string ChangeClassText(std::string_view classId, std::string_view className);
// "应到位" + n + "名学生".
std::string PupilCountText(std::size_t count);

// --- the class chooser and the attendance table -----------------------------------
// Option `index`: five a row, 120 x 40 at (c * 140 + 45, r * 65 + 25).
crest::win::Rect ClassOptionRect(int index);
int ClassListMinHeight(int count);
// Row `row`: 870 x 40 at (0, row * 40).
crest::win::Rect AttendanceRowRect(int row);
int AttendanceMinHeight(int count);

}  // namespace deskpanel
