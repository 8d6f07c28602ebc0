#pragma once
// The updater's texts in English and Greek, the count of file statuses, the summary
// of a run and the download progress text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "update/UpdateRequest.h"

namespace tesvo {

struct UpdateTextSet {
    const char* title;     // 101 / 601
    const char* checking;  // 102 / 602
    const char* completed; // 103 / 603
    const char* summary;   // 104 / 604: total, updated, total, failed, total, kept, total, closing
    const char* noneUpdated; // 105 / 605
    const char* updated;     // 106 / 606: ends with the question whether to close the program
    const char* failed;      // 107 / 607
};

const UpdateTextSet& EnglishUpdateTexts();
const UpdateTextSet& GreekUpdateTexts();
// "GR" gives the Greek set; anything else the English one, and the language becomes "EN".
const UpdateTextSet& ChooseUpdateTexts(std::string& language);

struct StatusCounts {
    unsigned total = 0;
    unsigned updated = 0; // status 0
    unsigned failed = 0;  // status 1
    unsigned kept = 0;    // every other status
};

StatusCounts CountStatuses(const std::vector<UpdateFile>& files);

// None updated and none failed: 105; some updated and none failed: 106; any failed: 107.
const char* ClosingText(const UpdateTextSet& texts, const StatusCounts& counts);
// The summary shown at the end of an update run.
std::string FormatSummary(const UpdateTextSet& texts, const StatusCounts& counts);

// "Downloading: <description> <received KB>/<length KB> KB...<percent>%".
std::string DownloadProgressText(std::string_view description, uint64_t received, uint64_t length);
// Received × 100 ÷ length, at most 100; 0 for an empty length.
unsigned DownloadPercent(uint64_t received, uint64_t length);
// The window title while the taskbar shows progress: "<percent>% - <title>".
std::string ProgressTitle(unsigned percent, std::string_view title);

} // namespace tesvo
