/*
 * Keeps the pupils of the roll-call board and works out, without touching a window, what a click
 * or pointer move changes on screen. One ring click enlarges a card, moves over the enlarged ring
 * pick a pending state, and the next click commits it, while moving too far away drops it.
 * enlarged_ and pending_ are set and cleared together, and the returned CardChange names the card
 * and the image to redraw. The layout and message functions depend on their arguments alone.
 */
#include "deskpanel/board/roll_call_logic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "deskpanel/board/ftp_share_path.h"
#include "deskpanel/board/pupil_post.h"

namespace deskpanel {
namespace {

constexpr std::array<AttendanceLook, 3> kLooks = {{
    {kPresent, "rollcall/3-3.png", "rollcall/4-3.png", 0xff007e00},
    {kAbsent, "rollcall/3-1.png", "rollcall/4-1.png", 0xffff3300},
    {kLate, "rollcall/3-2.png", "rollcall/4-2.png", 0xff666666},
}};

constexpr int kCardWidth = 130;
constexpr int kCardHeight = 160;
constexpr int kRingHalf = 60;  // the enlarged ring is 120 wide
// Squared radii, so the picker can compare squared distances without a square root.
constexpr int kPickerInner = 20 * 20;
constexpr int kPickerOuter = 60 * 60;
// The list's visible band: moves above or below it cancel the pick.
constexpr int kListTop = 98;
constexpr int kListBottomMargin = 142;

}  // namespace

const AttendanceLook& LookOf(std::string_view state) {
    for (const AttendanceLook& look : kLooks)
        if (look.state == state) return look;
    // A state outside the table is drawn as absent.
    return kLooks[1];
}

bool IsAttendanceState(std::string_view state) {
    return std::any_of(kLooks.begin(), kLooks.end(),
                       [&](const AttendanceLook& look) { return look.state == state; });
}

// At least 1, because CardRect divides by the result. A 1920 wide screen gives 1720 / 150 = 11.
int CardsPerRow(int screenWidth) { return std::max(1, (screenWidth - 200) / 150); }

crest::win::Rect CardRect(int index, int perRow) {
    return {(index % perRow) * 150 + 80, (index / perRow) * 170 + 55, kCardWidth, kCardHeight};
}

int CardListMinHeight(int count, int perRow) {
    return (count / perRow) * 170 + ((count + 1) % perRow == 0 ? 225 : 395);
}

CardParts CardPartsOf(bool enlarged) {
    if (enlarged) return {{5, 5, 120, 120}, {44, 44, 42, 42}, {5, 138, 120, 17}};
    return {{25, 25, 80, 80}, {32, 32, 66, 66}, {25, 118, 80, 17}};
}

// Splits the ring into three sectors of 120 degrees; dy grows downwards. Each side sector covers
// its upper quarter plus the 30 degrees below the horizontal, and the bottom one is present. For
// example, (-40, 20) has slope 0.5, under tan30 (about 0.577), so it is absent, while (-40, 30)
// has 0.75 and is present.
std::string_view SectorAt(int dx, int dy) {
    const double tan30 = std::tan(std::numbers::pi / 6);
    if (dy <= 0) return dx <= 0 ? kAbsent : kLate;
    if (dx == 0) return kPresent;
    if (dx < 0)
        return static_cast<double>(dy) / static_cast<double>(-dx) < tan30 ? kAbsent : kPresent;
    return static_cast<double>(dy) / static_cast<double>(dx) < tan30 ? kLate : kPresent;
}

void RollCallBoard::SetPupils(std::vector<RollCallStudent> pupils) {
    pupils_ = std::move(pupils);
    // The index points into the old list, so it must not outlive it.
    enlarged_ = -1;
    pending_.clear();
}

CardChange RollCallBoard::OnRingClick(std::string_view userId) {
    if (enlarged()) {
        // Commit: the enlarged card alone, whichever ring was clicked.
        CardChange change{CardChange::kNormal, enlarged_, {}, true};
        RollCallStudent& pupil = pupils_[static_cast<std::size_t>(enlarged_)];
        // pending_ starts as the pupil's own state, so a second click without a pick leaves the
        // state as it was.
        if (IsAttendanceState(pending_)) pupil.State = pending_;
        change.ring = LookOf(pupil.State).cardImage;
        enlarged_ = -1;
        pending_.clear();
        return change;
    }
    const auto it = std::find_if(pupils_.begin(), pupils_.end(),
                                 [&](const RollCallStudent& p) { return p.UserID == userId; });
    if (it == pupils_.end()) return {};
    enlarged_ = static_cast<int>(it - pupils_.begin());
    pending_ = it->State;
    return {CardChange::kEnlarge, enlarged_, LookOf(it->State).enlargedImage, false};
}

CardChange RollCallBoard::OnPickerMove(const PickerProbe& probe, int screenHeight) {
    if (!enlarged() || !probe.overControl) return {};
    const long long dx = probe.x - (probe.ringLeft + kRingHalf);
    const long long dy = probe.y - (probe.ringTop + kRingHalf);
    const long long d2 = dx * dx + dy * dy;
    // Beyond 60 pixels from the centre, or outside the list's band, the pick is dropped. Within 20
    // pixels of the centre nothing changes, so the last pending state stays.
    if (d2 > kPickerOuter || probe.y > screenHeight - kListBottomMargin || probe.y < kListTop)
        return Cancel();
    if (!probe.overRing || d2 <= kPickerInner || d2 >= kPickerOuter) return {};
    const std::string_view state = SectorAt(static_cast<int>(dx), static_cast<int>(dy));
    pending_ = std::string(state);
    return {CardChange::kRing, enlarged_, LookOf(state).enlargedImage, false};
}

// Needs an enlarged card, since the index is used unchecked; OnPickerMove tests that first. The
// pupil's stored state was never altered, so its image is simply shown again.
CardChange RollCallBoard::Cancel() {
    const int index = enlarged_;
    enlarged_ = -1;
    pending_.clear();
    return {CardChange::kNormal, index,
            LookOf(pupils_[static_cast<std::size_t>(index)].State).cardImage, false};
}

std::optional<int> RollCallBoard::SignIn(std::string_view userId) {
    for (std::size_t i = 0; i < pupils_.size(); ++i) {
        if (pupils_[i].UserID != userId) continue;
        pupils_[i].State = kPresent;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

bool RollCallBoard::SetState(int index, const std::string& state) {
    if (index < 0 || static_cast<std::size_t>(index) >= pupils_.size()) return false;
    if (!IsAttendanceState(state)) return false;
    pupils_[static_cast<std::size_t>(index)].State = state;
    return true;
}

std::string StudentListFile(std::string_view photoFolder) {
    return std::string(photoFolder) + "/student.xml";
}

std::string StartLoginText(std::string_view className, std::string_view listFile) {
    return "T|PT_StartLogin|" + OneField(className) + "|" + ShareRelativePath(listFile);
}

std::string ChangeClassText(std::string_view classId, std::string_view className) {
    return "T|ChangeClass|" + OneField(classId) + "|" + OneField(className);
}

std::string PupilCountText(std::size_t count) {
    return "应到位" + std::to_string(count) + "名学生";
}

crest::win::Rect ClassOptionRect(int index) {
    return {(index % 5) * 140 + 45, (index / 5) * 65 + 25, 120, 40};
}

// A part-filled last row adds its own height: 7 classes give 65 + 90 = 155, which is 25 below the
// second row's end at 130.
int ClassListMinHeight(int count) { return (count / 5) * 65 + (count % 5 != 0 ? 90 : 25); }

crest::win::Rect AttendanceRowRect(int row) { return {0, row * 40, 870, 40}; }

int AttendanceMinHeight(int count) { return count * 40 + 40; }

}  // namespace deskpanel
