/*
 * Runs the quivra-tables program through the shell and checks its exit status, its two output
 * streams and the files it writes. Small tables written to a scratch folder cover dump, pack and
 * unpack, including the refusal of a broken table. The check command is run on the shipped tables,
 * first as they are and then on a copy with known faults. For that copy CopyTables has to come
 * first, since Plant rewrites a file in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/built_program.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out, err;
};

// Runs quivra-tables with `args`, capturing stdout and stderr.
class TablesTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_tables_tool_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // With no bytes given, nothing is written and only the path comes back, which suits a file the
    // tool itself is to create. An empty file cannot be made this way.
    std::string File(const std::string& name, const std::string& bytes = {}) {
        fs::path p = dir_ / name;
        if (!bytes.empty()) std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // Binary mode keeps "\r\n" as it is, so contents compare byte for byte. A file that cannot be
    // opened reads as an empty string.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The error stream is sent to a file, which Read picks up once the command has ended, so
    // stdout can be parsed as JSON with nothing mixed in.
    ToolRun Tool(const std::string& args) {
        std::string err = (dir_ / "stderr.txt").string();
        const auto run = qv::test_support::RunShell(
            qv::test_support::BuiltProgram("quivra-tables") + " " + args + " 2>" + err);
        return {run.status, run.out, Read(err)};
    }

    fs::path dir_;
};

// A table with the awkward cases in one place: "\r\n" line ends, a blank line among the header
// lines, a quoted cell holding a comma and quotes, empty cells, and key 3 used twice, the second
// time by a row that stops after the name.
const char kGood[] =
    "id,name,desc,hp\r\nint,string,string,int\r\n\r\nheroes\r\n"
    "3,ann,\"brave, \"bold\"\",100\r\n1,bo,,\r\n3,cy\r\n";

TEST_F(TablesTool, DumpsAGoodTableInFileOrderPackedOrPlain) {
    const std::string csv = File("hero.csv", kGood);
    ToolRun plain = Tool("dump " + csv);
    ASSERT_EQ(plain.status, 0) << plain.err;
    auto rows = nlohmann::ordered_json::parse(plain.out);
    // The second row 3 replaces the whole first one, so "brave" and 100 are gone, yet key 3 keeps
    // its first place ahead of key 1. In the row "1,bo,," the empty string cell stays as "" while
    // the empty int cell is left out.
    auto expected = nlohmann::ordered_json::parse(R"([
        {"key": 3, "cells": {"name": "cy"}},
        {"key": 1, "cells": {"name": "bo", "desc": ""}}])");
    EXPECT_EQ(rows, expected);

    const std::string packed = (dir_ / "out/db/hero.bytes").string();
    ASSERT_EQ(Tool("pack " + csv + " " + packed).status, 0);
    EXPECT_NE(Read(packed), kGood);
    // The same dump command reads plain and packed files, with no option to tell them apart.
    ToolRun fromPacked = Tool("dump " + packed);
    ASSERT_EQ(fromPacked.status, 0) << fromPacked.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(fromPacked.out), expected);

    const std::string back = File("back.csv");
    ASSERT_EQ(Tool("unpack " + packed + " " + back).status, 0);
    // Unpacking gives back the exact bytes, with the blank line and the replaced row 3 that dump
    // does not show, so the packed file holds the text and not the parsed rows.
    EXPECT_EQ(Read(back), kGood);
}

TEST_F(TablesTool, RefusesABadTableWithItsLine) {
    const std::string bad = File("bad.csv", "id,a\nt\nc\n1,x\n2,\"never closed\n");
    ToolRun dump = Tool("dump " + bad);
    EXPECT_EQ(dump.status, 1);
    // Row 1 is sound, but not even that may be printed when a later row is broken.
    EXPECT_TRUE(dump.out.empty());
    EXPECT_NE(dump.err.find("2,\"never closed"), std::string::npos) << dump.err;
    EXPECT_NE(dump.err.find("line 5"), std::string::npos) << dump.err;

    // Packing parses the table too, so a broken one is refused before any output file is left
    // behind.
    const std::string dst = (dir_ / "bad.bytes").string();
    ToolRun pack = Tool("pack " + bad + " " + dst);
    EXPECT_EQ(pack.status, 1);
    EXPECT_NE(pack.err.find("2,\"never closed"), std::string::npos) << pack.err;
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_FALSE(fs::exists(dst + ".tmp"));

    EXPECT_EQ(Tool("dump " + (dir_ / "missing.csv").string()).status, 1);
    // An unknown command is a usage error, status 2; a missing table is a failed input, status 1.
    EXPECT_EQ(Tool("frobnicate").status, 2);
}

// The shipped tables of one folder copied into `to`, each cell a plain one.
void CopyTables(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // The iterator does not go into subfolders, so tables under "english" are not copied with
    // those of the main folder.
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().extension() == ".csv") fs::copy_file(e.path(), to / e.path().filename());
}

// Sets the cell of row `key`, column `column` of the table file.
void Plant(const fs::path& file, const std::string& key, const std::string& column,
           const std::string& value) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Cuts at every comma, quoted or not, so a quoted comma ahead of the wanted column would shift
    // it. getline gives no cell after a final comma, hence the extra push: "1,bo,," becomes four
    // cells, the last two empty.
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::stringstream ss(l);
        for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
        if (!l.empty() && l.back() == ',') cells.push_back("");
        return cells;
    };
    const std::vector<std::string> head = split(lines.at(0));
    const size_t col = size_t(std::find(head.begin(), head.end(), column) - head.begin());
    // A column that is not found leaves `col` equal to head.size() and stops here. The assertion
    // leaves only this function; the calling test is marked failed but goes on.
    ASSERT_LT(col, head.size()) << column;
    // Rows start after the three header lines. Keys are compared as text, and just the first row
    // that matches is changed.
    for (size_t i = 3; i < lines.size(); ++i) {
        std::vector<std::string> cells = split(lines[i]);
        if (cells.empty() || cells[0] != key) continue;
        // A row may be shorter than the header: setting column 3 of "3,cy" first widens it to four
        // cells, giving "3,cy,,value".
        cells.resize(std::max(cells.size(), col + 1));
        cells[col] = value;
        std::string joined;
        for (size_t c = 0; c < cells.size(); ++c) joined += (c ? "," : "") + cells[c];
        lines[i] = joined;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\n";
        return;
    }
    FAIL() << "no row " << key << " in " << file;
}

TEST_F(TablesTool, CheckFindsTheShippedTablesClean) {
    const fs::path db = fs::path(QV_SOURCE_DIR) / "Assets/Game/Config/db";
    for (const fs::path& folder : {db, db / "english"}) {
        SCOPED_TRACE(folder);
        ToolRun r = Tool("check " + folder.string());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // A clean folder must print nothing at all, so even a remark beside status 0 fails the
        // test.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(TablesTool, CheckReportsEveryBadRowWithTableRowAndColumn) {
    const fs::path bad = dir_ / "db";
    CopyTables(fs::path(QV_SOURCE_DIR) / "Assets/Game/Config/db", bad);
    // The meaning of a tboxes column depends on the row: a2 is an equipment id in row 403 but a
    // price in row 102. That is why the same table is planted several times.
    const struct {
        const char *table, *row, *column, *value, *message;
    } planted[] = {
        {"tboxes", "403", "a2", "9999", "no equipment 9999"},               // equipment pack
        {"tboxes", "501", "a3", "", "empty, a whole number is needed"},     // first purchase
        {"tboxes", "201", "a1", "-3000", "-3000 is outside 0..100000000"},  // coin bundle
        {"tboxes", "404", "a6", "-20", "-20 is outside 1..100000000"},      // material count
        {"tboxes", "402", "a1", "-50", "-50 is outside 0..100000000"},      // diamond grant
        {"tboxes", "102", "a2", "-60", "-60 is outside 0..100000000"},      // box price
        {"tboxes", "100", "a2", "-40", "-40 is outside 0..100000000"},      // stamina price
        {"tboxdrop", "2", "itemid", "9999", "no equipment 9999"},           // box prizes
        {"tboxdrop", "3", "itemid", "9999", "no material 9999"},
        {"wanted", "1", "rt", "x", "reward type \"x\" is not c or d"},  // bounty
        {"wanted", "2", "rc", "-50", "-50 is outside 0..100000000"},
        {"daysign", "2", "r1t", "z", "reward type \"z\" is not e, m, c or d"},  // sign-in day
        {"daysign", "3", "r1c", "-50", "-50 is outside 1..100000000"},
        {"npc", "1", "s1", "99999", "no skill 99999"},  // NPC offer
        {"npc", "2", "type", "9", "9 is outside 0..3"},
    };
    // Box prizes 2 and 3 become equipment and a material.
    Plant(bad / "tboxdrop.csv", "2", "itemtype", "1");
    // The item type decides where an id is looked up, so the same 9999 is reported as missing
    // equipment in row 2 and as a missing material in row 3.
    Plant(bad / "tboxdrop.csv", "3", "itemtype", "2");
    // Sets leave the order of the reports free, yet a missing or an extra line still fails. A
    // planted fault reads, for example, "tboxes:403:a2: no equipment 9999".
    std::set<std::string> expected;
    for (const auto& p : planted) {
        Plant(bad / (std::string(p.table) + ".csv"), p.row, p.column, p.value);
        expected.insert(std::string(p.table) + ":" + p.row + ":" + p.column + ": " + p.message);
    }
    ToolRun r = Tool("check " + bad.string());
    EXPECT_EQ(r.status, 1) << r.err;
    std::set<std::string> got;
    std::stringstream out(r.out);
    for (std::string l; std::getline(out, l);) got.insert(l);
    EXPECT_EQ(got, expected) << r.out;
    // The total goes to stderr and equals the planted entries. It also catches a fault reported
    // twice, which the set would hide.
    EXPECT_NE(r.err.find("15 problems"), std::string::npos) << r.err;
}

}  // namespace
