/*
 * Tests for the editor of one service unit in a period. The editor reads an existing unit's
 * attributes into six field texts and offers the service types. From a parsed catalogue it lists
 * prefectures and their schools, and it can turn a pair of dates into months and days. On Confirm
 * it checks the texts and writes them back as six attributes. The fixture builds a unit under the
 * period without adding it as a child, so each test can check that nothing reaches the document
 * unless Confirm succeeds. The helpers walk the fields by casting 0 to kUnitFieldCount-1 to
 * UnitField, giving the order type, school, months, days, presence, points, stored as t, s, m, d,
 * p and tesvo.
 */
#include "points/UnitEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/EmbeddedResources.h"
#include "points/Catalogue.h"

namespace tesvo {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;
using FieldTexts = std::array<std::string, kUnitFieldCount>;

// Collects every attribute as a name and value pair in the element's own order, so tests can check
// both what was written and the order it was written in.
Attributes AttributesOf(const XmlElement& element) {
    Attributes attributes;
    for (const XmlAttribute* attribute : element.Attributes())
        attributes.emplace_back(attribute->GetName(), attribute->GetValue());
    return attributes;
}

// Parses the embedded "schools" resource; value() throws if the resource is absent, so the test
// fails at once instead of running with an editor that has no catalogue.
std::unique_ptr<XmlDocument> BuiltInCatalogue() {
    return ParseCatalogue(EmbeddedResource("schools").value());
}

// Reads every field by its index cast to UnitField, giving the six texts in field order so that
// one EXPECT can compare them all.
FieldTexts TextsOf(const UnitEditor& editor) {
    FieldTexts texts;
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        texts[i] = editor.Text(static_cast<UnitField>(i));
    return texts;
}

// Sets each field from the array in the same index order that TextsOf reads.
void Fill(UnitEditor& editor, const FieldTexts& texts) {
    for (size_t i = 0; i < kUnitFieldCount; ++i)
        editor.SetText(static_cast<UnitField>(i), texts[i]);
}

// Returns the position of the first entry equal to text. A missing entry records a non-fatal
// failure and returns -1, which the editor's Choose methods treat as no selection, so the test can
// go on and report the failures that follow.
int EntryIndex(const std::vector<std::string>& entries, const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<int>(i);
    ADD_FAILURE() << "no entry " << text;
    return -1;
}

// A period with one unit, as a document holds it.
class UnitEditorTest : public ::testing::Test {
protected:
    // One teacher (n="Τ") holding one period "2010"; period reaches that y element through the
    // root, its first child and that child's first child.
    XmlDocument document{"<root><u n=\"Τ\"><y n=\"2010\" /></u></root>", XmlDocument::FromText};
    XmlElement* period = document.GetRoot()->Child(0)->Child(0);
    // A new unit: built under the period but not yet one of its children.
    XmlElement newUnit{period, "<test />"};
};

// A unit with no attributes keeps the editor's starting texts: type, school, months and points are
// empty, days is "0" and presence is "5". The service types are a fixed list of seven, in this
// order.
TEST_F(UnitEditorTest, ANewUnitStartsWithTheInitialTexts) {
    UnitEditor editor(newUnit, BuiltInCatalogue());
    EXPECT_EQ(TextsOf(editor), (FieldTexts{"", "", "", "0", "5", ""}));
    EXPECT_EQ(UnitEditor::ServiceTypes(),
              (std::vector<std::string>{"ΔΙΑΘΕΣΗ ΠΥΣΔΕ", "ΟΡΓΑΝΙΚΗ", "ΠΡΟΣΩΡΙΝΗ ΤΟΠΟΘΕΤΗΣΗ",
                                        "ΑΠΟΣΠΑΣΗ", "ΔΙΑΘΕΣΗ", "ΑΝΑΠΛΗΡΩΤΗΣ", "ΩΡΟΜΙΣΘΙΟΣ"}));
}

// Attribute values come in as the parser decodes them, so "&amp;" reaches the school field as a
// plain "&".
TEST_F(UnitEditorTest, AnExistingUnitIsReadOnlyWhenItHasASchool) {
    XmlElement saved(period, "<test t=\"ΟΡΓΑΝΙΚΗ\" s=\"Α &amp; Β\" m=\"07\" d=\"3\" p=\"4\" "
                             "tesvo=\"6\" />");
    EXPECT_EQ(TextsOf(UnitEditor(saved, nullptr)),
              (FieldTexts{"ΟΡΓΑΝΙΚΗ", "Α & Β", "07", "3", "4", "6"}));

    // Attributes that are missing leave their fields as they were.
    XmlElement partial(period, "<test m=\"9\" s=\"ΣΧΟΛΕΙΟ\" />");
    // Only s and m are present, so type and points stay empty while days and presence keep "0" and
    // "5".
    EXPECT_EQ(TextsOf(UnitEditor(partial, nullptr)),
              (FieldTexts{"", "ΣΧΟΛΕΙΟ", "9", "0", "5", ""}));

    // Without a school nothing is read.
    XmlElement noSchool(period, "<test t=\"ΟΡΓΑΝΙΚΗ\" m=\"9\" />");
    EXPECT_EQ(TextsOf(UnitEditor(noSchool, nullptr)), (FieldTexts{"", "", "", "0", "5", ""}));
}

TEST_F(UnitEditorTest, ThePrefectureListStartsWithItsPrompt) {
    UnitEditor editor(newUnit, BuiltInCatalogue());
    ASSERT_TRUE(editor.HasCatalogue());
    const auto& prefectures = editor.PrefectureEntries();
    // 56 entries: the prompt at 0, then 55 prefectures from ΑΘΗΝΑ at 1 to ΧΙΟΣ at 55.
    ASSERT_EQ(prefectures.size(), 56u);
    EXPECT_EQ(prefectures[0], "Επιλέξτε ΠΥΣΔΕ...");
    EXPECT_EQ(prefectures[1], "ΑΘΗΝΑ");
    EXPECT_EQ(prefectures[55], "ΧΙΟΣ");
    // Until a prefecture is chosen, the selection is the prompt at 0 and no school list is built.
    EXPECT_EQ(editor.SelectedPrefecture(), 0);
    EXPECT_TRUE(editor.SchoolEntries().empty());
}

TEST_F(UnitEditorTest, ChoosingAPrefectureListsItsSchoolsWithTheirPoints) {
    UnitEditor editor(newUnit, BuiltInCatalogue());
    // Each school shows as letter - name - points, between the prompt at 0 and a closing line at
    // the end; choosing a prefecture resets the school selection to the prompt.
    editor.ChoosePrefecture(EntryIndex(editor.PrefectureEntries(), "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ"));
    EXPECT_EQ(editor.SchoolEntries(),
              (std::vector<std::string>{"Επιλέξτε Σχολείο...", "Α - ΑΙΤΩΛΙΚΟ - 4",
                                        "Α - ΠΛΑΤΑΝΟΣ - 10", "Περισσότερα σχολεία στην πορεία!"}));
    EXPECT_EQ(editor.SelectedSchool(), 0);

    // A prefecture without known schools still gets the prompt and the closing line.
    editor.ChoosePrefecture(EntryIndex(editor.PrefectureEntries(), "ΑΡΤΑ"));
    EXPECT_EQ(
        editor.SchoolEntries(),
        (std::vector<std::string>{"Επιλέξτε Σχολείο...", "Περισσότερα σχολεία στην πορεία!"}));

    // The prompt, or no selection, empties the school list.
    for (int entry : {0, -1}) {
        // Prefecture 2 is chosen first so that the school list is not already empty when the
        // prompt or -1 is chosen.
        editor.ChoosePrefecture(2);
        editor.ChoosePrefecture(entry);
        EXPECT_TRUE(editor.SchoolEntries().empty());
    }
}

TEST_F(UnitEditorTest, ChoosingASchoolFillsTheSchoolAndItsPoints) {
    struct Case {
        std::string prefecture;
        std::string entry;
        std::string school;
        std::string points;
    };
    const Case cases[] = {
        {"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ", "Α - ΑΙΤΩΛΙΚΟ - 4", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "4"},
        {"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ", "Α - ΠΛΑΤΑΝΟΣ - 10", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΠΛΑΤΑΝΟΣ ", "10"},
        // A name that holds " - " itself stays whole.
        {"ΘΕΣΣΑΛΟΝΙΚΗ Β", "Γ - ΕΛΕΥΘΕΡΙΟ - ΚΟΡΔΕΛΙΟ - 1",
         "ΘΕΣΣΑΛΟΝΙΚΗ Β - Γ - ΕΛΕΥΘΕΡΙΟ - ΚΟΡΔΕΛΙΟ ", "1"},
        // Points beyond the integer range saturate.
        {"ΚΕΡΚΥΡΑ", "Β - ΠΑΞΩΝ - 4294967295", "ΚΕΡΚΥΡΑ - Β - ΠΑΞΩΝ ", "2147483647"},
        {"ΧΙΟΣ", "Δ - ΨΑΡΑ - 12", "ΧΙΟΣ - Δ - ΨΑΡΑ ", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        UnitEditor editor(newUnit, BuiltInCatalogue());
        // Months are set before choosing, to show that a school choice changes only the school and
        // points fields.
        editor.SetText(UnitField::Months, "3");
        editor.ChoosePrefecture(EntryIndex(editor.PrefectureEntries(), c.prefecture));
        EXPECT_TRUE(editor.ChooseSchool(EntryIndex(editor.SchoolEntries(), c.entry)));
        // The school text is the prefecture, " - ", then the entry up to its last " - ", keeping
        // the space before that hyphen; the points are the text after it. For "Α - ΠΛΑΤΑΝΟΣ - 10"
        // under ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ that gives "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΠΛΑΤΑΝΟΣ " and "10".
        EXPECT_EQ(TextsOf(editor), (FieldTexts{"", c.school, "3", "0", "5", c.points}));
    }
}

TEST_F(UnitEditorTest, ThePromptAndTheClosingLineChooseNoSchool) {
    UnitEditor editor(newUnit, BuiltInCatalogue());
    editor.ChoosePrefecture(EntryIndex(editor.PrefectureEntries(), "ΧΙΟΣ"));
    // Index of the closing line, which is the last school entry; closing + 1 lies past the end of
    // the list.
    const int closing = static_cast<int>(editor.SchoolEntries().size()) - 1;
    // No selection, the prompt, the closing line and a position past the end all return false and
    // leave every field at its starting text.
    for (int entry : {-1, 0, closing, closing + 1}) {
        EXPECT_FALSE(editor.ChooseSchool(entry));
        EXPECT_EQ(TextsOf(editor), (FieldTexts{"", "", "", "0", "5", ""}));
    }
}

TEST_F(UnitEditorTest, WorksWithoutACatalogue) {
    // With a null catalogue both lists stay empty and choosing does nothing, but the texts can
    // still be typed and confirmed, as the tests below do.
    UnitEditor editor(newUnit, nullptr);
    EXPECT_FALSE(editor.HasCatalogue());
    EXPECT_TRUE(editor.PrefectureEntries().empty());
    editor.ChoosePrefecture(1);
    EXPECT_TRUE(editor.SchoolEntries().empty());
    EXPECT_FALSE(editor.ChooseSchool(1));
}

TEST_F(UnitEditorTest, ACatalogueThatIsNotXmlGivesOnlyThePrompt) {
    // The parse result is not null, so HasCatalogue is true, yet it yields no prefectures. Only
    // the prompt is listed, and position 1 lies past the list, leaving the school list empty.
    UnitEditor editor(newUnit, ParseCatalogue("this is not a catalogue"));
    EXPECT_TRUE(editor.HasCatalogue());
    EXPECT_EQ(editor.PrefectureEntries(), (std::vector<std::string>{"Επιλέξτε ΠΥΣΔΕ..."}));
    editor.ChoosePrefecture(1);
    EXPECT_TRUE(editor.SchoolEntries().empty());
}

TEST(ServiceSpan, CountsTwelveMonthsOfThirtyDaysBothEndsIncluded) {
    struct Case {
        CalendarDate start;
        CalendarDate end;
        uint32_t months;
        uint32_t days;
    };
    // Months count 30 days each and both end dates are included. For example, 31 Jan to 1 Mar
    // gives one month and two days, and 30 May to 31 May gives one day, the same as 31 May alone.
    const Case cases[] = {
        {{2010, 9, 1}, {2011, 6, 30}, 10, 0},
        {{2011, 1, 31}, {2011, 3, 1}, 1, 2},
        {{2011, 2, 1}, {2011, 2, 28}, 0, 28},
        {{2011, 5, 31}, {2011, 5, 31}, 0, 1},
        {{2011, 5, 30}, {2011, 5, 31}, 0, 1},
        // More than a year: the months exceed 12 and "OK" will refuse them.
        {{2010, 9, 1}, {2012, 8, 31}, 24, 0},
    };
    for (const Case& c : cases) {
        // An optional; the next test shows it empty when the end comes before the start.
        const auto span = ServiceSpan(c.start, c.end);
        ASSERT_TRUE(span);
        EXPECT_EQ(span->months, c.months);
        EXPECT_EQ(span->days, c.days);
    }
}

TEST(ServiceSpan, NothingWhenTheEndLiesBeforeTheStart) {
    // An end before the start gives no span, not a zero one, whether it is years earlier, across a
    // month end or a single day earlier.
    EXPECT_FALSE(ServiceSpan({2011, 6, 30}, {2010, 9, 1}));
    EXPECT_FALSE(ServiceSpan({2011, 3, 1}, {2011, 2, 28}));
    EXPECT_FALSE(ServiceSpan({2011, 1, 31}, {2011, 1, 30}));
}

TEST_F(UnitEditorTest, DatesFillMonthsAndDays) {
    UnitEditor editor(newUnit, nullptr);
    // ApplyDates writes the span's months and days as texts; 1 Sep 2010 to 30 Jun 2011 gives "10"
    // and "0".
    EXPECT_TRUE(editor.ApplyDates({2010, 9, 1}, {2011, 6, 30}));
    EXPECT_EQ(TextsOf(editor), (FieldTexts{"", "", "10", "0", "5", ""}));
    EXPECT_TRUE(editor.ApplyDates({2011, 1, 31}, {2011, 3, 1}));
    EXPECT_EQ(TextsOf(editor), (FieldTexts{"", "", "1", "2", "5", ""}));
    // Reversed dates return false and keep the texts from the previous call.
    EXPECT_FALSE(editor.ApplyDates({2011, 6, 30}, {2010, 9, 1}));
    EXPECT_EQ(TextsOf(editor), (FieldTexts{"", "", "1", "2", "5", ""}));
}

TEST_F(UnitEditorTest, TheFirstEmptyFieldTakesTheFocusWithoutAMessage) {
    const FieldTexts full = {"ΟΡΓΑΝΙΚΗ", "ΣΧΟΛΕΙΟ", "10", "0", "5", "4"};
    // Each pass empties every field from index empty to the end, so field empty is the first empty
    // one.
    for (size_t empty = 0; empty < kUnitFieldCount; ++empty) {
        SCOPED_TRACE(empty);
        // Every field from `empty` on is empty; the earliest is the one reported.
        FieldTexts texts = full;
        for (size_t i = empty; i < kUnitFieldCount; ++i)
            texts[i].clear();
        UnitEditor editor(newUnit, nullptr);
        Fill(editor, texts);
        // An empty field stops Confirm before any range check. The focus goes to that field, no
        // message is given, no text changes and the unit gets no attribute.
        const UnitConfirmation result = editor.Confirm();
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.focus, static_cast<UnitField>(empty));
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(TextsOf(editor), texts);
        // The fixture's newUnit serves every pass and stays without attributes because no pass is
        // saved.
        EXPECT_EQ(newUnit.AttributeCount(), 0u);
    }
}

TEST_F(UnitEditorTest, NumbersOutOfRangeAreRefusedWithTheirMessage) {
    const std::string months = "Στο πεδίο 'Μήνας' πρέπει να βάλετε από 0 μέχρι 12!";
    const std::string days = "Στο πεδίο 'Μέρες' πρέπει να βάλετε από 0 μέχρι 29!";
    const std::string presence = "Στο πεδίο 'Παρουσία' πρέπει να βάλετε από 1 μέχρι 5!";
    struct Case {
        std::string m, d, p;
        UnitField field;
        std::string message;
    };
    // Months must lie in 0 to 12, days in 0 to 29 and presence in 1 to 5; negative values are
    // refused too.
    const Case cases[] = {
        {"13", "0", "5", UnitField::Months, months},
        {"-1", "0", "5", UnitField::Months, months},
        {"12", "30", "5", UnitField::Days, days},
        {"12", "-5", "5", UnitField::Days, days},
        {"12", "29", "0", UnitField::Presence, presence},
        {"12", "29", "6", UnitField::Presence, presence},
        {"12", "29", "-3", UnitField::Presence, presence},
        // Months are checked before days, days before presence.
        {"99", "99", "9", UnitField::Months, months},
        {"1", "99", "9", UnitField::Days, days},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m + "/" + c.d + "/" + c.p);
        UnitEditor editor(newUnit, nullptr);
        // Type, school and points are always filled here, so only the three numbers decide the
        // outcome.
        Fill(editor, {"ΟΡΓΑΝΙΚΗ", "ΣΧΟΛΕΙΟ", c.m, c.d, c.p, "4"});
        const UnitConfirmation result = editor.Confirm();
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.focus, c.field);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(editor.Text(c.field), ""); // emptied for a new try
        EXPECT_EQ(newUnit.AttributeCount(), 0u);
    }
}

