#pragma once
// The three list views of the main window as data: column titles and widths and
// rows of cell texts, exactly as the list shows them.
#include <string>
#include <vector>

#include "xml/Xml.h"

namespace tesvo {

struct ViewColumn {
    enum class Fit { Fixed, Contents, ContentsAndHeader };
    std::string title;
    int width = 0; // pixels, before fitting
    Fit fit = Fit::Fixed;
};

struct ViewModel {
    std::vector<ViewColumn> columns;
    std::vector<std::vector<std::string>> rows; // every row has one text per column
};

ViewModel BuildTeachersView(const XmlDocument& doc);
// Periods of teacher `teacherIndex` (from 0) with their points, the empty row,
// "Sum", "Extra" and the last "Sum". An empty model when there is no such teacher.
ViewModel BuildPeriodsView(XmlDocument& doc, size_t teacherIndex);
// Units of period `periodIndex` of that teacher, the empty row and "Sum".
ViewModel BuildUnitsView(XmlDocument& doc, size_t teacherIndex, size_t periodIndex);

// The view as text: the column titles joined by tabs, then each row's cells joined
// by tabs, every line ended by LF.
std::string FormatViewAsText(const ViewModel& view);

// The texts of the selectors' entries between the first and the last, in document
// order: the teachers' `n`, a teacher's periods' `n`, a period's units' `s`
// (missing ones as empty text; nothing is created).
std::vector<std::string> TeacherNames(const XmlDocument& doc);
std::vector<std::string> PeriodNames(const XmlElement* teacher);
std::vector<std::string> UnitSchoolNames(const XmlElement* period);

} // namespace tesvo
