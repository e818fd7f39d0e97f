#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/built_program.h"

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

    std::string File(const std::string& name, const std::string& bytes = {}) {
        fs::path p = dir_ / name;
        if (!bytes.empty()) std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    ToolRun Tool(const std::string& args) {
        std::string err = (dir_ / "stderr.txt").string();
        std::string cmd =
            qv::test_support::BuiltProgram("quivra-tables") + " " + args + " 2>" + err;
        ToolRun r{};
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = Read(err);
        return r;
    }

    fs::path dir_;
};

const char kGood[] =
    "id,name,desc,hp\r\nint,string,string,int\r\n\r\nheroes\r\n"
    "3,ann,\"brave, \"bold\"\",100\r\n1,bo,,\r\n3,cy\r\n";

TEST_F(TablesTool, DumpsAGoodTableInFileOrderPackedOrPlain) {
    const std::string csv = File("hero.csv", kGood);
    ToolRun plain = Tool("dump " + csv);
    ASSERT_EQ(plain.status, 0) << plain.err;
    auto rows = nlohmann::ordered_json::parse(plain.out);
    auto expected = nlohmann::ordered_json::parse(R"([
        {"key": 3, "cells": {"name": "cy"}},
        {"key": 1, "cells": {"name": "bo", "desc": ""}}])");
    EXPECT_EQ(rows, expected);

    const std::string packed = (dir_ / "out/db/hero.bytes").string();
    ASSERT_EQ(Tool("pack " + csv + " " + packed).status, 0);
    EXPECT_NE(Read(packed), kGood);
    ToolRun fromPacked = Tool("dump " + packed);
    ASSERT_EQ(fromPacked.status, 0) << fromPacked.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(fromPacked.out), expected);

    const std::string back = File("back.csv");
    ASSERT_EQ(Tool("unpack " + packed + " " + back).status, 0);
    EXPECT_EQ(Read(back), kGood);
}

TEST_F(TablesTool, RefusesABadTableWithItsLine) {
    const std::string bad = File("bad.csv", "id,a\nt\nc\n1,x\n2,\"never closed\n");
    ToolRun dump = Tool("dump " + bad);
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(dump.out.empty());
    EXPECT_NE(dump.err.find("2,\"never closed"), std::string::npos) << dump.err;
    EXPECT_NE(dump.err.find("line 5"), std::string::npos) << dump.err;

    const std::string dst = (dir_ / "bad.bytes").string();
    ToolRun pack = Tool("pack " + bad + " " + dst);
    EXPECT_EQ(pack.status, 1);
    EXPECT_NE(pack.err.find("2,\"never closed"), std::string::npos) << pack.err;
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_FALSE(fs::exists(dst + ".tmp"));

    EXPECT_EQ(Tool("dump " + (dir_ / "missing.csv").string()).status, 1);
    EXPECT_EQ(Tool("frobnicate").status, 2);
}

}  // namespace
