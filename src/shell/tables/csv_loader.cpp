// Loading a table by resource path: the scrambled byte resource, or the plain
// CSV file in development mode. Kept apart from the text reader so that the
// table build tool needs neither the resource store nor the log.
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/scramble.h"
#include "shell/tables/txt_file_encoder.h"

namespace qv {

namespace {

std::string ReadTableText(const std::string& cfgName, bool isFullName) {
    if (paths::DevMode()) {
        const std::string file =
            isFullName ? cfgName : paths::ProjectDir() + "/Assets/Game/Config/" + cfgName + ".csv";
        auto bytes = ReadFileBytes(file);
        if (!bytes) throw TableError(cfgName, "cannot read the table file " + file);
        try {
            return TxtFileEncoder::DecodeToUtf8(*bytes);
        } catch (const EncodingError& e) {
            throw TableError(cfgName, std::string(e.what()) + " (" + file + ")");
        }
    }
    auto bytes = Resources::Get().Bytes(cfgName);
    if (!bytes) throw TableError(cfgName, "the table resource is missing");
    Util::Unscramble(*bytes);
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void CSVReader::LineBreaks(SdTable& table) {
    std::vector<std::pair<int32_t, SdRecord>> changed;
    for (const auto& [key, row] : table) {
        bool any = false;
        SdRecord r;
        for (const auto& [column, text] : row) {
            std::string t = text;
            for (char& c : t)
                if (c == '^') {
                    c = '\n';
                    any = true;
                }
            r.Set(column, std::move(t));
        }
        if (any) changed.emplace_back(key, std::move(r));
    }
    for (auto& [key, r] : changed) table.Set(key, std::move(r));
}

SdTable CSVReader::LoadExcelFormTxt(const std::string& cfgName, std::vector<std::string>* outhead,
                                    bool isFullName) {
    try {
        SdTable t = ExplainString(ReadTableText(cfgName, isFullName), outhead, cfgName);
        LineBreaks(t);
        return t;
    } catch (const TableError& e) {
        log::Error(e.what());
        throw;
    }
}

}  // namespace qv
