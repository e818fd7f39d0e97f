/*
 * Pins down how Util::parser turns a table cell into a number, flag, pair, text, mapped id or
 * resource path, and what the target holds when the cell is bad, empty or absent. The fallback
 * differs by target type, so each type has its own case list over the shared row from Row().
 * Targets start from a marker such as 99 or 9, which tells one left alone from one set to 0. The
 * last test covers Util::safeget, which reads a cell straight from a table.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "shell/tables/cell_parsers.h"
#include "shell/tables/csv_reader.h"

namespace qv {
namespace {

// One row holding every kind of cell the parsers meet.
SdRecord Row() {
    SdRecord r;
    // No column is called "missing", so the tests use that name for an absent one.
    for (auto [col, cell] : std::initializer_list<std::pair<const char*, const char*>>{
             {"int", "42"},    {"neg", "-7"},         {"spaced", " 12 "},
             {"plus", "+5"},   {"frac", "1.5"},       {"word", "yes"},
             {"empty", ""},    {"big", "4294967295"}, {"huge", "4294967296"},
             {"exp", "2.5e2"}, {"nan", "nan"},        {"inf", "inf"},
             {"hex", "0x10"},  {"comma", "1,2"},      {"fcomma", "1.5,-2"},
             {"half", "3,"},   {"lhalf", ",4"},       {"three", "1,2,3"},
             {"two", "2"},     {"zero", "0"},         {"minus1", "-1"},
             {"sign2", "+-1"}, {"dot", "1.5.2"},      {"name", "fire"}}) {
        r.Set(col, cell);
    }
    return r;
}

TEST(TablesParser, NumbersWithTheirFallbacks) {
    const SdRecord r = Row();
    struct IntCase {
        const char* col;
        int32_t expected;
    };
    // A signed target keeps its old value whenever the cell is not a whole number in range. Outer
    // spaces and a single plus are accepted.
    for (auto c : {IntCase{"int", 42},
                   {"neg", -7},
                   {"spaced", 12},
                   {"plus", 5},
                   {"frac", 99},
                   {"word", 99},
                   {"empty", 99},
                   {"huge", 99},
                   {"hex", 99},
                   {"sign2", 99},
                   {"missing", 99}}) {
        int32_t v = 99;
        Util::parser(v, c.col, r);
        EXPECT_EQ(v, c.expected) << c.col;
    }
    struct UIntCase {
        const char* col;
        uint32_t expected;
    };
    // An unsigned target is set to 0 by a bad cell and keeps 99 only when the column is absent.
    // The cell -7 gives 0 and does not wrap to 4294967289.
    for (auto c : {UIntCase{"int", 42},
                   {"big", 4294967295u},
                   {"spaced", 12},
                   {"neg", 0},
                   {"huge", 0},
                   {"word", 0},
                   {"empty", 0},
                   {"missing", 99}}) {
        uint32_t v = 99;
        Util::parser(v, c.col, r);
        EXPECT_EQ(v, c.expected) << c.col;
    }
    struct FloatCase {
        const char* col;
        float expected;
    };
    // A float target becomes 0 for bad and absent cells alike. The cells nan, inf and 0x10 are
    // refused too, although strtof would accept them.
    for (auto c : {FloatCase{"frac", 1.5f},
                   {"neg", -7.0f},
                   {"exp", 250.0f},
                   {"spaced", 12.0f},
                   {"plus", 5.0f},
                   {"nan", 0},
                   {"inf", 0},
                   {"hex", 0},
                   {"dot", 0},
                   {"word", 0},
                   {"empty", 0},
                   {"sign2", 0},
                   {"missing", 0}}) {
        float v = 99;
        Util::parser(v, c.col, r);
        EXPECT_EQ(v, c.expected) << c.col;
    }
    struct BoolCase {
        const char* col;
        bool expected;
    };
    // Only a whole number above 0 counts as true, so "yes" and 1.5 are false.
    for (auto c : {BoolCase{"int", true},
                   {"two", true},
                   {"zero", false},
                   {"minus1", false},
                   {"word", false},
                   {"frac", false},
                   {"empty", false},
                   {"missing", false}}) {
        // Starting from the opposite value proves that the parser writes the target even for an
        // absent column.
        bool v = !c.expected;
        Util::parser(v, c.col, r);
        EXPECT_EQ(v, c.expected) << c.col;
    }
}

TEST(TablesParser, PairsSplitAtTheFirstComma) {
    const SdRecord r = Row();
    struct Case {
        const char* col;
        float x, y;
    };
    // "1,2,3" splits into "1" and "2,3"; the second part is no number and becomes 0. A cell
    // without a comma, such as 42, leaves the pair at 9, 9.
    for (auto c : {Case{"comma", 1, 2},
                   {"half", 3, 0},
                   {"lhalf", 0, 4},
                   {"three", 1, 0},
                   {"int", 9, 9},
                   {"missing", 9, 9}}) {
        Vec2 v(9, 9);
        Util::parser(v, c.col, r);
        EXPECT_EQ(v, Vec2(c.x, c.y)) << c.col;
        Vec2i vi(9, 9);
        Util::parser(vi, c.col, r);
        EXPECT_EQ(vi, Vec2i(static_cast<int>(c.x), static_cast<int>(c.y))) << c.col;
    }
    Vec2 v(9, 9);
    Util::parser(v, "fcomma", r);
    EXPECT_EQ(v, Vec2(1.5f, -2));
    Vec2i vi(9, 9);
    Util::parser(vi, "fcomma", r);  // 1.5 is no integer
    // Each half is parsed on its own: the bad one becomes 0 and the other keeps -2.
    EXPECT_EQ(vi, Vec2i(0, -2));
}

TEST(TablesParser, TextNamesAndTemplates) {
    const SdRecord r = Row();
    std::optional<std::string> text = "old";
    // The result tells whether the column exists. An empty cell is still a text, while an absent
    // column resets the target.
    EXPECT_TRUE(Util::parser(text, "empty", r));
    EXPECT_EQ(text, std::optional<std::string>(""));
    EXPECT_FALSE(Util::parser(text, "missing", r));
    EXPECT_EQ(text, std::nullopt);

    const std::map<std::string, int> names{{"fire", 3}, {"ice", 4}};
    int32_t id = 0;
    Util::parser(id, "name", r, names);
    EXPECT_EQ(id, 3);
    const std::unordered_map<std::string, int32_t> other{{"ice", 4}};
    // This map lacks "fire". The throw leaves id as it was, which the last check confirms.
    EXPECT_THROW(Util::parser(id, "name", r, other), TableError);
    EXPECT_THROW(Util::parser(id, "missing", r, names), TableError);
    EXPECT_EQ(id, 3);

    std::string asked;
    // Acts as the resource check: it notes the path it was asked for and accepts one only.
    auto onlyFire = [&](const std::string& path) {
        asked = path;
        return path == "eff/skill/fire";
    };
    std::optional<std::string> tpl = "stale";
    EXPECT_TRUE(Util::parser(tpl, "name", r, "eff/skill/", onlyFire));
    EXPECT_EQ(tpl, std::optional<std::string>("eff/skill/fire"));
    // The path is the prefix plus the cell. A refused path clears the target and does not leave
    // the earlier one in it.
    EXPECT_FALSE(Util::parser(tpl, "word", r, "eff/skill/", onlyFire));
    EXPECT_EQ(asked, "eff/skill/yes");
    EXPECT_EQ(tpl, std::nullopt);
    for (const char* col : {"empty", "missing"}) {
        tpl = "stale";
        asked.clear();
        EXPECT_FALSE(Util::parser(tpl, col, r, "eff/skill/", onlyFire));
        EXPECT_EQ(tpl, std::nullopt);
        EXPECT_EQ(asked, "") << "no resource lookup for " << col;
    }
}

TEST(TablesParser, SafeGet) {
    // Row 1 is one cell short and row 2 has an empty cell under "a".
    SdTable t = CSVReader::ExplainString("id,a,b\nt\nc\n1,x\n2,,y\n");
    EXPECT_EQ(Util::safeget(t, 1, "a"), "x");
    EXPECT_EQ(Util::safeget(t, 1, "b"), "");
    EXPECT_EQ(Util::safeget(t, 2, "b"), "y");
    EXPECT_EQ(Util::safeget(t, 3, "a"), "");
    // The id is the key of the row and is not found as a column.
    EXPECT_EQ(Util::safeget(t, 1, "id"), "");
}

}  // namespace
}  // namespace qv
