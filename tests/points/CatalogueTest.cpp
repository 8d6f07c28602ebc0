/*
 * Tests the school catalogue: the embedded "schools" resource parsed by ParseCatalogue, and
 * LoadCatalogue, which prefers a schools.xml in the given folder and otherwise uses the built-in
 * bytes. PrefectureNames and Schools flatten a parsed catalogue into one name per root child and
 * one prefecture, name and points triple per school, read through the kCatalogueName and
 * kCataloguePoints attributes. This lets a whole catalogue be compared with a single EXPECT_EQ.
 * Each LoadCatalogue test writes into its own ScratchFolder, so a file left by one case never
 * reaches another.
 */
#include "points/Catalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "base/Text.h"

namespace tesvo {
namespace {

std::string_view BuiltIn() {
    // value() assumes the resource is embedded; every built-in test and every fallback reads it
    // through this.
    return EmbeddedResource("schools").value();
}

std::vector<std::string> PrefectureNames(const XmlDocument& catalogue) {
    std::vector<std::string> names;
    for (XmlElement* prefecture : catalogue.GetRoot()->Children())
        names.push_back(prefecture->FindAttribute(kCatalogueName)->GetValue());
    return names;
}

struct School {
    std::string prefecture;
    std::string name;
    std::string points;
    // All three fields must match, so a school moved to another prefecture or given other points
    // counts as a difference.
    bool operator==(const School& other) const {
        return prefecture == other.prefecture && name == other.name && points == other.points;
    }
};

std::vector<School> Schools(const XmlDocument& catalogue) {
    std::vector<School> schools;
    // Schools come out prefecture by prefecture in document order, so the comparison also checks
    // ordering.
    for (XmlElement* prefecture : catalogue.GetRoot()->Children())
        for (XmlElement* school : prefecture->Children())
            schools.push_back({prefecture->FindAttribute(kCatalogueName)->GetValue(),
                               school->FindAttribute(kCatalogueName)->GetValue(),
                               school->FindAttribute(kCataloguePoints)->GetValue()});
    return schools;
}

TEST(BuiltInCatalogue, HoldsTheFiftyFivePrefecturesInOrder) {
    const auto catalogue = ParseCatalogue(BuiltIn());
    ASSERT_TRUE(IsCatalogue(*catalogue));
    // These 55 names are the count the fallback test uses to recognise the built-in list.
    const std::vector<std::string> expected = {"ΑΘΗΝΑ",         "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ",
                                               "ΑΡΓΟΛΙΔΑ",      "ΑΡΚΑΔΙΑ",
                                               "ΑΡΤΑ",          "ΑΝΑΤΟΛΙΚΗ ΑΤΤΙΚΗ",
                                               "ΑΧΑΪΑ",         "ΒΟΙΩΤΙΑ",
                                               "ΓΡΕΒΕΝΑ",       "ΔΡΑΜΑ",
                                               "ΔΥΤΙΚΗ ΑΤΤΙΚΗ", "ΔΩΔΕΚΑΝΗΣΑ",
                                               "ΕΒΡΟΣ",         "ΕΥΒΟΙΑ",
                                               "ΕΥΡΥΤΑΝΙΑ",     "ΖΑΚΥΝΘΟΣ",
                                               "ΗΛΕΙΑ",         "ΗΜΑΘΙΑ",
                                               "ΗΡΑΚΛΕΙΟ",      "ΘΕΣΠΡΩΤΙΑ",
                                               "ΘΕΣΣΑΛΟΝΙΚΗ Α", "ΘΕΣΣΑΛΟΝΙΚΗ Β",
                                               "ΙΩΑΝΝΙΝΑ",      "ΚΑΒΑΛΑ",
                                               "ΚΑΡΔΙΤΣΑ",      "ΚΑΣΤΟΡΙΑ",
                                               "ΚΕΡΚΥΡΑ",       "ΚΕΦΑΛΛΗΝΙΑ",
                                               "ΚΙΛΚΙΣ",        "ΚΟΖΑΝΗ",
                                               "ΚΟΡΙΝΘΟΣ",      "ΚΥΚΛΑΔΕΣ",
                                               "ΛΑΚΩΝΙΑ",       "ΛΑΡΙΣΑ",
                                               "ΛΑΣΙΘΙ",        "ΛΕΣΒΟΣ",
                                               "ΛΕΥΚΑΔΑ",       "ΜΑΓΝΗΣΙΑ",
                                               "ΜΕΣΣΗΝΙΑ",      "ΞΑΝΘΗ",
                                               "ΠΕΙΡΑΙΑΣ",      "ΠΕΛΛΑ",
                                               "ΠΙΕΡΙΑ",        "ΠΡΕΒΕΖΑ",
                                               "ΡΕΘΥΜΝΟ",       "ΡΟΔΟΠΗ",
                                               "ΣΑΜΟΣ",         "ΣΕΡΡΕΣ",
                                               "ΤΡΙΚΑΛΑ",       "ΦΘΙΩΤΙΔΑ",
                                               "ΦΛΩΡΙΝΑ",       "ΦΩΚΙΔΑ",
                                               "ΧΑΛΚΙΔΙΚΗ",     "ΧΑΝΙΑ",
                                               "ΧΙΟΣ"};
    EXPECT_EQ(PrefectureNames(*catalogue), expected);
    // Each root child is also checked by element name, not only by its name attribute.
    for (XmlElement* prefecture : catalogue->GetRoot()->Children())
        EXPECT_EQ(prefecture->GetName(), kPrefectureElement);
}

// Only schools whose figures are known for certain are carried: a wrong hardship
// figure would mislead a teacher.
TEST(BuiltInCatalogue, HoldsExactlyTheKnownSchools) {
    const auto catalogue = ParseCatalogue(BuiltIn());
    // Points are compared as the stored text, so a figure beyond the 32-bit range is expected
    // exactly as written.
    const std::vector<School> expected = {
        {"ΑΘΗΝΑ", "Α - ΟΛΑ ΤΑ ΣΧΟΛΕΙΑ", "1"},
        {"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ", "Α - ΑΙΤΩΛΙΚΟ", "4"},
        {"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ", "Α - ΠΛΑΤΑΝΟΣ", "10"},
        {"ΘΕΣΣΑΛΟΝΙΚΗ Β", "Γ - ΕΛΕΥΘΕΡΙΟ - ΚΟΡΔΕΛΙΟ", "1"},
        {"ΚΕΡΚΥΡΑ", "Β - ΠΑΞΩΝ", "4294967295"},
        {"ΧΙΟΣ", "Δ - ΨΑΡΑ", "12"},
    };
    EXPECT_EQ(Schools(*catalogue), expected);
}

TEST(BuiltInCatalogue, IsUtf8WithTheStandardDeclaration) {
    const std::string_view declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
    // The declaration must open the resource byte for byte, with nothing such as a byte-order mark
    // before it.
    EXPECT_EQ(BuiltIn().substr(0, declaration.size()), declaration);
}

TEST(LoadCatalogue, PrefersSchoolsXmlInTheDataFolder) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "schools.xml", test::ReadDataFile("unit-schools.xml")));
    const auto catalogue = LoadCatalogue(folder.Path(), BuiltIn());
    ASSERT_TRUE(catalogue);
    // The file's own order is kept: ΠΡΕΒΕΖΑ stays ahead of ΚΕΡΚΥΡΑ instead of being sorted.
    EXPECT_EQ(PrefectureNames(*catalogue), (std::vector<std::string>{"ΠΡΕΒΕΖΑ", "ΚΕΡΚΥΡΑ"}));
    const std::vector<School> expected = {
        {"ΠΡΕΒΕΖΑ", "Α - ΠΡΕΒΕΖΑ", "3"},
        {"ΠΡΕΒΕΖΑ", "Γ - ΠΑΡΓΑ & ΛΟΥΤΣΑ", "8"},
        {"ΚΕΡΚΥΡΑ", "Β - ΠΑΞΩΝ", "11"},
    };
    EXPECT_EQ(Schools(*catalogue), expected);
}

