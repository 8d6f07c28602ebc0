/*
 * These tests cover tray balloon texts. PrepareBalloon turns a UTF-8 title and text into UTF-16
 * and cuts each one only once it passes its threshold. It also derives the shorter tip and decides
 * whether a balloon is shown at all. CutUtf16 does the cutting in UTF-16 units without splitting a
 * surrogate pair. The tests fix these thresholds: a title of 62 units stays whole, while 63 is cut
 * to 60; a text of 255 stays whole, while 256 is cut to 250; the tip holds at most 127.
 */
#include "win/Balloon.h"

#include <gtest/gtest.h>

#include "base/Text.h"

namespace tesvo {
namespace {

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// 150 "α" take 300 UTF-8 bytes, but the cut counts UTF-16 units, so 250 units keep all 150 "α" and
// 100 "b".
TEST(Balloon, TextOf300CharactersShowsItsFirst250) {
    const std::string text = Repeat("α", 150) + Repeat("b", 150);
    const BalloonTexts balloon = PrepareBalloon("Tesvo", text);
    EXPECT_EQ(balloon.text, Utf8ToUtf16(Repeat("α", 150) + Repeat("b", 100)));
    EXPECT_TRUE(balloon.showBalloon);
}

TEST(Balloon, TextsAreCutOnlyFromTheirThresholds) {
    struct Case {
        size_t title, text;           // lengths given
        size_t shownTitle, shownText; // lengths shown
    };
    // Each row gives the lengths passed in, then the lengths shown. A length just past its
    // threshold drops to a shorter cut, not to the threshold itself.
    for (const Case& c : {Case{62, 255, 62, 255}, Case{63, 256, 60, 250}, Case{64, 1000, 60, 250},
                          Case{5, 251, 5, 251}, Case{1, 1, 1, 1}}) {
        SCOPED_TRACE(c.text);
        const BalloonTexts balloon =
            PrepareBalloon(std::string(c.title, 'T'), std::string(c.text, 'x'));
        EXPECT_EQ(balloon.title, std::u16string(c.shownTitle, u'T'));
        EXPECT_EQ(balloon.text, std::u16string(c.shownText, u'x'));
        // The tip field holds 127 characters and its terminator.
        EXPECT_EQ(balloon.tip, std::u16string(std::min<size_t>(c.shownText, 127), u'x'));
    }
}

TEST(Balloon, NoBalloonWithoutTitleOrText) {
    EXPECT_FALSE(PrepareBalloon("", "κείμενο").showBalloon);
    EXPECT_FALSE(PrepareBalloon("Tesvo", "").showBalloon);
    EXPECT_TRUE(PrepareBalloon("Tesvo", "Ο εκπαιδευτικός αντεγράφη!").showBalloon);
    // A short text is copied into the tip whole.
    EXPECT_EQ(PrepareBalloon("Tesvo", "H μονάδα αντεγράφη!").tip, u"H μονάδα αντεγράφη!");
}

// The text is 249 + 2 + 20 = 271 units, past 255. Keeping 250 would end on the high surrogate
// alone, so the whole character is dropped and 249 units remain.
TEST(Balloon, CutsNeverSplitACharacterOutsideTheBasicPlane) {
    // U+1F600 takes two UTF-16 units; unit 250 would be its second half.
    const std::string text = std::string(249, 'x') + "\xF0\x9F\x98\x80" + std::string(20, 'y');
    const BalloonTexts balloon = PrepareBalloon("Tesvo", text);
    EXPECT_EQ(balloon.text, std::u16string(249, u'x'));
    EXPECT_EQ(CutUtf16(u"ab\xD83D\xDE00", 3), u"ab");
    EXPECT_EQ(CutUtf16(u"ab\xD83D\xDE00", 4), u"ab\xD83D\xDE00");
    EXPECT_EQ(CutUtf16(u"abc", 0), u"");
}

} // namespace
} // namespace tesvo
