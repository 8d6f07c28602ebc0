#pragma once
// The texts of a tray balloon, cut to what the system's notification-icon record
// holds. Counted in UTF-16 units, as the record stores them.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Text.h"

namespace tesvo {

// Sizes of the record's text fields, terminator included.
inline constexpr size_t kBalloonTextField = 256;
inline constexpr size_t kBalloonTitleField = 64;
inline constexpr size_t kTrayTipField = 128;

struct BalloonTexts {
    std::u16string title;
    std::u16string text;
    std::u16string tip;       // the balloon's text, shown as the icon's tip as well
    bool showBalloon = false; // only when both title and text have something to say
};

// A text of 256 units or more shows its first 250, a title of 63 or more its first 60;
// the tip takes the text as far as its field allows.
BalloonTexts PrepareBalloon(std::string_view titleUtf8, std::string_view textUtf8);

} // namespace tesvo
