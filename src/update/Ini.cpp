/*
 * Reads and writes one key of INI text. SplitLines records each line as offsets into the original
 * text, Find walks those lines for the section and the key, and IniValue extracts the value while
 * WithIniValue splices a new "key=value" line into copies of the untouched text. Every line it
 * does not replace is copied byte for byte, its line breaks included.
 */
#include "update/Ini.h"

#include <vector>

namespace tesvo {
namespace {

// A leading UTF-8 mark is skipped so that it does not become part of the first line's content.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    // Only space, tab, CR and LF count as blanks.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Case is folded for ASCII letters only; any other byte, such as each byte of a UTF-8 Greek name,
// must match exactly.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// One line of the text: where it starts, how long it is without its line break, and
// where the next line starts.
struct Line {
    size_t start;
    size_t length;
    size_t next;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    // Offsets stay relative to the whole text, mark included. For example, "a\r\nb" gives {0,1,3}
    // and {3,1,4}; an empty text gives no lines, and a final line break adds no empty last line.
    size_t start = text.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        size_t length = stop - start;
        if (length > 0 && text[start + length - 1] == '\r')
            --length;
        lines.push_back({start, length, end == std::string_view::npos ? text.size() : end + 1});
        start = lines.back().next;
    }
    return lines;
}

// A line "[name]": the section's name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    // Without a closing ']' the rest of the line is the name. For example, "[ Main ] ; x" gives
    // "Main" and "[Main" also gives "Main".
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    return Trim(
        line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return line.empty() || line.front() == ';';
}

std::string_view KeyOf(std::string_view line) {
    // A line without '=' is all key.
    return Trim(line.substr(0, line.find('=')));
}

std::string_view ValueOf(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    std::string_view value = Trim(line.substr(equals + 1));
    // Quotes are removed only when both ends carry the same one. For example, ` k = "a b" ` gives
    // `a b`, while `'x"` is kept as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Where the key's line is, or where the section ends, in `lines`.
struct Place {
    std::optional<size_t> sectionLine;
    std::optional<size_t> keyLine;
    size_t lastLineOfSection = 0; // the last line with content, the header at least
};

Place Find(std::string_view text, const std::vector<Line>& lines, std::string_view section,
           std::string_view key) {
    Place place;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = text.substr(lines[i].start, lines[i].length);
        if (const auto name = SectionName(line)) {
            // A header met after the wanted section was found ends the search.
            if (place.sectionLine && inside)
                break; // the section ended; only its first occurrence counts
            inside = SameNameNoCase(*name, section);
            if (inside) {
                place.sectionLine = i;
                place.lastLineOfSection = i;
            }
            continue;
        }
        // Lines outside the section, blank lines and comments never move lastLineOfSection. An
        // added key therefore lands after the last entry, ahead of trailing blanks and comments.
        if (!inside || IsComment(line))
            continue;
        place.lastLineOfSection = i;
        // The first matching key wins when a key repeats.
        if (SameNameNoCase(KeyOf(line), key)) {
            place.keyLine = i;
            break;
        }
    }
    return place;
}

} // namespace

std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const Place place = Find(text, lines, section, key);
    if (!place.keyLine)
        return std::nullopt;
    const Line& line = lines[*place.keyLine];
    return std::string(ValueOf(text.substr(line.start, line.length)));
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::vector<Line> lines = SplitLines(text);
    const Place place = Find(text, lines, section, key);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::string out;
    // The new entry is written without blanks or quotes. It takes the key's spelling as passed,
    // and the old line's break is kept.
    if (place.keyLine) {
        const Line& line = lines[*place.keyLine];
        out.append(text.substr(0, line.start));
        out.append(entry);
        out.append(text.substr(line.start + line.length));
        return out;
    }
    if (place.sectionLine) {
        // For example, "[A]\r\nx=1\r\n\r\n[B]" with y=2 in A gives "[A]\r\nx=1\r\ny=2\r\n\r\n[B]".
        const Line& after = lines[place.lastLineOfSection];
        out.append(text.substr(0, after.start + after.length));
        out.append("\r\n");
        out.append(entry);
        // The line break that ended the section's last line now ends the new one.
        if (after.start + after.length < text.size())
            out.append(text.substr(after.start + after.length));
        else
            out.append("\r\n");
        return out;
    }
    out.append(text);
    // A line break is added only when the text does not already end with one. Empty text gets no
    // leading break.
    if (!out.empty() && out.back() != '\n')
        out.append("\r\n");
    out.append("[" + std::string(section) + "]\r\n" + entry + "\r\n");
    return out;
}

} // namespace tesvo