TEST(LoadCatalogue, ReadsAReplacementSavedAsUtf16) {
    test::ScratchFolder folder;
    const std::u16string wide = Utf8ToUtf16(test::ReadDataFile("unit-schools.xml"));
    // A UTF-16 little-endian byte-order mark; each code unit then goes out low byte first, so
    // 0x03A0 becomes A0 then 03.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    ASSERT_TRUE(WriteFileBytes(folder / "schools.xml", bytes));
    const auto catalogue = LoadCatalogue(folder.Path(), BuiltIn());
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(PrefectureNames(*catalogue), (std::vector<std::string>{"ΠΡΕΒΕΖΑ", "ΚΕΡΚΥΡΑ"}));
}

// Whatever lies there that is no catalogue must not take the built-in list's place.
TEST(LoadCatalogue, FallsBackToTheBuiltInListWhenTheFileIsNoCatalogue) {
    struct Case {
        const char* label;
        std::optional<std::string> file;
    };
    // Each case lacks a usable catalogue, whether there is no file, an empty file, unparsable
    // text, a declaration without a root, a root holding a non-prefecture child, or an empty root,
    // and each must still yield the 55 built-in prefectures.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"empty file", ""},
        {"no root", "not xml at all"},
        {"declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"},
        {"no prefectures", "<root>\n\t<u n=\"teacher\" />\n</root>\n"},
        {"empty root", "<root />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScratchFolder folder;
        // The "no file" case writes nothing, so the folder stays empty.
        if (c.file) {
            ASSERT_TRUE(WriteFileBytes(folder / "schools.xml", *c.file));
        }
        const auto catalogue = LoadCatalogue(folder.Path(), BuiltIn());
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(PrefectureNames(*catalogue).size(), 55u);
    }
}

TEST(LoadCatalogue, AFolderNamedSchoolsXmlIsIgnored) {
    test::ScratchFolder folder;
    // A directory in the file's place must be skipped, so the built-in list, which starts with
    // ΑΘΗΝΑ, is used.
    std::filesystem::create_directory(folder / "schools.xml");
    const auto catalogue = LoadCatalogue(folder.Path(), BuiltIn());
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(PrefectureNames(*catalogue).front(), "ΑΘΗΝΑ");
}

TEST(LoadCatalogue, NothingWithoutAFileOrBuiltInBytes) {
    test::ScratchFolder folder;
    EXPECT_EQ(LoadCatalogue(folder.Path(), std::nullopt), nullptr);
    // With no built-in bytes, a non-catalogue file gives nullptr as well, because no built-in list
    // is there to fall back on.
    ASSERT_TRUE(WriteFileBytes(folder / "schools.xml", "<root />"));
    EXPECT_EQ(LoadCatalogue(folder.Path(), std::nullopt), nullptr);
}

TEST(LoadCatalogue, ANonCatalogueStillParsesWhenBuiltIn) {
    // The program's own bytes are always used as they are, even if damaged: the lists
    // then hold only their prompts.
    const auto catalogue = LoadCatalogue({}, std::string_view("not xml"));
    ASSERT_TRUE(catalogue);
    // The loader returns a document either way, so only IsCatalogue tells a damaged built-in list
    // from a real one.
    EXPECT_FALSE(IsCatalogue(*catalogue));
}

} // namespace
} // namespace tesvo
