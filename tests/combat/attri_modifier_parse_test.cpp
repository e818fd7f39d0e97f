// Modifier cells: syntax, every error message, and the row readers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "attri_test_util.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_cells.h"

namespace qv {
namespace {

using attri_test::ErrorLog;
using etype = amodifier::etype;

// error is dereferenced by the test, so it must point to a string even when no line is expected.
// On failing rows t, v and pet are not compared.
struct ParseCase {
    const char* cell;
    int attri;  // -1: must fail
    etype t;
    float v;
    bool pet;
    const char* error;  // the one logged line, "" for none
};

// The three prefixes stand for a cell without exactly one operator, a name that is not found, and
// an operand that is not a plain number. The cell follows in its normalised form.
const char* const kSemantic = "attribute modifier semantic error:=";
const char* const kName = "attribute modifier attri name error:=";
const char* const kNumber = "parse modifier semantic error:=";

std::string Msg(const char* prefix, const char* cell) {
    return std::string(prefix) + cell;
}

// The quotes keep blank cells and outer spaces visible in the test output.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "'" << c.cell << "'";
}

class ModifierParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ModifierParse, Cell) {
    const ParseCase& c = GetParam();
    ErrorLog log;
    // Id 7 and value 3 are markers: a failing parse that wrote anything into its output would
    // overwrite them.
    amodifier m(7);
    m.v.f = 3.f;
    const int rc = amodifier::parser(c.cell, m);
    if (c.attri >= 0) {
        ASSERT_EQ(rc, 0) << c.cell;
        EXPECT_EQ(m.attri, c.attri);
        EXPECT_EQ(m.t, c.t);
        EXPECT_EQ(m.v.f, c.v);
        EXPECT_EQ(m.for_pet, c.pet);
    } else {
        EXPECT_EQ(rc, 1) << c.cell;
        EXPECT_EQ(m.attri, 7) << "a failed parse must leave the modifier alone";
        EXPECT_EQ(m.v.f, 3.f);
    }
    // Comparing the whole log also catches a second message for the same cell.
    if (*c.error) {
        EXPECT_EQ(log.lines, std::vector<std::string>{c.error});
    } else {
        // front() on an empty log would be undefined, but GoogleTest evaluates the streamed
        // message only when the check fails, and then there is a line.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

// ParseCase stores bare pointers, so these strings live at namespace scope; the c_str() of a
// temporary would dangle by the time the tests run.
const std::string kSemanticAtk = Msg(kSemantic, "atk");
const std::string kNumberAtkPlus = Msg(kNumber, "atk+");
const std::string kNameFoo = Msg(kName, "foo+1");

// Cells are lower-cased and stripped of spaces before anything else, so "Atk + 1 + 2" is logged as
// atk+1+2 and "P_ Atk +20" still has its pet prefix. A minus sign counts as an operator, so atk=-5
// has two and fails; dec keeps its operand positive. "p_" is long enough to get past the silent
// length check. The long run of nines exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cells, ModifierParse,
    ::testing::Values(
        ParseCase{"atk+20", AAttri::atk, etype::add, 20, false, ""},
        ParseCase{"ATK + 20", AAttri::atk, etype::add, 20, false, ""},
        ParseCase{" hpf2 * 0.1 ", AAttri::hpf2, etype::mul, 0.1f, false, ""},
        ParseCase{"crit=0.3", AAttri::crit, etype::equal, 0.3f, false, ""},
        ParseCase{"mspeed-1.5", AAttri::mspeed, etype::dec, 1.5f, false, ""},
        ParseCase{"arrow_cf+1", AAttri::arrow_cf, etype::add, 1, false, ""},
        ParseCase{"p_atkf2+0.5", AAttri::atkf2, etype::add, 0.5f, true, ""},
        ParseCase{"P_ Atk +20", AAttri::atk, etype::add, 20, true, ""},
        ParseCase{"buff+1001", AAttri::buff, etype::add, 1001, false, ""},
        ParseCase{"spds*0.5", AAttri::spds, etype::mul, 0.5f, false, ""},
        ParseCase{"atk+.5", AAttri::atk, etype::add, 0.5f, false, ""},
        ParseCase{"atk+007", AAttri::atk, etype::add, 7, false, ""},
        // too short: silent
        ParseCase{"", -1, etype::unknow, 0, false, ""},
        ParseCase{"a", -1, etype::unknow, 0, false, ""},
        ParseCase{"+", -1, etype::unknow, 0, false, ""},
        // not exactly one operator
        ParseCase{"atk", -1, etype::unknow, 0, false, kSemanticAtk.c_str()},
        ParseCase{"atk=-5", -1, etype::unknow, 0, false,
                  "attribute modifier semantic error:=atk=-5"},
        ParseCase{"Atk + 1 + 2", -1, etype::unknow, 0, false,
                  "attribute modifier semantic error:=atk+1+2"},
        ParseCase{"p_", -1, etype::unknow, 0, false, "attribute modifier semantic error:=p_"},
        // unknown names (wd has no name; the pet prefix is stripped only once)
        ParseCase{"foo+1", -1, etype::unknow, 0, false, kNameFoo.c_str()},
        ParseCase{"wd+1", -1, etype::unknow, 0, false, "attribute modifier attri name error:=wd+1"},
        ParseCase{"+atk", -1, etype::unknow, 0, false, "attribute modifier attri name error:=+atk"},
        ParseCase{"p_foo+1", -1, etype::unknow, 0, false,
                  "attribute modifier attri name error:=p_foo+1"},
        ParseCase{"p_p_atk+1", -1, etype::unknow, 0, false,
                  "attribute modifier attri name error:=p_p_atk+1"},
        // operands that are not a plain decimal number
        ParseCase{"atk+", -1, etype::unknow, 0, false, kNumberAtkPlus.c_str()},
        ParseCase{"atk+1,5", -1, etype::unknow, 0, false, "parse modifier semantic error:=atk+1,5"},
        ParseCase{"atk+1.5x", -1, etype::unknow, 0, false,
                  "parse modifier semantic error:=atk+1.5x"},
        ParseCase{"atk+1e5", -1, etype::unknow, 0, false, "parse modifier semantic error:=atk+1e5"},
        ParseCase{"atk+nan", -1, etype::unknow, 0, false, "parse modifier semantic error:=atk+nan"},
        ParseCase{"atk*INF", -1, etype::unknow, 0, false, "parse modifier semantic error:=atk*inf"},
        ParseCase{"atk+1e", -1, etype::unknow, 0, false, "parse modifier semantic error:=atk+1e"},
        ParseCase{"atk+99999999999999999999999999999999999999999", -1, etype::unknow, 0, false,
                  "parse modifier semantic error:=atk+99999999999999999999999999999999999999999"}));

TEST(ModifierSyntax, SplitMethodAndFirstName) {
    using Pieces = std::vector<std::string_view>;
    // Each operator cuts once and empty pieces are kept, so n operators give n + 1 pieces; exactly
    // two pieces mean one operator.
    EXPECT_EQ(amodifier::splitKeyWords("a+b"), (Pieces{"a", "b"}));
    EXPECT_EQ(amodifier::splitKeyWords("a"), (Pieces{"a"}));
    EXPECT_EQ(amodifier::splitKeyWords("+"), (Pieces{"", ""}));
    EXPECT_EQ(amodifier::splitKeyWords("a=-5*"), (Pieces{"a", "", "5", ""}));

    // The method follows a fixed precedence, not the position in the text: a*b-c yields dec
    // although the star comes first.
    EXPECT_EQ(amodifier::toModifyMethod("a*b-c"), etype::dec);  // + before - before * before =
    EXPECT_EQ(amodifier::toModifyMethod("a=b+"), etype::add);
    EXPECT_EQ(amodifier::toModifyMethod("a=b*"), etype::mul);
    EXPECT_EQ(amodifier::toModifyMethod("a=b"), etype::equal);
    EXPECT_EQ(amodifier::toModifyMethod("ab"), etype::unknow);

    // Looks up the name in front of the operator, or the whole text if there is none. It ignores
    // case and spaces but does not strip the pet prefix, so p_atk+1 gives -1.
    EXPECT_EQ(amodifier::get_am_attrid("HPF2 * 0.1"), AAttri::hpf2);
    EXPECT_EQ(amodifier::get_am_attrid("atk"), AAttri::atk);
    EXPECT_EQ(amodifier::get_am_attrid("p_atk+1"), -1);
    EXPECT_EQ(amodifier::get_am_attrid(""), -1);
}

using Row = std::vector<std::pair<std::string, std::string>>;

// A caller can tell an absent column from a bad one: the first keeps the earlier value, so
// defaults survive, while the second clears the optional and logs.
TEST(ModifierCells, OneNamedColumn) {
    ErrorLog log;
    const Row row{{"id", "5"}, {"am", "atk+1"}, {"bad", "atk+x"}};
    std::optional<amodifier> am;
    ParseModifier(am, "am", row);
    ASSERT_TRUE(am);
    EXPECT_EQ(am->attri, AAttri::atk);
    ParseModifier(am, "missing", row);  // no column: unchanged
    ASSERT_TRUE(am);
    ParseModifier(am, "bad", row);  // bad cell: nothing
    EXPECT_FALSE(am);
    EXPECT_EQ(log.lines, std::vector<std::string>{"parse modifier semantic error:=atk+x"});
}

TEST(ModifierCells, TaggedColumnsKeepOrderAndSkipBadCells) {
    ErrorLog log;
    const Row row{{"am1", "atk+1"},      {"hp", "7"},     {"am2", "nope+1"},
                  {"am3", "p_crit=0.5"}, {"ad1", "hp+9"}, {"am4", ""}};
    // The list starts with an entry to show that the result replaces what was there and is not
    // appended to it.
    std::vector<amodifier> ams{amodifier(3)};
    // Only columns starting with the tag count, so hp and ad1 are passed over. The unknown name in
    // am2 costs one log line, the blank am4 none, and neither leaves a gap in the list.
    ParseModifiers(ams, "am", row);
    ASSERT_EQ(ams.size(), 2u);
    EXPECT_EQ(ams[0].attri, AAttri::atk);
    EXPECT_EQ(ams[1].attri, AAttri::crit);
    EXPECT_TRUE(ams[1].for_pet);
    EXPECT_EQ(log.lines.size(), 1u);
    // No column matches this tag, and the old entries are still dropped.
    ParseModifiers(ams, "zz", row);
    EXPECT_TRUE(ams.empty());
}

}  // namespace
}  // namespace qv
