#pragma once
// What the generic prompt shows and where: the attribute values its controls
// get for a message, an icon type, two button texts and a button style.
// Pure arithmetic on texts, so it is tested with no window.
//
// A message of n characters (UTF-16 units) takes 20 pixels a character. It
// stands centred in the 416-pixel prompt while it fits there; a longer one
// widens the prompt (up to the screen's width) and wraps onto more lines
// beyond that, so no control ever gets a negative position or is cut off.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crest::dialogs {

// The builds of the prompt that the suite's deliverables carry.
enum class PromptFlavour {
    kLectern,    // the teacher program: every two-line layout, click log lines
    kDeskpanel,  // the class module: no two-line layout for the missing-login text, no click logs
    kKitbag,     // the subject tools: always one line, no click logs
    // The video booth: always one line, no click logs, its pictures under
    // "Common/Prompt", button style 4 (one highlighted button), and placed
    // by its own size.
    kDorided,
};

struct PromptContent {
    std::string message;
    int icon_type = 0;  // 1 information, 2 question, 3 success, 4 failure, 5 confirmation
    std::string confirm_text;
    std::string cancel_text;
    // 1 confirm highlighted, 2 cancel highlighted, 3 one button; the booth's
    // 4: one highlighted button
    int button_style = 0;
};

// The prompt's controls that a layout changes.
enum class PromptControl {
    kIcon,
    kMessage,
    kSecondLine,  // the second line of a message shown split in two
    kConfirmLabel,
    kConfirm,
    kCancelLabel,
    kCancel,
};

struct AttributeChange {
    PromptControl control;
    std::string name;
    std::string value;
    bool operator==(const AttributeChange&) const = default;
};

// Moves a control from where its "pos" put it (the buttons of a widened or
// taller prompt).
struct ControlMove {
    PromptControl control;
    int dx = 0;
    int dy = 0;
    bool operator==(const ControlMove&) const = default;
};

inline constexpr int kPromptWidth = 416;
inline constexpr int kPromptHeight = 216;
// The room of the message row: the prompt's width less 46.
inline constexpr int kPromptTextRoom = kPromptWidth - 46;
inline constexpr int kPromptPixelsPerChar = 20;
inline constexpr int kPromptLineHeight = 22;

struct PromptLayout {
    int width = kPromptWidth;
    int height = kPromptHeight;
    std::vector<AttributeChange> changes;  // applied in this order
    std::vector<PromptControl> shown;      // made visible
    std::vector<PromptControl> hidden;     // made invisible
    std::vector<ControlMove> moves;        // applied after the changes
    int lines = 1;                         // message lines (wrapped or split)

    // The last value given to an attribute; empty when none was.
    std::string Value(PromptControl control, const std::string& name) const;
    bool IsHidden(PromptControl control) const;
};

// The two lines of the few messages shown split in two, for this flavour.
std::optional<std::pair<std::string, std::string>> TwoLineSplit(const std::string& message,
                                                                PromptFlavour flavour);
// The icon picture of an icon type (relative to the skin folder); empty for
// a type that keeps the skin's own icon.
std::string IconImage(int icon_type, PromptFlavour flavour = PromptFlavour::kLectern);

// The layout of `content` on a screen `screen_width` pixels wide.
PromptLayout LayOutPrompt(const PromptContent& content, PromptFlavour flavour, int screen_width);

struct PromptPlace {
    int x = 0;
    int y = 0;
    bool operator==(const PromptPlace&) const = default;
};
// Where a prompt of this size goes: ((screen width - (width + 10)) / 2,
// (screen height - (height + 50)) / 2), which for the 416 x 216 prompt is
// ((w - 426) / 2, (h - 266) / 2); the booth's is centred by its own size,
// ((w - 416) / 2, (h - 216) / 2). Never left of or above the screen.
PromptPlace PlacePrompt(int width, int height, int screen_width, int screen_height,
                        PromptFlavour flavour = PromptFlavour::kLectern);

}  // namespace crest::dialogs
