// quivra-pack end to end: a JSON template packs and prints back as the same
// tree; a broken or unreadable input fails with a reason and writes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/built_program.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out, err;
};

// The scratch folder carries the process id, so test runs going on side by side keep apart. Tests
// within one process share the name, which is why SetUp removes the folder before making it.
class PackTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_pack_tool_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // RunShell hands back the status and the standard output; the error text goes through a file
    // in the scratch folder. Each run overwrites that file, so it is read into the result before
    // returning.
    ToolRun Tool(const std::string& args) {
        const std::string err = (dir_ / "stderr.txt").string();
        const auto run = qv::test_support::RunShell(qv::test_support::BuiltProgram("quivra-pack") +
                                                    " " + args + " 2>" + err);
        ToolRun r{run.status, run.out, {}};
        std::ifstream e(err);
        std::stringstream s;
        s << e.rdbuf();
        r.err = s.str();
        return r;
    }
    fs::path dir_;
};

TEST_F(PackTool, PacksAndPrintsBackTheSameTree) {
    // The keys are out of alphabetical order on purpose of the check below: ordered_json compares
    // members in sequence, so a tool that sorted them would fail. The nested array, the fractions
    // and the non-ASCII text must survive too.
    const std::string text = R"({"name":"c","children":[{"pos":[0,-0.05,12.0],"n":"冰"}],"a":1})";
    const std::string in = File("c.prefab.json", text);
    // Nothing here makes res/chapter, so the tool has to create the folders above its output.
    const std::string out = (dir_ / "res/chapter/c.prefab.pack").string();
    ToolRun r = Tool(in + " " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(out));
    EXPECT_LT(fs::file_size(out), text.size() + 16);
    ToolRun back = Tool("--print " + out);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(back.out), nlohmann::ordered_json::parse(text));
}

TEST_F(PackTool, BadInputFailsAndWritesNothing) {
    const std::string out = (dir_ / "out.prefab.pack").string();
    ToolRun broken = Tool(File("bad.prefab.json", R"({"name": )") + " " + out);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("bad.prefab.json"), std::string::npos) << broken.err;
    ToolRun missing = Tool((dir_ / "none.json").string() + " " + out);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    // Neither failure may leave the output or a half-written ".tmp" beside it.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out + ".tmp"));
    ToolRun notPacked = Tool("--print " + File("plain.prefab.pack", "{}"));
    EXPECT_EQ(notPacked.status, 1);
    EXPECT_NE(notPacked.err.find("not a packed data file"), std::string::npos) << notPacked.err;
    // Wrong usage ends with 2, a bad input file with 1.
    EXPECT_EQ(Tool("only-one-argument").status, 2);
}

}  // namespace