TEST_F(UnitEditorTest, ConfirmingStoresTheSixTextsAsTyped) {
    const FieldTexts cases[] = {
        {"ΟΡΓΑΝΙΚΗ", "ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ - Α - ΑΙΤΩΛΙΚΟ ", "10", "0", "3", "4"},
        // The limits themselves pass, and numbers keep the form they were typed in.
        {"ΩΡΟΜΙΣΘΙΟΣ", "Σ", "12", "29", "1", "0"},
        {"ΔΙΑΘΕΣΗ", "Σ", "07", "00", "05", "015"},
        // Any service type may be typed; the points get no range test.
        {"Ειδική <άδεια> & \"λοιπά\"", "Γυμνάσιο 'Α'", "0", "0", "5", "99999"},
    };
    for (const FieldTexts& texts : cases) {
        SCOPED_TRACE(texts[0]);
        XmlElement unit(period, "<test />");
        // A fresh unit for each case, so the attributes compared are only the ones this Confirm
        // wrote.
        UnitEditor editor(unit, BuiltInCatalogue());
        Fill(editor, texts);
        // A saved Confirm lets go of the catalogue, and HoldsCatalogue then reports false.
        EXPECT_TRUE(editor.Confirm().saved);
        EXPECT_FALSE(editor.HoldsCatalogue());
        // Attributes come out in the fixed order t, s, m, d, p, tesvo with the texts unchanged, so
        // "07" and "015" keep their leading zeros.
        EXPECT_EQ(AttributesOf(unit), (Attributes{{"t", texts[0]},
                                                  {"s", texts[1]},
                                                  {"m", texts[2]},
                                                  {"d", texts[3]},
                                                  {"p", texts[4]},
                                                  {"tesvo", texts[5]}}));
    }
}

