/*
 * Lays a chart model out into a scene of the given size. Pies go straight to the pie layout; every
 * other kind gets a legend strip at the top, then a polar or cartesian layout in the space that
 * remains.
 */
#include <algorithm>

#include "charts/ChartLayoutParts.h"
#include "charts/ChartScene.h"

namespace tesvo::charts {

ChartScene LayOutChart(const ChartModel& model, const ChartStyle& style, double width, double height) {
    ChartScene scene;
    scene.width = std::max(width, 0.0);
    scene.height = std::max(height, 0.0);
    // A style without series colours borrows the default ones, so every series still gets a
    // colour.
    ChartStyle used = style;
    if (used.seriesColours.empty())
        used.seriesColours = DefaultChartStyle().seriesColours;
    layout::SceneWriter out(scene, used);
    // The margin is capped at a quarter of the smaller side: margin 40 in a 200×100 scene gives 25
    // and an area of 150×50 at (25,25).
    const double margin = std::min(used.margin, std::min(scene.width, scene.height) / 4);
    RectF area{margin, margin, std::max(scene.width - 2 * margin, 1.0),
               std::max(scene.height - 2 * margin, 1.0)};
    const layout::ChartKind kind = layout::KindOf(model.type);
    if (kind == layout::ChartKind::Pie || kind == layout::ChartKind::Pie3d) {
        // Each pie carries its series's name above it.
        layout::LayOutPie(out, model, area, kind == layout::ChartKind::Pie3d);
        return scene;
    }
    const double legend = layout::WriteLegend(out, model, area);
    if (legend > 0) {
        // The legend takes at most half the area's height.
        const double taken = std::min(legend + used.fontSize * 0.4, area.height / 2);
        area.y += taken;
        area.height -= taken;
    }
    if (kind == layout::ChartKind::Polar)
        layout::LayOutPolar(out, model, area);
    else
        layout::LayOutCartesian(out, model, kind, area);
    return scene;
}

} // namespace tesvo::charts
