/*
 * Turns a chart descriptor into the chart XML, saves it to a fresh temporary file, and builds the
 * movie URL that points the chart component at its style folder and that file. ReadMovieUrl takes
 * such a URL apart again. BuildChartDocument is the one place the XML is laid out, so ChartXmlText
 * and WriteChart give the same text. WriteChart must run for a chart before another chart's update
 * names it, because the update's URL is the other descriptor's xmlPath, which only WriteChart
 * fills.
 */
#include "charts/ChartDescriptor.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/Files.h"
#include "base/Text.h"
#include "xml/Xml.h"

namespace tesvo::charts {

namespace {

std::string FileUrl(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file://" + path;
}

// Falls back to "." when the working directory cannot be read, so the URL still has a folder.
std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : PathToUtf8(current);
}

// The parent takes ownership of the new element through AddChild, and the returned pointer is what
// callers use to add attributes and children.
XmlElement* AddElement(XmlElement& parent, std::string_view name) {
    return parent.AddChild(std::make_unique<XmlElement>(&parent, name, true));
}

XmlElement* AddTextElement(XmlElement& parent, std::string_view name, std::string_view text) {
    XmlElement* element = AddElement(parent, name);
    // Empty text adds no text node, which leaves an empty element.
    if (!text.empty())
        element->AddText(text, 0);
    return element;
}

// An empty value leaves the attribute out altogether.
void AddAttributeIfAny(XmlElement& element, std::string_view name, const std::string& value) {
    if (!value.empty())
        element.AddAttribute(name, value);
}

std::string FormatInteger(int32_t value) {
    return std::to_string(value);
}

// The first row is the header: its label goes into a "null" element and each cell's label into a
// "string" element. Every later row puts its label in "string" and each value in "number",
// formatted with precision 1 for percentage charts and 6 otherwise. Label, note and tooltip become
// attributes only when non-empty, so a header cell carries its label twice.
void AddRow(XmlElement& data, const ChartRow& row, bool first, bool asPercentage) {
    XmlElement* element = AddElement(data, "row");
    AddTextElement(*element, first ? "null" : "string", row.label);
    for (const ChartCell& cell : row.cells) {
        const std::string text =
            first ? cell.label : FormatFixed(cell.value, asPercentage ? 1 : 6);
        XmlElement* child = AddTextElement(*element, first ? "string" : "number", text);
        AddAttributeIfAny(*child, "label", cell.label);
        AddAttributeIfAny(*child, "note", cell.note);
        AddAttributeIfAny(*child, "tooltip", cell.tooltip);
    }
}

// Unlike cell attributes, every attribute here is written even when empty; only the body text is
// skipped when empty.
void AddDrawText(XmlElement& draw, const ChartText& text) {
    XmlElement* element = AddElement(draw, "text");
    element->AddAttribute("layer", text.layer);
    element->AddAttribute("transition", text.transition);
    element->AddAttribute("delay", FormatInteger(text.delay));
    element->AddAttribute("duration", FormatInteger(text.duration));
    element->AddAttribute("x", FormatInteger(text.x));
    element->AddAttribute("y", FormatInteger(text.y));
    element->AddAttribute("width", FormatInteger(text.width));
    element->AddAttribute("height", FormatInteger(text.height));
    element->AddAttribute("rotation", FormatInteger(text.rotation));
    element->AddAttribute("font", text.font);
    element->AddAttribute("bold", text.bold ? "true" : "false");
    element->AddAttribute("size", FormatInteger(text.size));
    element->AddAttribute("color", text.color);
    element->AddAttribute("alpha", FormatInteger(text.alpha));
    element->AddAttribute("shadow", text.shadow);
    element->AddAttribute("bevel", text.bevel);
    element->AddAttribute("glow", text.glow);
    element->AddAttribute("blur", text.blur);
    if (!text.text.empty())
        element->AddText(text.text, 0);
}

void AddUpdate(XmlElement& root, const ChartUpdate& update) {
    XmlElement* element = AddElement(root, "update");
    // Without a next chart the url attribute is written empty. With one, it is that descriptor's
    // xmlPath, which stays empty until WriteChart has run for it.
    element->AddAttribute("url", update.nextChart ? update.nextChart->xmlPath : std::string());
    element->AddAttribute("delay", FormatInteger(update.delay));
    element->AddAttribute("timeout", FormatInteger(update.timeout));
    element->AddAttribute("retry", FormatInteger(update.retry));
    element->AddAttribute("mode", update.mode);
    element->AddAttribute("span", update.span);
}

// The chart XML as a document: the elements in the order the chart component reads them.
std::unique_ptr<XmlDocument> BuildChartDocument(const ChartDescriptor& descriptor) {
    // The order is chart_type, then chart_value only for percentages, then chart_data;
    // chart_transition, draw and update follow only when their on flag is set.
    auto document = std::make_unique<XmlDocument>(std::string_view(), XmlDocument::FromText);
    auto root = std::make_unique<XmlElement>(nullptr, "chart", true);
    AddTextElement(*root, "chart_type", descriptor.type);
    if (descriptor.asPercentage)
        AddElement(*root, "chart_value")->AddAttribute("as_percentage", "1");
    XmlElement* data = AddElement(*root, "chart_data");
    for (size_t i = 0; i < descriptor.rows.size(); ++i)
        AddRow(*data, descriptor.rows[i], i == 0, descriptor.asPercentage);
    if (descriptor.transition.on) {
        XmlElement* transition = AddElement(*root, "chart_transition");
        transition->AddAttribute("type", descriptor.transition.type);
        transition->AddAttribute("order", descriptor.transition.order);
        transition->AddAttribute("delay", FormatFixed(descriptor.transition.delay, 1));
        transition->AddAttribute("duration", FormatFixed(descriptor.transition.duration, 1));
    }
    if (descriptor.draw.on) {
        XmlElement* draw = AddElement(*root, "draw");
        for (const ChartText& text : descriptor.draw.texts) {
            // Texts switched off are left out even when the draw block is on; if every text is
            // off, an empty draw element is still written.
            if (text.on)
                AddDrawText(*draw, text);
        }
    }
    if (descriptor.update.on)
        AddUpdate(*root, descriptor.update);
    document->SetRoot(std::move(root));
    // Every document gets this same format, which is what keeps ChartXmlText byte for byte equal
    // to what WriteChart saves.
    XmlFormat format;
    format.indentWithSpaces = 1;
    format.indentCount = 2;
    format.inlineFlags = 1;
    document->SetFormat(format);
    return document;
}

// A fresh name in the temporary folder: the system makes "cx....tmp" unique by
// creating it, and ".xml" is appended so the component sees an XML file.
std::optional<std::filesystem::path> FreshChartFile() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return std::nullopt;
    // Without a reserved name there is no path to return.
    const std::optional<std::filesystem::path> unique = CreateUniqueFile(folder, "cx");
    if (!unique)
        return std::nullopt;
    std::filesystem::path file = *unique;
    file += ".xml";
    // Any file already bearing the ".xml" name is removed, with the error ignored, so that Save
    // writes into an empty place.
    std::filesystem::remove(file, error);
    return file;
}

} // namespace

