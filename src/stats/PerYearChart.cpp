#include "stats/PerYearChart.h"

#include "points/Calculation.h"
#include "xml/Xml.h"

namespace tesvo {

namespace {

std::string PeriodName(XmlElement* period) {
    const XmlAttribute* name = period->FindAttribute("n");
    return name ? name->GetValue() : std::string();
}

} // namespace

charts::ChartDescriptor PerYearChart(XmlElement* teacher, const std::string& chartType) {
    charts::ChartDescriptor chart;
    chart.asPercentage = true;
    chart.type = chartType;
    // The categories' row has no label; the one series is named for the component.
    chart.rows.resize(2);
    chart.rows[1].label = "Results";
    if (teacher) {
        TeacherResult result;
        CalculateTeacher(teacher, result);
        // Points gathered so far: two running sums, as the periods view adds them up.
        float service = 0.0f, hardship = 0.0f;
        for (size_t i = 0; i < result.size() && i < teacher->ChildCount(); ++i) {
            service += result[i].service;
            hardship += result[i].hardship;
            charts::ChartCell cell;
            cell.label = PeriodName(teacher->Child(i));
            cell.value = service + hardship;
            chart.rows[0].cells.push_back(cell);
            chart.rows[1].cells.push_back(cell);
        }
    }
    chart.transition.on = true;
    chart.transition.type = "spin";
    chart.transition.order = "category";
    chart.transition.delay = 0.2f;
    chart.transition.duration = 1.0f;
    return chart;
}

} // namespace tesvo