TEST_F(UnitEditorTest, ConfirmingAnExistingUnitDropsForeignAttributes) {
    XmlElement unit(period,
                    "<test note=\"x\" tesvo=\"2\" m=\"5\" s=\"ΠΑΛΙΟ\" extra=\"y\" t=\"Τ\" />");
    // The unit has s, so its texts are read; d and p are missing and keep "0" and "5".
    UnitEditor editor(unit, nullptr);
    editor.SetText(UnitField::Months, "6");
    ASSERT_TRUE(editor.Confirm().saved);
    // The attributes are rewritten in the fixed order. note and extra are gone, and the fields
    // left untouched keep the values that were read.
    EXPECT_EQ(AttributesOf(unit),
              (Attributes{
                  {"t", "Τ"}, {"s", "ΠΑΛΙΟ"}, {"m", "6"}, {"d", "0"}, {"p", "5"}, {"tesvo", "2"}}));
}

TEST_F(UnitEditorTest, LeavingWithoutConfirmingChangesNothing) {
    XmlElement unit(period, "<test s=\"ΠΑΛΙΟ\" m=\"5\" foreign=\"1\" />");
    const Attributes before = AttributesOf(unit);
    {
        // The editor lives only inside this block, so its destruction before the checks is shown
        // to write nothing either.
        UnitEditor editor(unit, BuiltInCatalogue());
        // Months "13" makes this Confirm refuse.
        Fill(editor, {"ΟΡΓΑΝΙΚΗ", "ΝΕΟ", "13", "0", "5", "4"});
        EXPECT_FALSE(editor.Confirm().saved); // refused: still nothing written
        EXPECT_TRUE(editor.HoldsCatalogue());
        // Choosing a prefecture and a school changes only the editor's texts, not the unit.
        editor.ChoosePrefecture(2);
        editor.ChooseSchool(1);
        editor.ReleaseCatalogue();
        EXPECT_FALSE(editor.HoldsCatalogue());
    }
    EXPECT_EQ(AttributesOf(unit), before);
    // The unit was built under the period but never added to it, and the editor does not add it.
    EXPECT_EQ(period->ChildCount(), 0u);
}

} // namespace
} // namespace tesvo
