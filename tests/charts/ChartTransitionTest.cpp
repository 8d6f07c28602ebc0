/*
 * Checks that SceneAt, sampling a laid-out chart over a spin transition, starts with no data,
 * reveals categories one after another and ends identical to the laid-out scene for every chart
 * type, and that other transitions leave the scene still. It also checks that SceneToSvg writes an
 * escaped standalone SVG the XML reader parses cleanly, and that PaintScene paints a background
 * rectangle before the primitives. Periods builds the shared four-category model, and
 * DataOfCategory counts the data primitives of one category so sampled and laid-out scenes can be
 * compared.
 */
#include "charts/ChartScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "xml/Xml.h"

namespace tesvo::charts {
namespace {

ChartModel Periods(const std::string& type) {
    ChartModel model;
    model.type = type;
    model.asPercentage = true;
    model.categories = {"2001", "2002", "2003", "2004"};
    model.series = {{"Results", {2.5, 7, 7, 12.25}}};
    // The transition is on, of type spin, by category, with 0.2 as its delay and 1.0 as its
    // duration, so TransitionLength is expected to give 0.2 + 1.0 = 1.2.
    model.transition = {true, "spin", "category", 0.2, 1.0};
    return model;
}

int DataOfCategory(const ChartScene& scene, int category) {
    // count_if returns a signed difference type, which is narrowed to int here to match the
    // EXPECT_EQ operands.
    return static_cast<int>(std::count_if(scene.primitives.begin(), scene.primitives.end(), [&](const Primitive& p) {
        return p.role == PrimitiveRole::Data && p.category == category;
    }));
}

TEST(SpinTransition, CategoriesTurnIntoPlaceInOrderAndEndAsLaidOut) {
    for (const std::string& type : ChartTypeNames()) {
        const ChartModel model = Periods(type);
        const ChartScene laidOut = LayOutChart(model, DefaultChartStyle(), 600, 400);
        const double length = TransitionLength(model.transition);
        EXPECT_DOUBLE_EQ(length, 1.2) << type;
        EXPECT_EQ(SceneToSvg(SceneAt(laidOut, model.transition, length)), SceneToSvg(laidOut)) << type;
        // A time far past the length, 60 against 1.2, must also give the final scene, so sampling
        // holds at the end and does not run on.
        EXPECT_EQ(SceneToSvg(SceneAt(laidOut, model.transition, 60)), SceneToSvg(laidOut)) << type;

        // Before the delay no data shows; the axes and the legend are there from the start.
        const ChartScene start = SceneAt(laidOut, model.transition, 0.1);
        for (int category = 0; category < 4; ++category)
            EXPECT_EQ(DataOfCategory(start, category), 0) << type;
        // The sampled scene plus the laid-out Data and DataLabel primitives must equal the
        // laid-out total, so at 0.1 exactly those two roles are missing and nothing else is.
        EXPECT_EQ(start.primitives.size() + static_cast<size_t>(std::count_if(
                      laidOut.primitives.begin(), laidOut.primitives.end(),
                      [](const Primitive& p) { return p.role == PrimitiveRole::Data || p.role == PrimitiveRole::DataLabel; })),
                  laidOut.primitives.size())
            << type;

        // A little after the delay the first category moves and the last has not begun.
        const ChartScene early = SceneAt(laidOut, model.transition, 0.3);
        // At 0.3 only 0.1 has passed since the delay, enough for category 0 to start but not
        // category 3.
        EXPECT_GT(DataOfCategory(early, 0), 0) << type;
        EXPECT_EQ(DataOfCategory(early, 3), 0) << type;
        EXPECT_NE(SceneToSvg(early), SceneToSvg(laidOut)) << type;
        // Near the end every category shows, the last one still turning.
        const ChartScene late = SceneAt(laidOut, model.transition, 1.1);
        for (int category = 0; category < 4; ++category)
            EXPECT_EQ(DataOfCategory(late, category), DataOfCategory(laidOut, category)) << type;
        // Every category has all its data primitives, yet the output still differs because the
        // last category is still turning.
        EXPECT_NE(SceneToSvg(late), SceneToSvg(laidOut)) << type;
    }
}

TEST(SpinTransition, OnlyAnOnSpinWithADurationAnimates) {
    const ChartScene laidOut = LayOutChart(Periods("column"), DefaultChartStyle(), 600, 400);
    // Each entry breaks one condition: the transition is off, the type is not spin, or the
    // duration is zero.
    const ChartTransition still[] = {
        {false, "spin", "category", 0.2, 1.0},
        {true, "slide_left", "category", 0.2, 1.0},
        {true, "spin", "category", 0.2, 0},
    };
    for (const ChartTransition& transition : still) {
        EXPECT_EQ(TransitionLength(transition), 0) << transition.type;
        EXPECT_EQ(SceneToSvg(SceneAt(laidOut, transition, 0)), SceneToSvg(laidOut)) << transition.type;
    }
}

TEST(SceneToSvg, AStandaloneDocumentWithTextsEscaped) {
    ChartModel model = Periods("pie");
    model.categories[1] = "<b>&\"Σια\"";
    model.series[0].name = "Μόρια <σύνολο>";
    const std::string svg = SceneToSvg(LayOutChart(model, DefaultChartStyle(), 640, 480));
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;Σια&quot;"), std::string::npos);
    const XmlDocument document(svg, XmlDocument::FromText);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(document.GetStatus(), XmlDocument::Clean);
    EXPECT_EQ(document.GetRoot()->GetName(), "svg");
    ASSERT_NE(document.GetRoot()->FindAttribute("xmlns"), nullptr);
    EXPECT_EQ(document.GetRoot()->FindAttribute("xmlns")->GetValue(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(document.GetRoot()->FindAttribute("width")->GetValue(), "640");
}

TEST(PaintScene, TheBackgroundFirstThenEveryPrimitiveInOrder) {
    class Recorder : public ChartPainter {
    public:
        void Paint(const Primitive& primitive) override { painted.push_back(primitive); }
        std::vector<Primitive> painted;
    };
    ChartScene scene = LayOutChart(Periods("bar"), DefaultChartStyle(), 300, 200);
    scene.background = {1, 2, 3, 255};
    Recorder recorder;
    PaintScene(scene, recorder);
    // The count is one more than the scene's primitives because the background is painted as an
    // extra rectangle.
    ASSERT_EQ(recorder.painted.size(), scene.primitives.size() + 1);
    const Primitive& background = recorder.painted.front();
    EXPECT_EQ(background.kind, PrimitiveKind::Rectangle);
    EXPECT_EQ(background.fill, scene.background);
    EXPECT_EQ(background.rect.width, 300);
    EXPECT_EQ(background.rect.height, 200);
    // Text is compared at offset i + 1 to confirm the primitives arrive in scene order after the
    // background.
    for (size_t i = 0; i < scene.primitives.size(); ++i)
        EXPECT_EQ(recorder.painted[i + 1].text, scene.primitives[i].text);
}

} // namespace
} // namespace tesvo::charts
