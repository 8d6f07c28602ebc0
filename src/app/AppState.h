#pragma once
// The process-wide state of the program, created at start and torn down at exit.
#include <filesystem>
#include <memory>
#include <string>

#include "stats/StatsPresenter.h"
#include "xml/Xml.h"

namespace tesvo {

// The internal copy buffer of the copy, cut and paste commands.
struct ElementClipboard {
    enum Kind { Empty = 0, Teacher = 1, Period = 2, Unit = 3 };
    Kind kind = Empty;
    std::unique_ptr<XmlElement> element; // a deep copy, owned here
};

struct AppState {
    std::filesystem::path dataFolder;
    std::filesystem::path tempFolder; // no trailing separator
    std::filesystem::path dataFile;
    // The data file's tree; empty after "exit without saving".
    std::unique_ptr<XmlDocument> document;
    // Why the data file is not saved over (it could not be read at start); empty when
    // saving works as usual.
    std::string dataFileProblem;
    ElementClipboard clipboard;
    // Flipped by "Εναλλαγή τρόπου υπολογισμού"; no calculation reads it.
    bool calculationMethod = true;
    // The statistics window's statistic, chart type and chart, kept between its openings.
    StatsState stats;
};

} // namespace tesvo
