#include "win/Balloon.h"

#include "base/Text.h"

namespace tesvo {

namespace {

// A text that would not fit its field with the terminator is cut a little shorter.
constexpr size_t kTextCutFrom = kBalloonTextField;
constexpr size_t kTextCutTo = 250;
constexpr size_t kTitleCutFrom = kBalloonTitleField - 1;
constexpr size_t kTitleCutTo = 60;

std::u16string CutWhenLong(std::u16string text, size_t from, size_t to) {
    return text.size() >= from ? CutUtf16(text, to) : text;
}

} // namespace

BalloonTexts PrepareBalloon(std::string_view titleUtf8, std::string_view textUtf8) {
    BalloonTexts balloon;
    balloon.title = CutWhenLong(Utf8ToUtf16(titleUtf8), kTitleCutFrom, kTitleCutTo);
    balloon.text = CutWhenLong(Utf8ToUtf16(textUtf8), kTextCutFrom, kTextCutTo);
    balloon.tip = CutUtf16(balloon.text, kTrayTipField - 1);
    balloon.showBalloon = !balloon.title.empty() && !balloon.text.empty();
    return balloon;
}

} // namespace tesvo
