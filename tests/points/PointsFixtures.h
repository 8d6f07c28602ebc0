#pragma once
// Documents of teachers, periods and units built in memory for the points tests.
#include <memory>
#include <string>
#include <vector>

#include "xml/Xml.h"

namespace tesvo::test {

// A unit's stored texts, as the unit editor writes them.
struct UnitTexts {
    std::string months;
    std::string days;
    std::string presence;
    std::string points;
    std::string school = "ΣΧΟΛΕΙΟ";
    std::string type = "ΟΡΓΑΝΙΚΗ";
};

using PeriodUnits = std::vector<UnitTexts>;

// A document with one teacher (married, kids, syn as given) whose periods hold the
// given units; periods are named 2001, 2002 and so on.
inline std::unique_ptr<XmlDocument> TeacherDocument(const std::vector<PeriodUnits>& periods,
                                                    const std::string& married = "0",
                                                    const std::string& kids = "0",
                                                    const std::string& spouse = "0") {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<root>\n";
    text += "<u n=\"Δοκιμή\" married=\"" + married + "\" kids=\"" + kids + "\" syn=\"" + spouse +
            "\">\n";
    int year = 2001;
    for (const PeriodUnits& units : periods) {
        text += "<y n=\"" + std::to_string(year++) + "\">\n";
        for (const UnitTexts& unit : units)
            text += "<test t=\"" + unit.type + "\" s=\"" + unit.school + "\" m=\"" + unit.months +
                    "\" d=\"" + unit.days + "\" p=\"" + unit.presence + "\" tesvo=\"" +
                    unit.points + "\" />\n";
        text += "</y>\n";
    }
    text += "</u>\n</root>\n";
    return std::make_unique<XmlDocument>(text, XmlDocument::FromText);
}

} // namespace tesvo::test
