// quivra-tables: the table build tool.
//
//   quivra-tables pack SRC DST    CSV table -> scrambled resource
//   quivra-tables unpack SRC DST  scrambled resource -> table text (UTF-8)
//   quivra-tables dump FILE       a table (.csv, or a scrambled resource) as JSON
//   quivra-tables check DIR       every table of a folder through the game's own
//                                 checks; each problem as "table:row:column: message"
//
// pack reads the CSV in any of the encodings development mode accepts and
// stores it as UTF-8; it refuses a table that does not read, so a bad table
// fails the build with its line. Outputs are written whole or not at all.
// Exit status: 0 on success, 1 on any error (message on stderr) or any problem
// found by check, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "shell/tables/csv_reader.h"
#include "shell/tables/scramble.h"
#include "shell/tables/txt_file_encoder.h"
#ifdef QV_TABLES_CHECK
#include "tools/tables/check.h"
#endif

namespace fs = std::filesystem;

namespace {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ToolError("cannot open " + file);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError("cannot read " + file);
    return data;
}

// Writes next to the target and renames, so a failed run leaves no half file.
void WriteAll(const std::string& file, const std::vector<uint8_t>& data) {
    fs::path target(file);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path tmp = target;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw ToolError("cannot write " + tmp.string());
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            throw ToolError("cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw ToolError("cannot replace " + file);
    }
}

bool IsPlainTable(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".csv";
}

std::string PlainText(const std::string& file) {
    try {
        return qv::TxtFileEncoder::DecodeToUtf8(ReadAll(file));
    } catch (const qv::EncodingError& e) {
        throw ToolError(file + ": " + e.what());
    }
}

std::string UnpackedText(const std::string& file) {
    std::vector<uint8_t> data = ReadAll(file);
    qv::Util::Unscramble(data);
    return std::string(data.begin(), data.end());
}

int Pack(const std::string& src, const std::string& dst) {
    std::string text = PlainText(src);
    qv::CSVReader::ExplainString(text, nullptr, src);  // refuses a bad table
    if (text.empty()) throw ToolError(src + ": empty table file");
    WriteAll(dst, qv::Util::Scramble(std::span<const uint8_t>(
                      reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    return 0;
}

int Unpack(const std::string& src, const std::string& dst) {
    std::string text = UnpackedText(src);
    WriteAll(dst, std::vector<uint8_t>(text.begin(), text.end()));
    return 0;
}

int Dump(const std::string& file) {
    std::string text = IsPlainTable(file) ? PlainText(file) : UnpackedText(file);
    qv::SdTable table = qv::CSVReader::ExplainString(text, nullptr, file);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [key, record] : table) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::object();
        for (const auto& [column, cell] : record) cells[column] = cell;
        rows.push_back({{"key", key}, {"cells", std::move(cells)}});
    }
    std::cout << rows.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}

int Usage() {
    std::cerr << "usage: quivra-tables pack SRC DST | unpack SRC DST | dump FILE | check DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
        if (args.size() == 3 && args[0] == "unpack") return Unpack(args[1], args[2]);
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
#ifdef QV_TABLES_CHECK
        if (args.size() == 2 && args[0] == "check") {
            const int problems = qvtools::CheckTables(args[1], std::cout);
            std::cerr << "quivra-tables: " << problems << (problems == 1 ? " problem" : " problems")
                      << " in " << args[1] << "\n";
            return problems == 0 ? 0 : 1;
        }
#endif
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "quivra-tables: " << e.what() << "\n";
        return 1;
    }
}
