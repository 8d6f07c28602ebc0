// The report command's Windows side: templates from the program's resources and pages
// written into a folder with a Greek name, as a user's temporary folder may have.
#include "reports/ReportCommands_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "win/Resources_win.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "reports/Report.h"

namespace tesvo {
namespace {

TEST(ReportResources, TemplatesInTheProgramAreTheBuiltInFiles) {
    // Each template read through its wide resource name must equal, byte for byte, the embedded
    // resource with the same narrow name; an unknown name gives no value.
    for (const auto& [wide, narrow] : {std::pair{L"patt", "patt"}, std::pair{L"patt7", "patt7"}}) {
        const std::optional<std::string_view> resource = LoadDataResource(wide);
        ASSERT_TRUE(resource.has_value()) << narrow;
        EXPECT_EQ(*resource, EmbeddedResource(narrow).value()) << narrow;
    }
    EXPECT_FALSE(LoadDataResource(L"no_such_template").has_value());
}

TEST(ReportResources, PagesGoIntoAFolderWithAGreekName) {
    test::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.Path() / PathFromUtf8("Προσωρινά");
    std::filesystem::create_directory(folder);
    // ribbon picks the template: patt7 when true, patt when false.
    for (const bool ribbon : {true, false}) {
        XmlDocument doc(test::DataFile("reports-small.xml"));
        const auto pages = WriteReportsFromResources(doc, 0, folder, ribbon);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[2], folder / "3.htm");
        // A fresh document, since building a page may add attributes to its teacher.
        XmlDocument fresh(test::DataFile("reports-small.xml"));
        const std::string_view templateText = *EmbeddedResource(ribbon ? "patt7" : "patt");
        // Position 2 is the third page, so it must match the file written as 3.htm.
        EXPECT_EQ(ReadFileBytes(pages[2]), BuildReportPage(fresh, 2, templateText, false))
            << ribbon;
    }
    XmlDocument doc(test::DataFile("reports-small.xml"));
    // Teacher 4 is beyond the fixture's three teachers, so nothing is written.
    EXPECT_TRUE(WriteReportsFromResources(doc, 4, folder, true).empty());
}

} // namespace
} // namespace tesvo
