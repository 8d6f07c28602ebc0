#pragma once
// The statistics window's state and logic, without any window: which statistic and
// chart type are current, what a command or a tree choice does, where the tree and
// the chart go, and when the chart is written and its host made anew. The window
// (StatsWindow_win) shows what the presenter tells its StatsView.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "charts/ChartDescriptor.h"
#include "base/ControlPlace.h"

namespace tesvo {

class XmlElement;

// What the statistics window remembers for the whole run, across its openings.
struct StatsState {
    int currentStatistic = 0;       // the last statistic command; 0: none yet
    std::string chartType = "line"; // the chart component's type name
    charts::ChartHost chartHost;    // the movie URL the chart is made from
};

// The chart types of the "Τύπος" menu, by command.
struct ChartTypeEntry {
    int command;
    const char* name;
};
extern const ChartTypeEntry kChartTypes[17];
// The type name of a chart type command; null for any other command.
const char* ChartTypeName(int command);

inline constexpr const char* kStatsNoTeacher =
    "Δεν έχετε επιλέξει εκπαιδευτικό!\r\nΕπιλέξτε ή δημιουργήστε νέο εκπαιδευτικό!";
// The chart's background: white.
inline constexpr uint32_t kStatsChartBackground = 0xFFFFFF;
// The tree and the chart start below the credit line.
inline constexpr int kStatsTop = 82;

struct StatsLayout {
    ControlPlace tree;
    ControlPlace chart; // from kStatsTop down to the bottom, as the tree
};
// The controls' places in a client area of `width` x `height` pixels, below the credit
// line: the tree takes the left fifth and the chart the rest, with the fractions of
// single-precision arithmetic truncated (a fifth is 1 - 0.8 in floats,
// 0.19999998807907104).
StatsLayout LayOutStats(int width, int height);

// What the presenter shows.
class StatsView {
public:
    virtual ~StatsView() = default;
    // An information message owned by the statistics window.
    virtual void Notify(const std::string& text) = 0;
    // Places the tree, and replaces the chart host by a new one at its place made from
    // `movieUrl` (empty: the chart area stays blank) on a white background.
    virtual void ShowLayout(const StatsLayout& layout, const std::string& movieUrl) = 0;
};

// What the window is opened on.
struct StatsSource {
    XmlElement* root = nullptr;    // the document's root element
    std::optional<size_t> teacher; // the main window's teacher, by position
    std::string dataFolder;        // UTF-8; the folder that holds "charts"
};

class StatsPresenter {
public:
    StatsPresenter(StatsState& state, StatsSource source, StatsView& view)
        : state_(state), source_(std::move(source)), view_(view) {}

    // The client area's new size: the controls are placed again and the chart's host
    // is made anew from the current movie URL.
    void OnResized(int width, int height);
    // A command of the window's menu (or Escape, command 2): up to 600 a statistic,
    // above it a chart type for the current statistic.
    void OnCommand(int command);
    // The tree's selection moved to an item with this parameter (0: an inner item).
    void OnTreeSelection(int parameter);

private:
    void BuildStatistic(int statistic, const char* chartType);
    XmlElement* Teacher() const;
    void Layout();

    StatsState& state_;
    StatsSource source_;
    StatsView& view_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace tesvo
