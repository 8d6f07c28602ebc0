// The style file: the component's own small XML format, read from
// "charts\charts_library" beside the data file.
//
//   <chart_style>
//     <series color="#2E6FB7" />      one per series colour, used in turn
//     <axis color="#404040" />
//     <grid color="#DCDCDC" />
//     <text color="#202020" font="Tahoma" size="12" />
//     <margin size="12" />
//   </chart_style>
//
// Colours are "#RRGGBB" or "#RRGGBBAA"; sizes are pixels. Whatever is missing or
// unreadable keeps its built-in value.
#include <algorithm>
#include <optional>

#include "base/Text.h"
#include "charts/ChartScene.h"
#include "xml/Xml.h"

namespace tesvo::charts {

namespace {

std::optional<Rgba> ParseColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigitValue(text[1 + i * 2]);
        const int low = HexDigitValue(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        parts[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

void ReadColour(XmlElement& element, Rgba& colour) {
    if (const std::optional<Rgba> read = ParseColour(AttributeValue(&element, "color")))
        colour = *read;
}

// A size in pixels within sensible bounds; anything else keeps the old one.
void ReadSize(XmlElement& element, double& size, double low, double high) {
    const std::optional<double> read = ParseDecimal(AttributeValue(&element, "size"));
    if (read && *read >= low && *read <= high)
        size = *read;
}

} // namespace

ChartStyle DefaultChartStyle() {
    ChartStyle style;
    style.seriesColours = {
        {46, 111, 183, 255}, {230, 124, 36, 255}, {62, 150, 81, 255},  {199, 57, 62, 255},
        {131, 96, 170, 255}, {140, 97, 60, 255},  {210, 99, 170, 255}, {120, 120, 120, 255},
        {181, 175, 40, 255}, {40, 170, 190, 255},
    };
    return style;
}

ChartStyle ReadChartStyle(std::string_view text) {
    ChartStyle style = DefaultChartStyle();
    const XmlDocument document(text, XmlDocument::FromText);
    const XmlElement* root = document.GetRoot();
    if (!root || root->GetName() != "chart_style")
        return style;
    std::vector<Rgba> series;
    for (XmlElement* element : root->Children()) {
        const std::string name = element->GetName();
        if (name == "series") {
            if (const std::optional<Rgba> colour = ParseColour(AttributeValue(element, "color")))
                series.push_back(*colour);
        } else if (name == "axis") {
            ReadColour(*element, style.axis);
        } else if (name == "grid") {
            ReadColour(*element, style.grid);
        } else if (name == "text") {
            ReadColour(*element, style.text);
            style.fontFamily = AttributeValue(element, "font");
            ReadSize(*element, style.fontSize, 6, 72);
        } else if (name == "margin") {
            ReadSize(*element, style.margin, 0, 200);
        }
    }
    if (!series.empty())
        style.seriesColours = std::move(series);
    return style;
}

} // namespace tesvo::charts
