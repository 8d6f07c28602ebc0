// The updater's texts: the language, the closing text, the summary, the progress text.
#include <gtest/gtest.h>

#include "update/UpdateTexts.h"

namespace tesvo {
namespace {

// Builds one default-made UpdateFile per given status and sets only its status, so the counts
// below depend on the statuses alone; an empty list gives an empty vector.
std::vector<UpdateFile> WithStatuses(std::initializer_list<FileStatus> statuses) {
    std::vector<UpdateFile> files;
    for (FileStatus status : statuses) {
        files.emplace_back();
        files.back().status = status;
    }
    return files;
}

// ChooseUpdateTexts takes the language by reference and rewrites it. Only the exact uppercase "GR"
// keeps the Greek set. Lowercase "gr", any other code and the empty string all become "EN".
TEST(UpdateTexts, GreekOnlyForGrAndEverythingElseBecomesEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"GR", "GR"}, {"EN", "EN"}, {"FR", "EN"}, {"gr", "EN"}, {"", "EN"}};
    for (const auto& [given, after] : cases) {
        std::string language = given;
        const UpdateTextSet& texts = ChooseUpdateTexts(language);
        EXPECT_EQ(language, after);
        // The addresses are compared, so the chosen set must be the very object the accessor
        // returns, not a copy of it.
        EXPECT_EQ(&texts, std::string(after) == "GR" ? &GreekUpdateTexts() : &EnglishUpdateTexts());
    }
}

// The table shows NotVerified counted as kept. Any failure picks the failed text even beside an
// update, and no update at all, the empty list included, picks noneUpdated.
TEST(UpdateTexts, CountsAndTheClosingText) {
    using S = FileStatus;
    const UpdateTextSet& en = EnglishUpdateTexts();
    const struct {
        std::vector<UpdateFile> files;
        unsigned updated, failed, kept;
        const char* closing;
    } cases[] = {
        {WithStatuses({}), 0, 0, 0, en.noneUpdated},
        {WithStatuses({S::UpToDate}), 0, 0, 1, en.noneUpdated},
        {WithStatuses({S::NotVerified, S::UpToDate}), 0, 0, 2, en.noneUpdated},
        {WithStatuses({S::Updated, S::UpToDate}), 1, 0, 1, en.updated},
        {WithStatuses({S::Updated, S::Failed}), 1, 1, 0, en.failed},
        {WithStatuses({S::Failed, S::NotVerified}), 0, 1, 1, en.failed},
    };
    for (const auto& c : cases) {
        const StatusCounts counts = CountStatuses(c.files);
        EXPECT_EQ(counts.total, c.files.size());
        EXPECT_EQ(counts.updated, c.updated);
        EXPECT_EQ(counts.failed, c.failed);
        EXPECT_EQ(counts.kept, c.kept);
        // EXPECT_EQ on two const char* compares pointers, so ClosingText must hand back the set's
        // own field, not an equal string.
        EXPECT_EQ(ClosingText(en, counts), c.closing);
    }
}

TEST(UpdateTexts, TheSummaryInEnglishAndGreek) {
    // The counts run total, updated, failed, kept; each count after the total is printed over it,
    // then a blank line and the closing text. Only the English updated text ends with the exit
    // question.
    const StatusCounts updated{1, 1, 0, 0};
    EXPECT_EQ(FormatSummary(EnglishUpdateTexts(), updated),
              "Total files: \t1\r\nFiles updated: \t1/1\r\nFiles failed: \t0/1\r\nFiles kept: "
              "\t0/1\r\n\r\nFiles updated successfully!\r\n\r\nThank you for using Vintar "
              "Update!\r\n\u00A9 Vintar. All rights reserved.\r\n\r\nDo you want to exit the "
              "application now so the updates can be applied?");
    const StatusCounts failed{3, 1, 1, 1};
    EXPECT_EQ(FormatSummary(GreekUpdateTexts(), failed),
              "Αρχεία: \t3\r\nΑνανεώθηκαν: \t1/3\r\nΑπέτυχαν: \t1/3\r\nΧωρίς αλλαγή: \t1/3\r\n\r\n"
              "Υπήρξαν λάθη στην διαδικασία αναβάθμισης! Παρακαλώ δοκιμάστε αργότερα!\r\n\r\n"
              "Ευχαριστούμε που χρησιμοποιήσατε το Vintar Update!\r\n\u00A9 Vintar. Με την "
              "επιφύλαξη παντός δικαιώματος.");
}

// Every closing text must carry the thanks line followed by the rights line, and the title is the
// same in both languages.
TEST(UpdateTexts, EveryClosingTextEndsWithTheThanksAndTheRightsLine) {
    for (const UpdateTextSet* texts : {&EnglishUpdateTexts(), &GreekUpdateTexts()}) {
        for (const char* text : {texts->noneUpdated, texts->updated, texts->failed}) {
            const std::string closing = text;
            EXPECT_NE(closing.find("Vintar Update!\r\n\u00A9 Vintar."), std::string::npos)
                << closing;
        }
        EXPECT_EQ(std::string(texts->title), "Vintar Update");
    }
    EXPECT_EQ(std::string(EnglishUpdateTexts().checking), "Checking for updates...");
    EXPECT_EQ(std::string(GreekUpdateTexts().completed), "Η διαδικασία ολοκληρώθηκε!");
}

// Kilobytes come from integer division by 1024, but the percent comes from the bytes: 2097252/1024
// gives 2048 KB, and 1023 bytes give 0/0 KB yet 100%.
TEST(UpdateTexts, DownloadProgressInKilobytesAndPercent) {
    EXPECT_EQ(DownloadProgressText("Program Executable", 2048 * 1024 + 100, 4096 * 1024),
              "Downloading: Program Executable 2048/4096 KB...50%");
    EXPECT_EQ(DownloadProgressText("Program Executable", 1023, 1023),
              "Downloading: Program Executable 0/0 KB...100%");
    // Beyond 4 GB nothing wraps around.
    EXPECT_EQ(DownloadProgressText("x", 5000000000ull, 10000000000ull),
              "Downloading: x 4882812/9765625 KB...50%");
    // A percent is held at 100 when the count passes the total, and a zero total gives 0 instead
    // of dividing by zero.
    EXPECT_EQ(DownloadPercent(150, 100), 100u);
    EXPECT_EQ(DownloadPercent(5, 0), 0u);
    EXPECT_EQ(ProgressTitle(42, "Tesvo"), "42% - Tesvo");
}

} // namespace
} // namespace tesvo
