#pragma once
// The per-year statistic of one teacher as a chart descriptor: the periods as
// categories and, for each, the points gathered up to and including it.
#include <string>

#include "charts/ChartDescriptor.h"

namespace tesvo {

class XmlElement;

// Fills rows and transition for `teacher` (a child of the document's root) and sets
// the chart type; folder, parent, colour and box stay for the caller. The value of a
// period is the running sum of service points plus the running sum of hardship points
// over the periods up to it, as the points calculation gives them.
charts::ChartDescriptor PerYearChart(XmlElement* teacher, const std::string& chartType);

} // namespace tesvo
