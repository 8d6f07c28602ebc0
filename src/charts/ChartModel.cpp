/*
 * Parses chart XML text into a ChartModel. ReadChartModel resets the model, requires a "chart"
 * root, then takes the first chart_type, chart_value, chart_data and chart_transition children it
 * finds and fills the matching fields, keeping the defaults for any that are absent. ReadData
 * turns the first "row" into category names and each later row into a series. It then pads them so
 * the categories and every series' values share one length. Small helpers gather an element's
 * text, trim ASCII blanks and fall back when a number is unreadable.
 */
#include "charts/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Text.h"
#include "xml/Xml.h"

namespace tesvo::charts {

namespace {

// Returns the first direct child with exactly this name, or null; any later children with the same
// name are ignored.
XmlElement* FirstChildNamed(const XmlElement& parent, std::string_view name) {
    for (XmlElement* child : parent.Children()) {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

// Concatenates the element's text pieces in order; an element with no text gives an empty string.
std::string TextOf(const XmlElement& element) {
    std::string text;
    for (size_t i = 0; i < element.TextCount(); ++i)
        text += element.Text(i)->GetText();
    return text;
}

// Trailing blanks are popped off first, then the leading ones are skipped with a single substr;
// all-blank text becomes empty.
std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

bool IsTrue(const std::string& value) {
    const std::string text = Trimmed(value);
    // Blank text is false; otherwise "true", "yes" or any text ParseInt32 reads as nonzero counts
    // as true.
    return text == "true" || text == "yes" || (!text.empty() && ParseInt32(text) != 0);
}

double NumberOr(const std::string& text, double fallback) {
    const std::optional<double> value = ParseDecimal(text);
    // A value ParseDecimal rejects, or one that is NaN or infinite, yields the fallback.
    return value && std::isfinite(*value) ? *value : fallback;
}

void ReadData(const XmlElement& data, ChartModel& model) {
    bool first = true;
    for (const XmlElement* row : data.Children()) {
        if (row->GetName() != "row")
            continue;
        // A row's first child names it (nothing for the categories' row); the cells follow.
        if (first) {
            // Cell 0 of the categories' row is skipped; cells from index 1 on become category
            // names.
            for (size_t i = 1; i < row->ChildCount(); ++i)
                model.categories.push_back(TextOf(*row->Child(i)));
            first = false;
            continue;
        }
        ChartSeries series;
        // A row with no children still adds a series, with an empty name and no values.
        if (row->ChildCount() > 0)
            series.name = TextOf(*row->Child(0));
        for (size_t i = 1; i < row->ChildCount(); ++i)
            series.values.push_back(NumberOr(TextOf(*row->Child(i)), 0));
        model.series.push_back(std::move(series));
    }
    // Every series has a value per category and every value a category.
    size_t count = model.categories.size();
    for (const ChartSeries& series : model.series)
        count = std::max(count, series.values.size());
    model.categories.resize(count);
    for (ChartSeries& series : model.series)
        series.values.resize(count, 0.0);
}

void ReadTransition(XmlElement& element, ChartTransition& transition) {
    transition.on = true;
    transition.type = Trimmed(AttributeValue(&element, "type"));
    transition.order = Trimmed(AttributeValue(&element, "order"));
    // A negative or unreadable delay or duration becomes 0.
    transition.delay = std::max(0.0, NumberOr(AttributeValue(&element, "delay"), 0));
    transition.duration = std::max(0.0, NumberOr(AttributeValue(&element, "duration"), 0));
}

} // namespace

const std::vector<std::string>& ChartTypeNames() {
    static const std::vector<std::string> names = {
        "line", "column", "stacked column", "floating column", "3d column", "stacked 3d column",
        "parallel 3d column", "pie", "3d pie", "bar", "stacked bar", "floating bar", "area",
        "stacked area", "candlestick", "scatter", "polar"};
    return names;
}

bool ReadChartModel(std::string_view xmlText, ChartModel& model) {
    // Reset first, so a false return or absent parts leave a default model rather than earlier
    // data.
    model = ChartModel();
    const XmlDocument document(xmlText, XmlDocument::FromText);
    const XmlElement* root = document.GetRoot();
    if (!root || root->GetName() != "chart")
        return false;
    if (const XmlElement* type = FirstChildNamed(*root, "chart_type")) {
        const std::string name = Trimmed(TextOf(*type));
        // A blank chart_type keeps the default "line".
        if (!name.empty())
            model.type = name;
    }
    if (XmlElement* value = FirstChildNamed(*root, "chart_value"))
        model.asPercentage = IsTrue(AttributeValue(value, "as_percentage"));
    if (const XmlElement* data = FirstChildNamed(*root, "chart_data"))
        ReadData(*data, model);
    if (XmlElement* transition = FirstChildNamed(*root, "chart_transition"))
        ReadTransition(*transition, model.transition);
    // True for any "chart" root, even one with none of the known children.
    return true;
}

} // namespace tesvo::charts