std::string ComposeMovieUrl(const std::string& folder, const std::string& xmlPath) {
    return FileUrl(folder + "\\charts\\charts.swf") + "?library_path=" +
           FileUrl(folder + "\\charts\\.") + "&xml_source=" + FileUrl(xmlPath);
}

MovieUrlKeys ReadMovieUrl(const std::string& url) {
    // Nothing in the URL is encoded, so a key's value runs to the next key; the chart
    // XML's key comes last and its value runs to the end.
    constexpr std::string_view kLibrary = "?library_path=";
    constexpr std::string_view kSource = "&xml_source=";
    const auto withoutScheme = [](std::string value) {
        constexpr std::string_view kScheme = "file://";
        if (value.compare(0, kScheme.size(), kScheme) == 0)
            value.erase(0, kScheme.size());
        return value;
    };
    MovieUrlKeys keys;
    const size_t library = url.find(kLibrary);
    // xml_source is searched for only from library_path onwards, so a URL laid out as
    // ComposeMovieUrl builds it splits at the right place.
    const size_t source = url.find(kSource, library == std::string::npos ? 0 : library);
    // For the URL in the example above, libraryPath becomes "C:/App/charts/." and xmlSource
    // "C:/T/cx1.xml". A key that is absent leaves its field empty.
    if (library != std::string::npos) {
        const size_t start = library + kLibrary.size();
        const size_t end = source == std::string::npos ? url.size() : source;
        keys.libraryPath = withoutScheme(url.substr(start, end - start));
    }
    if (source != std::string::npos)
        keys.xmlSource = withoutScheme(url.substr(source + kSource.size()));
    return keys;
}

std::string ChartXmlText(const ChartDescriptor& descriptor) {
    return BuildChartDocument(descriptor)->SaveToString();
}

bool WriteChart(ChartHost& host, ChartDescriptor& descriptor) {
    try {
        const std::optional<std::filesystem::path> file = FreshChartFile();
        // The path is stored before anything is written, and left empty when no file could be
        // reserved, so the descriptor and the URL agree even when saving fails.
        descriptor.xmlPath = file ? PathToUtf8(*file) : std::string();
        const std::string folder = descriptor.folder.empty() ? CurrentFolder() : descriptor.folder;
        // The host gets a URL even when no file could be made; the component then finds nothing at
        // it.
        host.movieUrl = ComposeMovieUrl(folder, descriptor.xmlPath);
        if (!file)
            return false;
        // Only a Save result of 1 counts as written.
        return BuildChartDocument(descriptor)->Save(*file) == 1;
    } catch (const std::exception&) {
        return false; // out of memory: the component finds nothing to read
    }
}

} // namespace tesvo::charts
