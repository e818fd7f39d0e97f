#include "tools/tables/check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "app/composition_root.h"
#include "platform/core/log.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/table_check.h"
#include "shell/tables/txt_file_encoder.h"

namespace fs = std::filesystem;

namespace qvtools {

namespace {

struct Counter {
    std::ostream& out;
    int n = 0;
    void Line(const std::string& table, const std::string& row, const std::string& column,
              const std::string& message) {
        out << table << ":" << row << ":" << column << ": " << message << "\n";
        ++n;
    }
    void Cell(const qv::CellError& e) {
        Line(e.table(), std::to_string(e.row()), e.column(), e.message());
    }
};

// The table file as a table; a problem (missing file, a line that does not
// read) is counted and gives none.
std::optional<qv::SdTable> Read(const fs::path& file, const std::string& name, Counter& c) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        c.Line(name, "-", "-", "no table file " + file.string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    try {
        return qv::CSVReader::ExplainString(qv::TxtFileEncoder::DecodeToUtf8(bytes), nullptr, name);
    } catch (const qv::TableError& e) {
        c.Line(name, e.lineNo() > 0 ? "line " + std::to_string(e.lineNo()) : "-", "-", e.reason());
    } catch (const std::exception& e) {
        c.Line(name, "-", "-", e.what());
    }
    return std::nullopt;
}

}  // namespace

int CheckTables(const std::string& dir, std::ostream& out) {
    Counter c{out};
    if (!fs::is_directory(dir)) {
        c.Line("-", "-", "-", "no folder " + dir);
        return c.n;
    }
    // The receivers log what they leave out; here it is printed instead.
    qv::log::SetSink([](qv::log::Level, std::string_view) {});
    qv::BuildCompositionRoot();
    qv::TableProblems::Clear();

    std::vector<std::string> names;
    if (fs::exists(fs::path(dir) / "lg.csv")) names.push_back("lg");  // only in the main folder
    for (std::string& n : qv::StaticDataMgr::LoadOrder(false, 0)) names.push_back(std::move(n));
    // Both modes' chapters ship; the game reads the one its mode plays.
    names.insert(std::find(names.begin(), names.end(), "chapters") + 1, "chapters_h");

    for (const std::string& name : names) {
        std::optional<qv::SdTable> t = Read(fs::path(dir) / (name + ".csv"), name, c);
        if (!t) continue;
        // Rows left out first, then what stopped the table.
        std::optional<qv::CellError> cell;
        std::string stop;
        if (const auto* receive = qv::StaticDataMgr::GetReceiver(name)) {
            try {
                (*receive)(*t);
            } catch (const qv::CellError& e) {
                cell = e;
            } catch (const qv::TableError& e) {
                stop = e.reason();
            } catch (const std::exception& e) {
                stop = e.what();
            }
        }
        for (const qv::CellError& e : qv::TableProblems::Take()) c.Cell(e);
        if (cell) c.Cell(*cell);
        if (!stop.empty()) c.Line(name, "-", "-", stop);
    }
    qv::log::SetSink(nullptr);
    return c.n;
}

}  // namespace qvtools
