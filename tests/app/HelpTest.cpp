/*
 * Checks the help page shipped as the embedded resource HELP. WriteHelpCopy writes it byte for
 * byte to tesvo-help.htm in the given folder and returns that path, or an empty path when the
 * folder cannot be written. The page must be UTF-8 Greek text and must hold the worked example and
 * the statistics chart section.
 */
#include "app/Help.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"

namespace tesvo {
namespace {

TEST(Help, CopyInTheTemporaryFolderIsThePageItself) {
    test::ScratchFolder scratch;
    const std::filesystem::path copy = WriteHelpCopy(scratch.Path());
    EXPECT_EQ(copy, scratch / "tesvo-help.htm");
    const auto bytes = ReadFileBytes(copy);
    ASSERT_TRUE(bytes);
    const auto page = EmbeddedResource("HELP");
    ASSERT_TRUE(page);
    EXPECT_EQ(*bytes, *page);
}

TEST(Help, PageIsGreekUtf8WithTheWorkedExample) {
    // A missing resource becomes empty text, so every part is reported as not found and the test
    // does not crash.
    const std::string page(EmbeddedResource("HELP").value_or(""));
    for (const char* part : {"<meta charset=\"utf-8\">", "Περιεχόμενα", "Τύπος υπηρεσίας",
                             "Παρουσία", "schools.xml", "2,08", "4,00", "6,08", "18,08"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

TEST(Help, PageTellsWhatTheStatisticsChartShowsAndWhoDrawsIt) {
    const std::string page(EmbeddedResource("HELP").value_or(""));
    for (const char* part : {"id=\"stats\"", "Ανά έτος", "συσσωρευμένα μόρια", "μορίων υπηρεσίας",
                             "μορίων δυσμενών συνθηκών", "δικό του στοιχείο γραφημάτων"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

// The target is two levels below the scratch folder and neither level exists, so the write fails
// and shows as an empty path.
TEST(Help, UnwritableFolderGivesNoPath) {
    test::ScratchFolder scratch;
    EXPECT_TRUE(WriteHelpCopy(scratch / "missing" / "deeper").empty());
}

} // namespace
} // namespace tesvo
