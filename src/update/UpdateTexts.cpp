/*
 * Holds the English and Greek text sets and turns a run's results into text. CountStatuses sorts
 * each file into updated, failed or kept. ClosingText picks the closing paragraph from those
 * counts, and FormatSummary fills the summary pattern with the counts and that paragraph.
 * FillPattern replaces printf-style formatting, so every value arrives already as a string.
 */
#include "update/UpdateTexts.h"

#include <initializer_list>

namespace tesvo {
namespace {

#define TESVO_RIGHTS_EN "\r\n\u00A9 Vintar. All rights reserved."
#define TESVO_RIGHTS_GR "\r\n\u00A9 Vintar. Με την επιφύλαξη παντός δικαιώματος."

// The initialisers follow the field order of UpdateTextSet: title, checking, completed, summary,
// noneUpdated, updated, failed.
const UpdateTextSet kEnglish = {
    "Vintar Update",
    "Checking for updates...",
    "Update process completed!",
    "Total files: \t%u\r\nFiles updated: \t%u/%u\r\nFiles failed: \t%u/%u\r\nFiles kept: "
    "\t%u/%u\r\n\r\n%s",
    "No files need to be updated! Try again after a few days!\r\n\r\nThank you for using "
    "Vintar Update!" TESVO_RIGHTS_EN,
    "Files updated successfully!\r\n\r\nThank you for using Vintar Update!" TESVO_RIGHTS_EN
    "\r\n\r\nDo you want to exit the application now so the updates can be applied?",
    "There were errors in the update process. Please try again later!\r\n\r\nThank you for "
    "using Vintar Update!" TESVO_RIGHTS_EN,
};

const UpdateTextSet kGreek = {
    "Vintar Update",
    "Έλεγχος για updates...",
    "Η διαδικασία ολοκληρώθηκε!",
    "Αρχεία: \t%u\r\nΑνανεώθηκαν: \t%u/%u\r\nΑπέτυχαν: \t%u/%u\r\nΧωρίς αλλαγή: \t%u/%u\r\n\r\n%s",
    "Δεν χρειάστηκε να αναβαθμιστούν αρχεία! Δοκιμάστε πάλι μετά από μερικές μέρες!\r\n\r\n"
    "Ευχαριστούμε που χρησιμοποιήσατε το Vintar Update!" TESVO_RIGHTS_GR,
    "Τα αρχεία αναβαθμίστηκαν!\r\n\r\nΕυχαριστούμε που χρησιμοποιήσατε το Vintar "
    "Update!" TESVO_RIGHTS_GR "\r\n\r\nΘέλετε να τερματίσετε το πρόγραμμα για να "
    "πραγματοποιηθεί η ενημέρωση?",
    "Υπήρξαν λάθη στην διαδικασία αναβάθμισης! Παρακαλώ δοκιμάστε αργότερα!\r\n\r\n"
    "Ευχαριστούμε που χρησιμοποιήσατε το Vintar Update!" TESVO_RIGHTS_GR,
};

#undef TESVO_RIGHTS_EN
#undef TESVO_RIGHTS_GR

// Fills the "%u" and "%s" of `pattern` in order with `values` (already text); "%%"
// is a percent sign.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string> values) {
    // The type letter is not matched against the value. Any value fills the next "%u" or "%s".
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A "%" as the last character, or one followed by another letter, is copied as it is.
        if (c == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            // Once the values run out, further "%u" and "%s" stay in the text literally. Extra
            // values are ignored.
            if ((kind == 'u' || kind == 's') && next != values.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string Number(uint64_t value) {
    return std::to_string(value);
}

} // namespace

const UpdateTextSet& EnglishUpdateTexts() {
    return kEnglish;
}

const UpdateTextSet& GreekUpdateTexts() {
    return kGreek;
}

// Only exactly "GR" selects Greek; "gr" falls back to English like anything else. The caller's
// language is rewritten to match.
const UpdateTextSet& ChooseUpdateTexts(std::string& language) {
    if (language == "GR")
        return kGreek;
    language = "EN";
    return kEnglish;
}

StatusCounts CountStatuses(const std::vector<UpdateFile>& files) {
    StatusCounts counts;
    for (const UpdateFile& file : files) {
        ++counts.total;
        if (file.status == FileStatus::Updated)
            ++counts.updated;
        else if (file.status == FileStatus::Failed)
            ++counts.failed;
        else
            ++counts.kept;
    }
    return counts;
}

const char* ClosingText(const UpdateTextSet& texts, const StatusCounts& counts) {
    // A single failure outweighs any number of updated files.
    if (counts.failed > 0)
        return texts.failed;
    return counts.updated > 0 ? texts.updated : texts.noneUpdated;
}

std::string FormatSummary(const UpdateTextSet& texts, const StatusCounts& counts) {
    // The total is repeated four times because the pattern shows it before each of the three
    // ratios as well.
    const std::string total = Number(counts.total);
    return FillPattern(texts.summary,
                       {total, Number(counts.updated), total, Number(counts.failed), total,
                        Number(counts.kept), total, ClosingText(texts, counts)});
}

unsigned DownloadPercent(uint64_t received, uint64_t length) {
    if (length == 0)
        return 0;
    // Received beyond the length is clamped to 100. For example, 512 of 2048 gives 25.
    const uint64_t percent = received >= length ? 100 : received * 100 / length;
    return static_cast<unsigned>(percent);
}

std::string DownloadProgressText(std::string_view description, uint64_t received, uint64_t length) {
    // KB values are truncated by integer division. For example, 1536 of 2048 bytes gives
    // "Downloading: X 1/2 KB...75%".
    return FillPattern("Downloading: %s %u/%u KB...%u%%",
                       {std::string(description), Number(received / 1024), Number(length / 1024),
                        Number(DownloadPercent(received, length))});
}

std::string ProgressTitle(unsigned percent, std::string_view title) {
    // For example, 40 and "T" give "40% - T".
    return FillPattern("%u%% - %s", {Number(percent), std::string(title)});
}

} // namespace tesvo
