#include "app/query_args.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace qv {
namespace {

using Args = std::vector<std::string>;

TEST(QueryArgs, OneParameterPerOption) {
    struct Case {
        const char* query;
        Args args;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"autoplay=1&seed=3", {"--autoplay", "1", "--seed", "3"}},
        {"?autoplay=2:hard", {"--autoplay", "2:hard"}},
        // A parameter without a value, or with an empty one, is a flag.
        {"headless&frames=10", {"--headless", "--frames", "10"}},
        {"dev=&seed=1", {"--dev", "--seed", "1"}},
        // Percent-encoding and "+" as a space; a stray "%" stays.
        {"tap=Chapters%2Fc1%2CPanel%2FHome", {"--tap", "Chapters/c1,Panel/Home"}},
        {"data-dir=%2Fdata%2Fa+b", {"--data-dir", "/data/a b"}},
        {"x=100%&y=%zz", {"--x", "100%", "--y", "%zz"}},
        // Empty parts and nameless ones are skipped; the fragment is not part.
        {"&&seed=4&=5&#frag", {"--seed", "4"}},
        {"seed=6#seed=7", {"--seed", "6"}},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryToArgs(c.query), c.args) << c.query;
}

// What the page hands the game's own parser reads as the same run.
TEST(QueryArgs, TheGameReadsThemAsItsCommandLine) {
    Args args = QueryToArgs("headless&autoplay=2:hard&seed=9&data-dir=%2Fdata");
    std::vector<char*> argv{const_cast<char*>("quivra")};
    for (std::string& a : args) argv.push_back(a.data());
    AppOptions o;
    std::string err;
    ASSERT_TRUE(ParseArgs(int(argv.size()), argv.data(), o, err)) << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplay, 2);
    EXPECT_EQ(o.autoplayMode, 1);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.dataDir, "/data");
}

}  // namespace
}  // namespace qv
