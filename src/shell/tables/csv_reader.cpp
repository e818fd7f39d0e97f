/*
 * Builds an SdTable from the text of a comma-separated table. The text is first cut into numbered
 * line views, the first three of which serve as the header; each later line is then walked cell by
 * cell, with one seek position passed from getSeg call to getSeg call until it reaches the end of
 * the line. getSeg knows neither table nor line number, so ExplainString completes its errors. The
 * table is built in a local value, so a throw hands the caller nothing half read.
 */
#include "shell/tables/csv_reader.h"

#include "shell/tables/number_text.h"

namespace qv {

namespace {

// The text is a view into the caller's buffer, so a Line must not outlive it.
struct Line {
    std::string_view text;
    int number;  // physical line number, from 1
};

// Splits at every CR and LF and drops empty lines. A CR LF pair counts as one
// line break for the line numbers shown in errors.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    // The index runs one past the last character so that the end of the text closes a line as a
    // break does; a last row without a line feed is kept.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) lines.push_back({text.substr(start, i - start), number});
        if (!end && (text[i] == '\n' || i + 1 == text.size() || text[i + 1] != '\n')) ++number;
        start = i + 1;
    }
    return lines;
}

// A trailing comma yields a last, empty name: "id,a," gives three columns.
std::vector<std::string> SplitHeader(std::string_view line) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            names.emplace_back(line.substr(start));
            return names;
        }
        names.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::string CSVReader::getSeg(std::size_t& seek, std::string_view line) {
    if (seek >= line.size()) {
        seek = line.size();
        return {};
    }
    if (line[seek] == '"') {
        std::size_t start = seek + 1;
        std::size_t q = start;
        while (true) {
            q = line.find('"', q);
            if (q == std::string_view::npos)
                throw TableError({}, "quoted cell is never closed", std::string(line));
            // Only a quote before a comma or the line end closes the cell. For "a"b",c the quote
            // before b is skipped, the cell is a"b and seek lands on c.
            if (q + 1 == line.size() || line[q + 1] == ',') break;
            ++q;
        }
        // Steps over the closing quote and the comma; the clamp covers a quote that ends the line.
        seek = q + 2 < line.size() ? q + 2 : line.size();
        return std::string(line.substr(start, q - start));
    }
    std::size_t comma = line.find(',', seek);
    std::string cell;
    if (comma == std::string_view::npos) {
        cell = line.substr(seek);
        seek = line.size();
    } else {
        cell = line.substr(seek, comma - seek);
        seek = comma + 1;
    }
    return cell;
}

SdTable CSVReader::ExplainString(std::string_view text, std::vector<std::string>* outhead,
                                 std::string_view tableName) {
    const std::string name(tableName);
    // A byte-order mark is not part of the first column name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<Line> lines = SplitLines(text);
    if (lines.size() < 3)
        throw TableError(name, "expected 3 header lines, found " + std::to_string(lines.size()));
    const std::vector<std::string> columns = SplitHeader(lines[0].text);

    SdTable table;
    for (std::size_t li = 3; li < lines.size(); ++li) {
        const Line& line = lines[li];
        auto fail = [&](const std::string& why) {
            return TableError(name, why, std::string(line.text), line.number);
        };
        std::size_t seek = 0;
        SdRecord record;
        int32_t key = 0;
        try {
            std::string keyCell = getSeg(seek, line.text);
            auto parsed = Util::ParseInt32(keyCell);
            if (!parsed) throw fail("row key \"" + keyCell + "\" is not a 32-bit integer");
            key = *parsed;
            // Column 0 belongs to the key, so cells start at 1. A short row ends the loop early
            // and its remaining columns stay absent from the record.
            for (std::size_t col = 1; seek < line.text.size(); ++col) {
                std::string cell = getSeg(seek, line.text);
                if (col >= columns.size())
                    throw fail("row has more cells than the " + std::to_string(columns.size()) +
                               " columns");
                record.Set(columns[col], std::move(cell));
            }
        } catch (const TableError& e) {
            // Errors made by fail already carry a line number and pass through; those from getSeg
            // have 0 and are rebuilt with table, line and number.
            if (e.lineNo() > 0) throw;
            throw fail(e.reason());
        }
        table.Set(key, std::move(record));
    }
    // Filled last, so a failed read leaves the caller's vector untouched.
    if (outhead) {
        outhead->clear();
        for (int i = 0; i < 3; ++i) outhead->emplace_back(lines[i].text);
    }
    return table;
}

}  // namespace qv
